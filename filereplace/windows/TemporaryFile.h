// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "filereplace/windows/UniqueHandle.h"

#include <string>
#include <string_view>

namespace orvane::filereplace::windows {

// A new, hidden file in a folder, named `.~ov<tag>-<process id>-<number>`: short, so that it fits
// beside a name of full length, and with the process that made it, so that a later save can tell
// a leftover from a file still in use. Right after it is made it gets a last-access time that no
// file gets otherwise (see CarriesMark), so that a user's own file of such a name is never taken
// for a leftover. Its handle is closed, and the file deleted, when this object goes, unless
// Release() said that it has become something to keep.
class TemporaryFile {
public:
    // Makes the file new, never opening an existing one; on failure Name() is empty and
    // GetLastError() says why. `tag` tells the temporary files of one replacement apart. While
    // `doomed` and open, the file is marked for deletion, so that it goes with a process that is
    // killed; Keep() lifts the mark.
    static TemporaryFile In(const std::wstring& folder, const wchar_t* tag, bool doomed);

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    HANDLE Handle() const { return handle_.Get(); }
    const std::wstring& Name() const { return name_; }
    // Lifts the deletion mark, so that the file outlives its handle.
    bool Keep();
    // Closes the handle; false when closing failed (the last buffered bytes may be lost).
    bool Close() { return handle_.Close(); }
    // The file is no longer this object's to delete.
    void Release() { name_.clear(); }
    // Hides and marks the file that has the name now, which may be another one than was made (the
    // old file moved to a backup name), so that a later save removes it if this one cannot.
    void MarkAgain();

    // True when `name` is of the pattern above; `process` is then the process that made it.
    static bool IsTemporaryName(std::wstring_view name, DWORD& process);
    // True when the file open as `file` has the last-access time that In() gives: 1970-01-01
    // 00:00:00.2718281 UTC.
    static bool CarriesMark(HANDLE file);

private:
    TemporaryFile(std::wstring name, UniqueHandle handle)
        : name_(std::move(name)), handle_(std::move(handle)) {}

    std::wstring name_;
    UniqueHandle handle_;
};

} // namespace orvane::filereplace::windows
