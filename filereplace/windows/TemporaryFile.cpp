// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/windows/TemporaryFile.h"

#include "filereplace/windows/FileAttributes.h"
#include "filereplace/windows/FileRights.h"
#include "filereplace/windows/SystemError.h"

namespace orvane::filereplace::windows {
namespace {

// Makes a temporary file and sees to its end, through the deletion mark that MarkForDeletion sets
// or lifts on an open handle. A marked file goes when its handle closes, so one opened as doomed
// needs Keep() while the handle is still open. The destructor deletes whatever name_ still names;
// Release() empties name_ but leaves the mark alone, so a doomed file that is to stay needs both
// calls.
std::error_code MarkForDeletion(HANDLE handle, bool doomed) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = doomed;
    return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                        sizeof disposition)
               ? std::error_code()
               : LastError();
}

} // namespace

std::error_code TemporaryFile::Open(bool doomed) {
    OwnerOnly rights;
    if (const std::error_code error = rights.Build())
        return error;
    const std::wstring prefix = folder_ + std::wstring(kNameStart) + tag_ + L"-" +
                                std::to_wstring(::GetCurrentProcessId()) + L"-";
    // Starting from ERROR_FILE_EXISTS lets the loop begin. A taken name moves on to the next
    // number, such as from -4120-0 to -4120-1 in process 4120; another error ends the loop at
    // once, and 100 taken names return ERROR_FILE_EXISTS.
    std::error_code error = SystemError(ERROR_FILE_EXISTS);
    for (unsigned attempt = 0; attempt < 100 && Is(error, ERROR_FILE_EXISTS); ++attempt) {
        std::wstring name = prefix + std::to_wstring(attempt);
        UniqueHandle handle(::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                          rights.Attributes(), CREATE_NEW, FILE_ATTRIBUTE_HIDDEN,
                                          nullptr));
        if (handle.Valid()) {
            // Best effort: one without the deletion mark stays if the process is killed, and
            // only its owner can read it.
            if (doomed)
                static_cast<void>(MarkForDeletion(handle.Get(), true));
            // Set only on success, so that a failed first Open leaves the destructor nothing to
            // delete.
            name_ = std::move(name);
            handle_ = std::move(handle);
            return {};
        }
        error = LastError();
    }
    return error;
}

// When the handle is closed already or refuses the mark, the file is deleted by name. The handle
// must be closed before that, because it shares nothing and would block the deletion.
TemporaryFile::~TemporaryFile() {
    if (handle_.Valid() && !name_.empty() && !MarkForDeletion(handle_.Get(), true))
        return; // goes with the handle
    static_cast<void>(handle_.Close());
    if (!name_.empty())
        ::DeleteFileW(name_.c_str());
}

std::error_code TemporaryFile::Keep() {
    return MarkForDeletion(handle_.Get(), false);
}

void TemporaryFile::Hide() {
    // Attributes are never refused for another program's sharing.
    const UniqueHandle file(
        ::CreateFileW(name_.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    FILE_BASIC_INFO basic{};
    if (name_.empty() || !file.Valid() ||
        !::GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof basic))
        return;
    // Setting attributes replaces the whole set, so hidden is added to those just read.
    const DWORD attributes = (basic.FileAttributes & kSettableAttributes) | FILE_ATTRIBUTE_HIDDEN;
    basic = FILE_BASIC_INFO{}; // zero times stay as they are
    basic.FileAttributes = attributes;
    ::SetFileInformationByHandle(file.Get(), FileBasicInfo, &basic, sizeof basic);
}

} // namespace orvane::filereplace::windows
