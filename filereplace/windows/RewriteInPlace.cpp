#include "filereplace/windows/RewriteInPlace.h"

#include "filereplace/windows/FileIo.h"

#include <algorithm>

namespace orvane::filereplace::windows {
namespace {

// Put over the first bytes while the rest changes: a reader of the file as a PHP script stops
// at it, prints nothing and reads nothing after it, so no half-written state shows old secrets or
// prints a tail. The new bytes' own head goes last.
constexpr std::string_view kNeutralHead = "<?php __halt_compiler();";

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

bool WriteNew(HANDLE file, std::string_view bytes, LONGLONG oldSize) {
    const auto newSize = LONGLONG(bytes.size());
    if (bytes.size() < kNeutralHead.size())
        return WriteAllAt(file, bytes, 0) && SetSize(file, newSize) && Flush(file);
    return WriteAllAt(file, kNeutralHead, 0) && Flush(file) &&
           SetSize(file, std::max(oldSize, newSize)) &&
           WriteAllAt(file, bytes.substr(kNeutralHead.size()), LONGLONG(kNeutralHead.size())) &&
           SetSize(file, newSize) && Flush(file) &&
           WriteAllAt(file, bytes.substr(0, kNeutralHead.size()), 0) && Flush(file);
}

// Best effort, in the same order, behind the neutral head: the write that failed is what is
// reported.
void PutBack(HANDLE file, std::string_view old) {
    const std::size_t head = std::min(old.size(), kNeutralHead.size());
    if (WriteAllAt(file, kNeutralHead.substr(0, head), 0) &&
        WriteAllAt(file, old.substr(head), LONGLONG(head)) && SetSize(file, LONGLONG(old.size())) &&
        Flush(file) && WriteAllAt(file, old.substr(0, head), 0))
        Flush(file);
}

} // namespace

std::optional<Failure> RewriteInPlace(HANDLE file, std::string_view bytes) {
    std::vector<char> old;
    if (!ReadAll(file, old))
        return Failure::Before(LastError());
    Reserve(file, LONGLONG(std::max(old.size(), bytes.size())));
    std::optional<Failure> failure;
    if (!WriteNew(file, bytes, LONGLONG(old.size()))) {
        failure = Failure::Writing(LastError());
        PutBack(file, std::string_view(old.data(), old.size()));
    }
    ::SecureZeroMemory(old.data(), old.size());
    return failure;
}

} // namespace orvane::filereplace::windows
