// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/windows/RewriteInPlace.h"

#include "filereplace/windows/FileIo.h"

#include <algorithm>

namespace orvane::filereplace::windows {
namespace {

// Claims the clusters for `size` bytes without changing the bytes or the size. Not every file
// system takes the request (Wine does not); extending the end of file later claims them too.
void Reserve(HANDLE file, LONGLONG size) {
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = size;
    ::SetFileInformationByHandle(file, FileAllocationInfo, &allocation, sizeof allocation);
}

// The inert start goes over the first bytes while the rest changes; the new bytes' own start goes
// last. Each chain below stops at the first step that fails and keeps its reason.
std::error_code WriteNew(HANDLE file, std::string_view bytes, LONGLONG oldSize,
                         std::string_view inertStart) {
    const auto newSize = LONGLONG(bytes.size());
    const auto head = LONGLONG(inertStart.size());
    std::error_code error;
    if (bytes.size() < inertStart.size()) {
        if ((error = WriteAllAt(file, bytes, 0)) || (error = SetSize(file, newSize)) ||
            (error = Flush(file)))
            return error;
        return {};
    }
    if ((error = WriteAllAt(file, inertStart, 0)) || (error = Flush(file)) ||
        (error = SetSize(file, std::max(oldSize, newSize))) ||
        (error = WriteAllAt(file, bytes.substr(inertStart.size()), head)) ||
        (error = SetSize(file, newSize)) || (error = Flush(file)) ||
        (error = WriteAllAt(file, bytes.substr(0, inertStart.size()), 0)) || (error = Flush(file)))
        return error;
    return {};
}

// Best effort, in the same order, behind the inert start; false when the old bytes are not all
// back. The save reports the failure of the new bytes either way.
bool PutBack(HANDLE file, std::string_view old, std::string_view inertStart) {
    const std::size_t head = std::min(old.size(), inertStart.size());
    return !WriteAllAt(file, inertStart.substr(0, head), 0) &&
           !WriteAllAt(file, old.substr(head), LONGLONG(head)) &&
           !SetSize(file, LONGLONG(old.size())) && !Flush(file) &&
           !WriteAllAt(file, old.substr(0, head), 0) && !Flush(file);
}

} // namespace

std::optional<Failure> RewriteInPlace(HANDLE file, std::string_view bytes,
                                      std::string_view inertStart) {
    std::vector<char> old;
    if (const std::error_code error = ReadAll(file, old, kLargestRewrite))
        return Failure::Before(error);
    Reserve(file, LONGLONG(std::max(old.size(), bytes.size())));
    std::optional<Failure> failure;
    if (const std::error_code error = WriteNew(file, bytes, LONGLONG(old.size()), inertStart)) {
        const bool restored = PutBack(file, std::string_view(old.data(), old.size()), inertStart);
        failure = restored ? Failure::Writing(error) : Failure::Unrestored(error);
    }
    ::SecureZeroMemory(old.data(), old.size());
    return failure;
}

} // namespace orvane::filereplace::windows
