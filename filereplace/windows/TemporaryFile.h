// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "filereplace/windows/UniqueHandle.h"

#include <string>
#include <string_view>
#include <system_error>

namespace orvane::filereplace::windows {

// A new, hidden file in a folder, named `.~ov<tag>-<process id>-<number>`: short, so that it fits
// beside a name of full length. It is made with rights for this process's user alone (see
// OwnerOnly), so that a file left by a save that was killed shows no one else the bytes it holds.
// Its handle is closed, and the file deleted, when this object goes, unless Release() said that
// it has become something to keep.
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
    // Hides the file that has the name now, which may be another one than was made (the old file
    // moved to a backup name), should it outlive this object.
    void Hide();

    // How every temporary's name starts.
    static constexpr std::wstring_view kNameStart = L".~ov";

private:
    std::wstring folder_;
    const wchar_t* tag_;
    std::wstring name_; // empty until made, and once released
    UniqueHandle handle_;
};

} // namespace orvane::filereplace::windows
