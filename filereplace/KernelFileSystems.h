// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

namespace orvane::filereplace {

// Whether a file system's magic number (statfs f_type on Linux) is one of the kernel's interface
// file systems, which KernelFileSystemCategory() names.
bool IsKernelFileSystem(unsigned magic);

} // namespace orvane::filereplace
