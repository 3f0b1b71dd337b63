// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <sys/types.h>
#include <system_error>

namespace orvane::filereplace::posix {

// Fails with a KernelFileSystemCategory() reason when the file open as `fd` lies in one of the
// kernel's interface file systems (/proc, /sys, …): writing there changes the kernel's settings.
[[nodiscard]] std::error_code RequireNoKernelFileSystem(int fd);

// Fails with ENOSPC, before anything is written, when the file open as `fd` cannot surely be
// rewritten from `oldSize` to `newSize` bytes and, should that fail, back again. On a
// copy-on-write file system every overwritten block needs a new one, which no reservation
// claims; there the free space must hold both texts with room to spare.
[[nodiscard]] std::error_code RequireRoomToRewrite(int fd, off_t oldSize, off_t newSize);

} // namespace orvane::filereplace::posix
