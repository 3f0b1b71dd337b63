// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/windows/SharedFolder.h"

#include "filereplace/windows/Accounts.h"
#include "filereplace/windows/OwnerRules.h"
#include "filereplace/windows/SystemError.h"
#include "filereplace/windows/UniqueHandle.h"

#include <aclapi.h>
#include <vector>

namespace orvane::filereplace::windows {

// Decides whether an existing file may be used, from its owner, its folder's owner and who else
// may add files there. The file's owner comes first: unless it counts as Other, the check ends in
// success without a look at the folder. Otherwise the folder's owner and DACL go to MayUseFile for
// the verdict, and failing to read them is returned as the error.
std::error_code RequireUsableFile(HANDLE file, const std::wstring& folder) {
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    // An owner that may not be read counts as another user's.
    std::vector<BYTE> owner;
    // Reopening asks for READ_CONTROL on the file already open, so the path is not looked up a
    // second time.
    const UniqueHandle rights(::ReOpenFile(file, READ_CONTROL, kShareAll, 0));
    if (!rights.Valid() || OwnerOf(rights.Get(), owner))
        owner.clear();
    const PSID fileOwner = owner.empty() ? nullptr : owner.data();
    const OwnerKind kind = KindOfOwner(fileOwner, ThisUser());
    if (kind != OwnerKind::Other)
        return {};
    PSID folderOwner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (const DWORD error = ::GetNamedSecurityInfoW(
            folder.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
            &folderOwner, nullptr, &dacl, nullptr, &descriptor))
        return SystemError(error);
    // folderOwner and dacl point into descriptor, so both are used up before LocalFree.
    const bool ownsFolder =
        fileOwner != nullptr && folderOwner != nullptr && ::EqualSid(fileOwner, folderOwner);
    const bool usable = MayUseFile(kind, ownsFolder, OthersMayAddFiles(dacl, ThisUser()));
    ::LocalFree(descriptor);
    return usable ? std::error_code() : SystemError(ERROR_ACCESS_DENIED);
}

} // namespace orvane::filereplace::windows
