// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/windows/FileRights.h"

#include "filereplace/windows/SystemError.h"
#include "filereplace/windows/UniqueHandle.h"

#include <aclapi.h>

namespace orvane::filereplace::windows {
namespace {

// Opens made with this let other handles go on reading, writing, renaming or deleting the file
// meanwhile.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Reads a variable-sized part of this process's token, such as TokenUser.
std::error_code ReadToken(TOKEN_INFORMATION_CLASS part, std::vector<BYTE>& value) {
    HANDLE opened = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &opened))
        return LastError();
    const UniqueHandle token(opened);
    DWORD size = 0;
    ::GetTokenInformation(token.Get(), part, nullptr, 0, &size);
    // Nothing has run since the sizing call, so LastError still tells why it gave no size.
    if (size == 0)
        return LastError();
    value.resize(size);
    if (!::GetTokenInformation(token.Get(), part, value.data(), size, &size))
        return LastError();
    return {};
}

// The result holds the DACL part alone and is self-relative, without pointers, so it can be stored
// and compared byte by byte. It is empty on failure.
std::vector<BYTE> DaclOf(HANDLE file) {
    DWORD size = 0;
    ::GetKernelObjectSecurity(file, DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    std::vector<BYTE> descriptor(size);
    if (size == 0 ||
        !::GetKernelObjectSecurity(file, DACL_SECURITY_INFORMATION, descriptor.data(), size, &size))
        descriptor.clear();
    return descriptor;
}

} // namespace

// Chains the members by address: `attributes_` points to `descriptor_`, which points to the ACL in
// `acl_`. The object must therefore outlive every use of Attributes().
std::error_code OwnerOnly::Build() {
    if (const std::error_code error = ReadToken(TokenUser, user_))
        return error;
    const PSID user = reinterpret_cast<const TOKEN_USER*>(user_.data())->User.Sid;
    // Room for the header and one ACE. ACCESS_ALLOWED_ACE already includes the SID's first four
    // bytes, so this is slightly generous: a 28-byte SID gives 8 + 12 + 28 = 48.
    const DWORD size = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + ::GetLengthSid(user);
    acl_.assign(size, 0);
    const auto acl = reinterpret_cast<PACL>(acl_.data());
    // The order matters: the ACL must be initialised before an ACE is added, and the descriptor
    // before its DACL is set. The protected flag keeps the folder's ACEs from being merged in.
    if (!::InitializeAcl(acl, size, ACL_REVISION) ||
        !::AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, user) ||
        !::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
        !::SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE) ||
        !::SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return LastError();
    attributes_ = {sizeof attributes_, &descriptor_, FALSE};
    return {};
}

// Works in two steps: it lets the folder's ACEs flow in, then reads the DACL back and falls back
// to the token's default only if none came.
std::error_code TakeFolderRights(const std::wstring& path) {
    // An empty DACL that is not protected: the system adds what the folder passes on.
    ACL none{};
    if (!::InitializeAcl(&none, sizeof none, ACL_REVISION))
        return LastError();
    // The unprotected flag lifts a protection such as OwnerOnly sets; with it in place, nothing
    // would be inherited.
    constexpr SECURITY_INFORMATION kInherited =
        DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION;
    std::wstring name = path; // the function takes a writable string
    if (const DWORD error = ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, kInherited,
                                                    nullptr, nullptr, &none, nullptr))
        return SystemError(error);
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (const DWORD error =
            ::GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, &dacl, nullptr, &descriptor))
        return SystemError(error);
    // `dacl` points into `descriptor`, so the count is taken before LocalFree. A null DACL does
    // not count as empty, since it grants access rather than withholding it.
    const bool passedNothing = dacl != nullptr && dacl->AceCount == 0;
    ::LocalFree(descriptor);
    if (!passedNothing)
        return {};
    std::vector<BYTE> fallback;
    if (const std::error_code error = ReadToken(TokenDefaultDacl, fallback))
        return error;
    // Points into `fallback`, which must stay alive until the DACL has been set.
    const PACL defaultDacl =
        reinterpret_cast<const TOKEN_DEFAULT_DACL*>(fallback.data())->DefaultDacl;
    if (defaultDacl == nullptr)
        return {}; // a DACL of none would grant everyone everything: the empty one stays
    if (const DWORD error = ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, kInherited,
                                                    nullptr, nullptr, defaultDacl, nullptr))
        return SystemError(error);
    return {};
}

std::vector<BYTE> DaclAt(const std::wstring& path) {
    // Reading the rights is never refused for another program's sharing.
    const UniqueHandle file(
        ::CreateFileW(path.c_str(), READ_CONTROL, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    // An open that fails and a DACL that cannot be read both give an empty vector, which KeepDacl
    // takes as nothing to do.
    return file.Valid() ? DaclOf(file.Get()) : std::vector<BYTE>();
}

void KeepDacl(const std::wstring& path, const std::vector<BYTE>& descriptor) {
    if (descriptor.empty())
        return;
    const UniqueHandle file(::CreateFileW(path.c_str(), READ_CONTROL | WRITE_DAC, kShareAll,
                                          nullptr, OPEN_EXISTING, 0, nullptr));
    // The comparison covers the whole descriptor, control flags included, so a DACL with the same
    // ACEs but another protection state is set again.
    if (!file.Valid() || DaclOf(file.Get()) == descriptor)
        return;
    // The handle was opened with WRITE_DAC for this call. Its result is dropped, so a caller does
    // not learn whether the DACL was changed.
    std::vector<BYTE> wanted = descriptor; // the function takes a writable descriptor
    ::SetKernelObjectSecurity(file.Get(), DACL_SECURITY_INFORMATION, wanted.data());
}

} // namespace orvane::filereplace::windows
