// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/windows/Accounts.h"

#include "filereplace/windows/SystemError.h"
#include "filereplace/windows/UniqueHandle.h"

#include <aclapi.h>
#include <sddl.h>

namespace orvane::filereplace::windows {
namespace {

// Holds a TOKEN_USER whose Sid points into this same buffer, so the vector must outlive every use
// of that SID. An empty vector stands for any failure.
std::vector<BYTE> ReadTokenUser() {
    HANDLE opened = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &opened))
        return {};
    const UniqueHandle token(opened);
    // The first call has no buffer and is meant to fail; it only reports the size to allocate,
    // which stays 0 if the token cannot be queried.
    DWORD size = 0;
    ::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    if (size == 0 || !::GetTokenInformation(token.Get(), TokenUser, user.data(), size, &size))
        user.clear();
    return user;
}

std::string Utf8(const std::wstring& text) {
    // The length is passed explicitly, so no terminating null is counted or written. Empty text
    // gives size 0 and an empty result.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(std::size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), utf8.data(), size, nullptr,
                              nullptr);
    return utf8;
}

} // namespace

PSID ThisUser() {
    // The static buffer keeps the returned SID valid after the call. A failed read is kept as
    // well, so later calls return null without trying again.
    static const std::vector<BYTE> user = ReadTokenUser();
    return user.empty() ? nullptr : reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
}

std::error_code OwnerOf(HANDLE handle, std::vector<BYTE>& owner) {
    PSID sid = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (const DWORD error = ::GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                                              &sid, nullptr, nullptr, nullptr, &descriptor))
        return SystemError(error);
    // `sid` points into `descriptor`, so it is checked and copied before LocalFree. `owner` is
    // left as it was unless the SID is valid.
    const bool valid = sid != nullptr && ::IsValidSid(sid);
    if (valid) {
        owner.resize(::GetLengthSid(sid));
        ::CopySid(DWORD(owner.size()), owner.data(), sid);
    }
    ::LocalFree(descriptor);
    return valid ? std::error_code() : SystemError(ERROR_INVALID_SID);
}

std::string AccountName(PSID sid) {
    // The first lookup only fetches sizes, which count the terminating nulls. A size still 0 means
    // that no name was found, and the SID's text is used.
    DWORD nameSize = 0;
    DWORD domainSize = 0;
    SID_NAME_USE use{};
    ::LookupAccountSidW(nullptr, sid, nullptr, &nameSize, nullptr, &domainSize, &use);
    std::wstring name(nameSize, L'\0');
    std::wstring domain(domainSize, L'\0');
    if (nameSize != 0 && ::LookupAccountSidW(nullptr, sid, name.data(), &nameSize, domain.data(),
                                             &domainSize, &use)) {
        name.resize(nameSize); // without the terminating null, as the sizes now are
        domain.resize(domainSize);
        return Utf8(domain.empty() ? name : domain + L'\\' + name);
    }
    wchar_t* text = nullptr;
    if (!::ConvertSidToStringSidW(sid, &text))
        return {};
    std::string sidText = Utf8(text);
    ::LocalFree(text);
    return sidText;
}

} // namespace orvane::filereplace::windows
