// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/windows/TemporaryFile.h"

#include <array>

namespace orvane::filereplace::windows {
namespace {

constexpr std::array<std::wstring_view, 2> kTags{L"new", L"old"};
constexpr std::wstring_view kStart = L".~ov";

bool MarkForDeletion(HANDLE handle, bool doomed) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = doomed;
    return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                        sizeof disposition) != 0;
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

TemporaryFile TemporaryFile::In(const std::wstring& folder, const wchar_t* tag, bool doomed) {
    const std::wstring prefix = folder + std::wstring(kStart) + tag + L"-" +
                                std::to_wstring(::GetCurrentProcessId()) + L"-";
    DWORD error = ERROR_FILE_EXISTS;
    for (unsigned attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
        std::wstring name = prefix + std::to_wstring(attempt);
        UniqueHandle handle(::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (handle.valid()) {
            // Best effort: where the mark cannot be set, the next save removes the leftover.
            if (doomed)
                MarkForDeletion(handle.get(), true);
            return TemporaryFile(std::move(name), std::move(handle));
        }
        error = ::GetLastError();
    }
    ::SetLastError(error);
    return TemporaryFile(std::wstring(), UniqueHandle());
}

TemporaryFile::~TemporaryFile() {
    if (handle_.valid() && !name_.empty() && MarkForDeletion(handle_.get(), true))
        return; // goes with the handle
    handle_.Close();
    if (!name_.empty())
        ::DeleteFileW(name_.c_str());
}

bool TemporaryFile::Keep() {
    return MarkForDeletion(handle_.get(), false);
}

bool TemporaryFile::IsTemporaryName(std::wstring_view name, DWORD& process) {
    if (name.substr(0, kStart.size()) != kStart)
        return false;
    name.remove_prefix(kStart.size());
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
