// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/windows/StaleTemporaries.h"

#include "filereplace/windows/TemporaryFile.h"
#include "filereplace/windows/UniqueHandle.h"

#include <aclapi.h>
#include <vector>

namespace orvane::filereplace::windows {
namespace {

// Sweeps a folder for temporary files whose maker has ended. RemoveStaleTemporaries sorts the
// listed names by pattern, attribute and process id, then RemoveIfStale opens each one left and
// checks it again through the handle before deleting it. ProcessIsRunning leans towards "running":
// only ERROR_INVALID_PARAMETER or an exit code other than STILL_ACTIVE counts as ended, so a
// doubtful file stays, as does one whose process id now belongs to a new process.
bool ProcessIsRunning(DWORD process) {
    const HANDLE handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (handle == nullptr)
        return ::GetLastError() != ERROR_INVALID_PARAMETER; // another user's process exists
    DWORD code = 0;
    const bool running = !::GetExitCodeProcess(handle, &code) || code == STILL_ACTIVE;
    ::CloseHandle(handle);
    return running;
}

// The buffer holds a TOKEN_USER together with the SID that it points to; empty means that the user
// could not be found out.
std::vector<BYTE> CurrentUser() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    // The first call is expected to fail and only fills in the size needed; a size still 0 means
    // that it failed for another reason.
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    if (size == 0 || !::GetTokenInformation(token, TokenUser, user.data(), size, &size))
        user.clear();
    ::CloseHandle(token);
    return user;
}

// An owner that cannot be read counts as someone else, so the file stays.
bool OwnedBy(HANDLE file, PSID user) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                          nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const bool same = owner != nullptr && ::EqualSid(owner, user);
    ::LocalFree(descriptor);
    return same;
}

void RemoveIfStale(const std::wstring& path, PSID user) {
    // No sharing: a file that some program has open is left alone. A link is not followed.
    UniqueHandle file(::CreateFileW(path.c_str(), DELETE | READ_CONTROL | FILE_READ_ATTRIBUTES, 0,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.Valid())
        return;
    BY_HANDLE_FILE_INFORMATION information{};
    // These look at the file that was opened, since the name may have passed to another file after
    // the folder was listed.
    if (!::GetFileInformationByHandle(file.Get(), &information) ||
        (information.dwFileAttributes &
         (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY)) ||
        !TemporaryFile::CarriesMark(file.Get()) || !OwnedBy(file.Get(), user))
        return;
    // The file goes when the handle closes on return.
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    ::SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition, sizeof disposition);
}

} // namespace

void RemoveStaleTemporaries(const std::wstring& folder) {
    const std::vector<BYTE> user = CurrentUser();
    if (user.empty())
        return;
    // The SID lies inside user, which must therefore live until the loop is done.
    const PSID userSid = reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(
        (folder + std::wstring(TemporaryFile::kNameStart) + L"*").c_str(), FindExInfoBasic, &found,
        FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return;
    // The search has already filled found with its first match, so the test comes before the step
    // to the next one.
    do {
        DWORD process = 0;
        if (TemporaryFile::IsTemporaryName(found.cFileName, process) &&
            !(found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) && !ProcessIsRunning(process))
            RemoveIfStale(folder + found.cFileName, userSid);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

} // namespace orvane::filereplace::windows
