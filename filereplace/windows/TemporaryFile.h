// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "filereplace/windows/UniqueHandle.h"

#include <string>
#include <string_view>
#include <system_error>

namespace orvane::filereplace::windows {

// A new, hidden file in a folder, named `.~ov<tag>-<process id>-<number>`: short, so that it fits
// beside a name of full length, and with the process that made it, so that a later save can tell
// a leftover from a file still in use. Right after it is made it gets a last-access time that no
// file gets otherwise (see CarriesMark), so that a user's own file of such a name is never taken
// for a leftover. Its handle is closed, and the file deleted, when this object goes, unless
// Release() said that it has become something to keep.
class TemporaryFile {
public:
    // `tag` tells the temporary files of one replacement apart.
    TemporaryFile(std::wstring folder, const wchar_t* tag)
        : folder_(std::move(folder)), tag_(tag) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    // Makes the file new, never opening an existing one. While `doomed` and open, the file is
    // marked for deletion, so that it goes with a process that is killed; Keep() lifts the mark.
    [[nodiscard]] std::error_code Open(bool doomed);
    HANDLE Handle() const { return handle_.Get(); }
    const std::wstring& Name() const { return name_; }
    // Lifts the deletion mark, so that the file outlives its handle.
    [[nodiscard]] std::error_code Keep();
    // Closes the handle; a failure means that the last buffered bytes may be lost.
    [[nodiscard]] std::error_code Close() { return handle_.Close(); }
    // The file is no longer this object's to delete.
    void Release() { name_.clear(); }
    // Hides and marks the file that has the name now, which may be another one than was made (the
    // old file moved to a backup name), so that a later save removes it if this one cannot.
    void MarkAgain();

    // How every temporary's name starts, for a search of the folder.
    static constexpr std::wstring_view kNameStart = L".~ov";
    // True when `name` is of the pattern above; `process` is then the process that made it.
    static bool IsTemporaryName(std::wstring_view name, DWORD& process);
    // True when the file open as `file` has the last-access time that Open() gives: 1970-01-01
    // 00:00:00.2718281 UTC.
    static bool CarriesMark(HANDLE file);

private:
    std::wstring folder_;
    const wchar_t* tag_;
    std::wstring name_; // empty until made, and once released
    UniqueHandle handle_;
};

} // namespace orvane::filereplace::windows
