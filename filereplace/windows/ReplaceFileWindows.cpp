// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// Replacing a file on Windows: the bytes go into a temporary file beside the target, which then
// takes the target's place in one step, so the old file stays whole until the new one is
// complete. A file with other hard links is rewritten in place instead, and a symbolic link is
// followed to the file that it names.
#include "filereplace/ReplaceFile.h"
#include "filereplace/windows/FileIo.h"
#include "filereplace/windows/PathNames.h"
#include "filereplace/windows/ReturnBackup.h"
#include "filereplace/windows/RewriteInPlace.h"
#include "filereplace/windows/StaleTemporaries.h"
#include "filereplace/windows/TemporaryFile.h"

#include <vector>

// <windows.h> maps ReplaceFile to ReplaceFileW; here it is this module's function.
#undef ReplaceFile

namespace orvane::filereplace {
namespace {

using windows::TemporaryFile;
using windows::UniqueHandle;

std::error_code SystemError(DWORD code) {
    return {static_cast<int>(code), std::system_category()};
}

std::error_code LastError() {
    return SystemError(::GetLastError());
}

// Opens an existing target as the file itself would be created: for writing and deletion, with
// no other opener, following a symbolic link. Invalid with ERROR_FILE_NOT_FOUND when there is no
// such file yet.
UniqueHandle OpenTarget(const std::wstring& target) {
    return UniqueHandle(::CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The path of the file open as `file`, links resolved, in \\?\ form; empty if it has none that
// Windows can give.
std::wstring FinalPath(HANDLE file) {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetFinalPathNameByHandleW(file, path.data(), DWORD(path.size()), VOLUME_NAME_DOS);
        if (length == 0)
            return {};
        if (length < path.size())
            return std::wstring(path.data(), length);
        path.resize(length + 1);
    }
}

// Writes the new bytes into the temporary file, to stay once its handle is closed, ready to take
// a name.
std::optional<Failure> WriteTemporary(TemporaryFile& temporary, std::string_view bytes) {
    if (temporary.name().empty())
        return Failure::Before(LastError());
    // Every byte must be on the disk before the file may take the target's place.
    if (!windows::WriteAllAt(temporary.handle(), bytes, 0) ||
        !::FlushFileBuffers(temporary.handle()) || !temporary.Keep() || !temporary.Close())
        return Failure::Writing(LastError());
    return std::nullopt;
}

// A new file never takes a name that another program created meanwhile: it gets the name as a
// second hard link, which fails on any name that exists (a dangling link too), and the temporary
// name goes. Where the file system has no hard links, the move is one that does not replace.
std::optional<Failure> CreateNew(const std::wstring& target, std::string_view bytes) {
    TemporaryFile temporary = TemporaryFile::In(windows::FolderOf(target), L"new", true);
    if (std::optional<Failure> failure = WriteTemporary(temporary, bytes))
        return failure;
    if (::CreateHardLinkW(target.c_str(), temporary.name().c_str(), nullptr))
        return std::nullopt; // the temporary name goes with `temporary`
    DWORD error = ::GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
        if (::MoveFileExW(temporary.name().c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
            temporary.Release();
            return std::nullopt;
        }
        error = ::GetLastError();
    }
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return Failure::Before(SystemError(error)); // the other file is left as it is
    return Failure::Writing(SystemError(error));
}

// Puts the new bytes in place of an existing target. ReplaceFileW keeps the target's attributes,
// security descriptor and creation time (Wine's keeps no attributes, so they are set again).
// With a backup name it never loses the target: on failure the target is either untouched or
// still under the backup name, from which it is moved back.
std::optional<Failure> ReplaceExisting(const std::wstring& target, std::string_view bytes) {
    const std::wstring folder = windows::FolderOf(target);
    TemporaryFile temporary = TemporaryFile::In(folder, L"new", true);
    if (std::optional<Failure> failure = WriteTemporary(temporary, bytes))
        return failure;
    TemporaryFile backup = TemporaryFile::In(folder, L"old", false);
    if (backup.name().empty())
        return Failure::Writing(LastError());
    backup.Close();
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (!::ReplaceFileW(target.c_str(), temporary.name().c_str(), backup.name().c_str(), 0, nullptr,
                        nullptr)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            return windows::ReturnBackup(backup, target);
        return Failure::Writing(SystemError(error));
    }
    temporary.Release(); // it is the target now; the backup goes with `backup`
    if (attributes != INVALID_FILE_ATTRIBUTES && ::GetFileAttributesW(target.c_str()) != attributes)
        ::SetFileAttributesW(target.c_str(), attributes);
    return std::nullopt;
}

} // namespace

std::optional<Failure> ReplaceFile(const std::filesystem::path& path, std::string_view bytes,
                                   std::string_view inertStart) {
    // Before anything is opened: opening a device may already act on it.
    if (windows::NamesDevice(path.native()))
        return Failure::Before(make_error_code(Refusal::Device));
    const std::wstring target = windows::ExtendedPath(path.native());
    if (target.empty())
        return Failure::Before(LastError());

    UniqueHandle file = OpenTarget(target);
    if (!file.valid()) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            return Failure::Before(SystemError(error));
        windows::RemoveStaleTemporaries(windows::FolderOf(target));
        return CreateNew(target, bytes);
    }
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        return Failure::Before(make_error_code(Refusal::Device));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file.get(), &information))
        return Failure::Before(LastError());
    // Windows refuses to write a read-only file even to an administrator; Wine run by root would
    // not, so the attribute is checked as well.
    if (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        return Failure::Before(SystemError(ERROR_ACCESS_DENIED));

    // The file that a symbolic link names is the one replaced, in its own folder.
    const std::wstring final = FinalPath(file.get());
    windows::RemoveStaleTemporaries(windows::FolderOf(final.empty() ? target : final));
    // Other names of the file would keep the old bytes if a new file took this name; a file
    // that Windows cannot name is not replaced by name either.
    if (information.nNumberOfLinks > 1 || final.empty())
        return windows::RewriteInPlace(file.get(), bytes, inertStart);
    file.Close();
    return ReplaceExisting(final, bytes);
}

std::optional<Failure> CreateNewFile(const std::filesystem::path& path, std::string_view bytes) {
    const auto taken = [] { return Failure::Before(std::make_error_code(std::errc::file_exists)); };
    if (windows::NamesDevice(path.native()))
        return Failure::Before(make_error_code(Refusal::Device));
    const std::wstring target = windows::ExtendedPath(path.native());
    if (target.empty())
        return Failure::Before(LastError());
    // The name itself, not what a link there leads to: a link counts as taken.
    if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        return taken();
    if (const DWORD error = ::GetLastError(); error != ERROR_FILE_NOT_FOUND)
        return Failure::Before(SystemError(error));
    windows::RemoveStaleTemporaries(windows::FolderOf(target));
    std::optional<Failure> failure = CreateNew(target, bytes);
    if (failure && failure->reason.category() == std::system_category() &&
        (failure->reason.value() == ERROR_ALREADY_EXISTS ||
         failure->reason.value() == ERROR_FILE_EXISTS))
        return taken();
    return failure;
}

} // namespace orvane::filereplace
