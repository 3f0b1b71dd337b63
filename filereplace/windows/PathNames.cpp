// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/windows/PathNames.h"

#include "filereplace/windows/SystemError.h"

#include <array>
#include <cwctype>
#include <vector>
#include <windows.h>

namespace orvane::filereplace::windows {
namespace {

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// Compares one character at a time in upper case, so texts of different length never match.
bool SameLetters(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towupper(a[i]) != std::towupper(b[i]))
            return false;
    return true;
}

bool IsPortNumber(wchar_t c) {
    // Windows reserves COM¹ to COM³ and LPT¹ to LPT³ as well.
    return (c >= L'0' && c <= L'9') || c == L'\u00b9' || c == L'\u00b2' || c == L'\u00b3';
}

} // namespace

bool NamesDevice(std::wstring_view path) {
    // \\?\GLOBALROOT is 14 characters long; a shorter path gives a shorter piece, which fails the
    // comparison.
    if (StartsWith(path, L"\\\\.\\") || StartsWith(path, L"//./") ||
        SameLetters(path.substr(0, 14), L"\\\\?\\GLOBALROOT"))
        return true;
    // Only the last name is judged, so a device name in the middle of a path does not count.
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    if (slash == std::wstring_view::npos && name.size() >= 2 && name[1] == L':')
        name.remove_prefix(2); // a drive-relative path such as C:NUL
    // Windows takes the part before any extension or stream name, without trailing dots and
    // spaces.
    name = name.substr(0, name.find_first_of(L".:"));
    // The cut at "." or ":" may leave spaces: "aux .txt" gives "aux " and then "aux", which
    // matches.
    while (!name.empty() && name.back() == L' ')
        name.remove_suffix(1);
    static constexpr std::array<std::wstring_view, 4> kDevices{L"CON", L"PRN", L"AUX", L"NUL"};
    for (const std::wstring_view device : kDevices)
        if (SameLetters(name, device))
            return true;
    // Exactly four characters: COM1 and lpt9.txt match, while COM and COM10 do not.
    return name.size() == 4 &&
           (SameLetters(name.substr(0, 3), L"COM") || SameLetters(name.substr(0, 3), L"LPT")) &&
           IsPortNumber(name[3]);
}

std::error_code ExtendedPath(const std::wstring& path, std::wstring& extended) {
    // Windows does not normalise a path in this form, so it is kept letter for letter, with any
    // "." or "..".
    if (StartsWith(path, L"\\\\?\\")) {
        extended = path;
        return {};
    }
    std::vector<wchar_t> full(MAX_PATH);
    DWORD length = 0;
    // On success the length leaves out the terminating null and is below the buffer's size;
    // otherwise it is the size needed. It loops because the current folder, and so the length, may
    // change between calls.
    while ((length = ::GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr)) >=
           full.size())
        full.resize(length); // the size needed, its terminating null included
    if (length == 0)
        return LastError();
    const std::wstring clean(full.data(), length);
    // The longer prefixes are tested first, since they also begin with two backslashes.
    // \\server\share\a loses those two and becomes \\?\UNC\server\share\a; C:\a becomes \\?\C:\a.
    if (StartsWith(clean, L"\\\\?\\") || StartsWith(clean, L"\\\\.\\"))
        extended = clean;
    else if (StartsWith(clean, L"\\\\"))
        extended = L"\\\\?\\UNC\\" + clean.substr(2);
    else
        extended = L"\\\\?\\" + clean;
    return {};
}

// Keeps the separator, so a name can be appended directly: C:\a\b.txt gives C:\a\. A path without
// a separator, even C:b.txt, gives an empty string.
std::wstring FolderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

} // namespace orvane::filereplace::windows
