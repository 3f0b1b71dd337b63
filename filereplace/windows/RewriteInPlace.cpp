// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/windows/RewriteInPlace.h"

#include "filereplace/windows/FileIo.h"

#include <algorithm>

namespace orvane::filereplace::windows {
namespace {

std::error_code LastError() {
    return {static_cast<int>(::GetLastError()), std::system_category()};
}

bool Flush(HANDLE file) {
    return ::FlushFileBuffers(file) != 0;
}

// Claims the clusters for `size` bytes without changing the bytes or the size. Not every file
// system takes the request (Wine does not); extending the end of file later claims them too.
void Reserve(HANDLE file, LONGLONG size) {
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = size;
    ::SetFileInformationByHandle(file, FileAllocationInfo, &allocation, sizeof allocation);
}

// The inert start goes over the first bytes while the rest changes; the new bytes' own start goes
// last.
bool WriteNew(HANDLE file, std::string_view bytes, LONGLONG oldSize, std::string_view inertStart) {
    const auto newSize = LONGLONG(bytes.size());
    if (bytes.size() < inertStart.size())
        return WriteAllAt(file, bytes, 0) && SetSize(file, newSize) && Flush(file);
    return WriteAllAt(file, inertStart, 0) && Flush(file) &&
           SetSize(file, std::max(oldSize, newSize)) &&
           WriteAllAt(file, bytes.substr(inertStart.size()), LONGLONG(inertStart.size())) &&
           SetSize(file, newSize) && Flush(file) &&
           WriteAllAt(file, bytes.substr(0, inertStart.size()), 0) && Flush(file);
}

// Best effort, in the same order, behind the inert start: the write that failed is what is
// reported.
void PutBack(HANDLE file, std::string_view old, std::string_view inertStart) {
    const std::size_t head = std::min(old.size(), inertStart.size());
    if (WriteAllAt(file, inertStart.substr(0, head), 0) &&
        WriteAllAt(file, old.substr(head), LONGLONG(head)) && SetSize(file, LONGLONG(old.size())) &&
        Flush(file) && WriteAllAt(file, old.substr(0, head), 0))
        Flush(file);
}

} // namespace

std::optional<Failure> RewriteInPlace(HANDLE file, std::string_view bytes,
                                      std::string_view inertStart) {
    std::vector<char> old;
    if (!ReadAll(file, old, kLargestRewrite))
        return Failure::Before(::GetLastError() == ERROR_FILE_TOO_LARGE
                                   ? make_error_code(Refusal::TooLarge)
                                   : LastError());
    Reserve(file, LONGLONG(std::max(old.size(), bytes.size())));
    std::optional<Failure> failure;
    if (!WriteNew(file, bytes, LONGLONG(old.size()), inertStart)) {
        failure = Failure::Writing(LastError());
        PutBack(file, std::string_view(old.data(), old.size()), inertStart);
    }
    ::SecureZeroMemory(old.data(), old.size());
    return failure;
}

} // namespace orvane::filereplace::windows
