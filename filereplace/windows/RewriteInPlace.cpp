// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/windows/RewriteInPlace.h"

#include "filereplace/RewriteOrder.h"
#include "filereplace/windows/FileIo.h"

#include <algorithm>
#include <cstdint>

namespace orvane::filereplace::windows {
namespace {

// Claims the clusters for `size` bytes without changing the bytes or the size. Not every file
// system takes the request (Wine does not); writing past the end claims them then.
void Reserve(HANDLE file, LONGLONG size) {
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = size;
    ::SetFileInformationByHandle(file, FileAllocationInfo, &allocation, sizeof allocation);
}

// The file's own calls, for the rewrite's order.
RewritableFile Rewritable(HANDLE file) {
    return {
        [file](std::string_view bytes, std::uint64_t offset) {
            return WriteAllAt(file, bytes, LONGLONG(offset));
        },
        [file](std::uint64_t size) { return SetSize(file, LONGLONG(size)); },
        [file] { return Flush(file); },
    };
}

} // namespace

std::optional<Failure> RewriteInPlace(HANDLE file, std::string_view bytes,
                                      std::string_view inertStart) {
    std::vector<char> old;
    if (const std::error_code error = ReadAll(file, old, kLargestRewrite))
        return Failure::Before(error);
    Reserve(file, LONGLONG(std::max(old.size(), bytes.size())));
    const std::optional<Failure> failure =
        RewriteText(Rewritable(file), bytes, std::string_view(old.data(), old.size()), inertStart);
    ::SecureZeroMemory(old.data(), old.size());
    return failure;
}

} // namespace orvane::filereplace::windows
