// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/windows/TemporaryFile.h"

#include "filereplace/windows/SystemError.h"

#include <array>

namespace orvane::filereplace::windows {
namespace {

constexpr std::array<std::wstring_view, 2> kTags{L"new", L"old"};

// The mark of a temporary file, as a last-access time in 100 ns since 1601: 1970-01-01
// 00:00:00.2718281 UTC, the one on POSIX as far as Windows' times reach. It is the one time that
// both NTFS and Wine keep as set (Wine drops a creation time, and keeps no alternate data streams
// or extended attributes); once set through the handle, NTFS no longer updates it for the writes
// made through that handle, and Linux updates it only on reads, which no save makes.
constexpr LONGLONG kMarkTime = 116444736000000000LL + 2718281LL;

// The attributes that a file's basic information sets.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

bool SetMark(HANDLE handle, DWORD attributes = 0) {
    FILE_BASIC_INFO basic{}; // zero: the time or attributes stay as they are
    basic.LastAccessTime.QuadPart = kMarkTime;
    basic.FileAttributes = attributes;
    return ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) != 0;
}

std::error_code MarkForDeletion(HANDLE handle, bool doomed) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = doomed;
    return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                        sizeof disposition)
               ? std::error_code()
               : LastError();
}

// Reads a decimal number up to `end` or the end of `text`; false if there is none.
bool TakeNumber(std::wstring_view& text, wchar_t end, DWORD& number) {
    std::size_t digits = 0;
    unsigned long long value = 0;
    while (digits < text.size() && text[digits] >= L'0' && text[digits] <= L'9' && digits < 10)
        value = value * 10 + unsigned(text[digits++] - L'0');
    if (digits == 0 || value > MAXDWORD)
        return false;
    text.remove_prefix(digits);
    if (end != 0) {
        if (text.empty() || text.front() != end)
            return false;
        text.remove_prefix(1);
    }
    number = DWORD(value);
    return true;
}

} // namespace

std::error_code TemporaryFile::Open(bool doomed) {
    const std::wstring prefix = folder_ + std::wstring(kNameStart) + tag_ + L"-" +
                                std::to_wstring(::GetCurrentProcessId()) + L"-";
    std::error_code error = SystemError(ERROR_FILE_EXISTS);
    for (unsigned attempt = 0; attempt < 100 && Is(error, ERROR_FILE_EXISTS); ++attempt) {
        std::wstring name = prefix + std::to_wstring(attempt);
        UniqueHandle handle(::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (handle.Valid()) {
            // Best effort: a leftover without its mark is never removed, and one without the
            // deletion mark is removed by the next save.
            SetMark(handle.Get());
            if (doomed)
                static_cast<void>(MarkForDeletion(handle.Get(), true));
            name_ = std::move(name);
            handle_ = std::move(handle);
            return {};
        }
        error = LastError();
    }
    return error;
}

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

void TemporaryFile::MarkAgain() {
    // Attributes are never refused for another program's sharing.
    const UniqueHandle file(
        ::CreateFileW(name_.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    FILE_BASIC_INFO basic{};
    if (!name_.empty() && file.Valid() &&
        ::GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof basic))
        SetMark(file.Get(), (basic.FileAttributes & kKeptAttributes) | FILE_ATTRIBUTE_HIDDEN);
}

bool TemporaryFile::CarriesMark(HANDLE file) {
    FILE_BASIC_INFO basic{};
    return ::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) &&
           basic.LastAccessTime.QuadPart == kMarkTime;
}

bool TemporaryFile::IsTemporaryName(std::wstring_view name, DWORD& process) {
    if (name.substr(0, kNameStart.size()) != kNameStart)
        return false;
    name.remove_prefix(kNameStart.size());
    bool tagged = false;
    for (const std::wstring_view tag : kTags) {
        if (name.substr(0, tag.size()) == tag && name.substr(tag.size(), 1) == L"-") {
            name.remove_prefix(tag.size() + 1);
            tagged = true;
            break;
        }
    }
    DWORD attempt = 0;
    return tagged && TakeNumber(name, L'-', process) && TakeNumber(name, 0, attempt) &&
           name.empty();
}

} // namespace orvane::filereplace::windows
