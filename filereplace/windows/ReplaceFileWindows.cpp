// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// Replacing a file on Windows.
//
// The path is used as given: a relative one from the current folder, as Windows reads it, and a
// \\?\ one exactly as it stands. A device name, or a path in the device namespace, is refused
// before anything is opened. The path is then walked one name at a time (PathWalk): a symbolic
// link, junction or mount point, on the last name or any folder, is followed only when it belongs
// to this user or to the administrators, and another user's is refused (Refusal::ForeignLink), as
// on Linux. The name is then looked at through a handle that asks for no access to the bytes,
// which no other program's sharing can refuse: a folder there is refused, as is a read-only file,
// and another user's file in a folder where others may add files (SharedFolder). Then one of
// three ways is taken:
//
// 1. Create new, when nothing has the name. The bytes go into a temporary file beside it, which
//    then takes the name as a second hard link (or, where the file system has none, by a move
//    that does not replace), so a file that appeared meanwhile is never replaced.
// 2. Replace, for a file of one name that Windows can name: the temporary file, written and
//    flushed, takes the target's place with ReplaceFileW and a backup name, so that the old file
//    stays whole until the new one is complete and is never lost on failure. ReplaceFileW keeps
//    the target's security and creation time; its attributes are set again, and so is its DACL
//    where the new file lacks it (Wine's keeps none of them).
// 3. Rewrite in place, for a file with other hard links, which would keep the old bytes if a new
//    file took this name, for one that Windows cannot name, and for one that the user may write
//    but not replace: no file may be added to its folder, or it may not be removed from its
//    name. The file is opened for reading and writing and locked whole, so that no other program
//    reads or writes it meanwhile; the caller's inert start goes first, and the old bytes are put
//    back if writing fails. A file larger than kLargestRewrite is refused untouched, as its old
//    bytes are held to put back.
//
// The tool's own opens share reading, writing and deletion, and ask for no more than the way
// taken needs, so that a program that keeps the file open sharing them (an editor, a viewer) is
// never in the way. One that opens it without sharing, or locks it, for a moment (a virus
// scanner, an indexer) is waited for as on every platform (Patience): the save tries again after
// each step of `pause` (a sleep when none is given) for at most kLongestWait, then fails with
// Refusal::InUse having changed nothing.
//
// Temporary files are hidden, named .~ov<new|old>-<process>-<number>, and made with a DACL that
// grants this process's user every right and no one else any (see OwnerOnly), so that the new
// bytes are never readable by more people than the file will allow. A new file takes the rights
// that its folder gives new files just before it takes its name; a replaced one gets the old
// file's from ReplaceFileW. A save that is killed can leave such a file behind, readable by its
// owner alone, or the old file under its backup name, with the rights that it had. A save deletes
// nothing but the names that it made itself. The saved file loses the hidden attribute unless the
// file that it replaces had it.
//
// CreateNew takes the first way only: a name that holds anything, a link included, is left alone.
#include "filereplace/ReplaceFile.h"
#include "filereplace/RewriteOrder.h"
#include "filereplace/windows/FileAttributes.h"
#include "filereplace/windows/FileIo.h"
#include "filereplace/windows/FileRights.h"
#include "filereplace/windows/PathNames.h"
#include "filereplace/windows/PathWalk.h"
#include "filereplace/windows/ReturnBackup.h"
#include "filereplace/windows/RewriteInPlace.h"
#include "filereplace/windows/SharedFolder.h"
#include "filereplace/windows/SystemError.h"
#include "filereplace/windows/TemporaryFile.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orvane::filereplace {
namespace {

using windows::Is;
using windows::LastError;
using windows::SystemError;
using windows::TemporaryFile;
using windows::UniqueHandle;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Another program has the file open without sharing what this open needs, or has locked it.
bool HeldByAnother(const std::error_code& error) {
    return Is(error, ERROR_SHARING_VIOLATION) || Is(error, ERROR_LOCK_VIOLATION);
}

bool NameTaken(const std::error_code& error) {
    return Is(error, ERROR_ALREADY_EXISTS) || Is(error, ERROR_FILE_EXISTS);
}

// Opens whatever has the name, a folder too, following a symbolic link, to look at it: with no
// access to its bytes, which is never refused for another program's sharing. Invalid with
// ERROR_FILE_NOT_FOUND when nothing has the name yet.
UniqueHandle LookAt(const std::wstring& target) {
    return UniqueHandle(::CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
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

// Gives the saved file at `path` `attributes`; for a new file (none given), those that it has
// without the temporary's hidden one. Best effort: the bytes are saved already.
void Settle(const std::wstring& path, std::optional<DWORD> attributes = std::nullopt) {
    const UniqueHandle file(
        ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE,
                      kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    FILE_BASIC_INFO basic{};
    if (!file.Valid() ||
        !::GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof basic))
        return;
    const DWORD wanted =
        (attributes ? *attributes : basic.FileAttributes & ~DWORD(FILE_ATTRIBUTE_HIDDEN)) &
        windows::kSettableAttributes;
    basic = FILE_BASIC_INFO{}; // zero times stay as they are
    basic.FileAttributes = wanted != 0 ? wanted : FILE_ATTRIBUTE_NORMAL;
    ::SetFileInformationByHandle(file.Get(), FileBasicInfo, &basic, sizeof basic);
}

// Writes the new bytes into the temporary file, open and marked for deletion, to stay once its
// handle is closed, ready to take a name.
std::optional<Failure> WriteTemporary(TemporaryFile& temporary, std::string_view bytes) {
    if (const std::error_code error = windows::WriteAllAt(temporary.Handle(), bytes, 0))
        return Failure::Writing(error);
    // Every byte must be on the disk before the file may take the target's place.
    if (const std::error_code error = windows::Flush(temporary.Handle()))
        return Failure::Writing(error);
    if (const std::error_code error = temporary.Keep())
        return Failure::Writing(error);
    if (const std::error_code error = temporary.Close())
        return Failure::Writing(error);
    return std::nullopt;
}

// A new file never takes a name that another program created meanwhile: it gets the name as a
// second hard link, which fails on any name that exists (a dangling link too), and the temporary
// name goes. Where the file system has no hard links, the move is one that does not replace.
std::optional<Failure> CreateNew(const std::wstring& target, std::string_view bytes) {
    TemporaryFile temporary(windows::FolderOf(target), L"new");
    if (const std::error_code error = temporary.Open(true))
        return Failure::Before(error);
    if (std::optional<Failure> failure = WriteTemporary(temporary, bytes))
        return failure;
    // Best effort: where the folder's rights cannot be read or given, the file stays its
    // owner's alone, which shows no one the bytes.
    static_cast<void>(windows::TakeFolderRights(temporary.Name()));
    if (::CreateHardLinkW(target.c_str(), temporary.Name().c_str(), nullptr)) {
        Settle(target);
        return std::nullopt; // the temporary name goes with `temporary`
    }
    std::error_code error = LastError();
    if (!NameTaken(error)) {
        if (::MoveFileExW(temporary.Name().c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
            temporary.Release();
            Settle(target);
            return std::nullopt;
        }
        error = LastError();
    }
    if (NameTaken(error))
        return Failure::Before(error); // the other file is left as it is
    return Failure::Writing(error);
}

// Whether ReplaceFileW may have failed for another program that had the file at `path` open
// without sharing its deletion (a rename) and may let go: the file can be opened for deletion
// now, or not for that reason.
bool MayBeHeld(const std::wstring& path) {
    const UniqueHandle file(::CreateFileW(path.c_str(), DELETE | SYNCHRONIZE, kShareAll, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
    return file.Valid() || HeldByAnother(LastError());
}

// Puts the new bytes, by way of `temporary` (made beside it and open), in place of the existing
// target, whose attributes are `attributes`.
// ReplaceFileW keeps the target's security descriptor and creation time; Wine's keeps neither, so
// the old DACL is given again where the new file lacks it. With a backup name it never loses the
// target: on failure the target is either untouched or still under the backup name, from which it
// is moved back. While another program holds the target (or, a virus scanner, the new file), it
// is tried again.
std::optional<Failure> ReplaceExisting(const std::wstring& target, TemporaryFile& temporary,
                                       std::string_view bytes, DWORD attributes,
                                       Patience& patience) {
    const std::wstring folder = windows::FolderOf(target);
    if (std::optional<Failure> failure = WriteTemporary(temporary, bytes))
        return failure;
    TemporaryFile backup(folder, L"old");
    if (const std::error_code error = backup.Open(false))
        return Failure::Writing(error);
    static_cast<void>(backup.Close()); // only its name is needed
    const std::vector<BYTE> rights = windows::DaclAt(target);
    while (!::ReplaceFileW(target.c_str(), temporary.Name().c_str(), backup.Name().c_str(), 0,
                           nullptr, nullptr)) {
        const std::error_code error = LastError();
        if (Is(error, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2))
            return windows::ReturnBackup(backup, target);
        // Both files have their names as before. Wine says that one is held as such; Windows
        // says which file it could not move, for whatever reason.
        const bool held =
            HeldByAnother(error) || ((Is(error, ERROR_UNABLE_TO_REMOVE_REPLACED) ||
                                      Is(error, ERROR_UNABLE_TO_MOVE_REPLACEMENT)) &&
                                     MayBeHeld(target) && MayBeHeld(temporary.Name()));
        if (!held)
            return Failure::Writing(error);
        if (const std::error_code givenUp = patience.Wait())
            return Failure::Before(givenUp);
    }
    temporary.Release(); // it is the target now
    windows::KeepDacl(target, rights);
    // The old file, which goes with `backup`; hidden, should some program keep it from going.
    backup.Hide();
    Settle(target, attributes);
    return std::nullopt;
}

// Rewrites the file open as `file` where it stands, once it is open for reading and writing and
// locked whole.
std::optional<Failure> RewriteOpenFile(HANDLE file, std::string_view bytes,
                                       std::string_view inertStart) {
    // Reopened as the file that was looked at, whatever has its name by now.
    const UniqueHandle writable(::ReOpenFile(file, GENERIC_READ | GENERIC_WRITE, kShareAll, 0));
    OVERLAPPED whole{};
    if (!writable.Valid() ||
        !::LockFileEx(writable.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                      MAXDWORD, MAXDWORD, &whole))
        return Failure::Before(LastError());
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(writable.Get(), &size))
        return Failure::Before(LastError());
    if (std::uint64_t(size.QuadPart) > kLargestRewrite)
        return Failure::Before(make_error_code(Refusal::TooLarge));
    return windows::RewriteInPlace(writable.Get(), bytes, inertStart); // unlocked as it closes
}

// The path of `extended` with the links on it that may be followed put in place of their names,
// in `resolved`; or the refusal of another user's link, naming it.
std::optional<Failure> WalkPath(const std::wstring& extended, windows::LastName lastName,
                                std::wstring& resolved) {
    windows::RefusedLink refused;
    const std::error_code error = windows::WalkPath(extended, lastName, resolved, refused);
    if (!error)
        return std::nullopt;
    Failure failure = Failure::Before(error);
    if (error == Refusal::ForeignLink) {
        failure.link = refused.link;
        failure.linkOwnerName = refused.ownerName;
    }
    return failure;
}

// The file that `path` names, in `target`, as every entry finds it: a device name is refused
// before anything is opened, as opening a device may already act on it; then the path, made
// extended, is walked with the links that may be followed put in place of their names.
std::optional<Failure> FindTarget(const std::filesystem::path& path, windows::LastName lastName,
                                  std::wstring& target) {
    if (windows::NamesDevice(path.native()))
        return Failure::Before(make_error_code(Refusal::Device));
    std::wstring extended;
    if (const std::error_code error = windows::ExtendedPath(path.native(), extended))
        return Failure::Before(error);
    return WalkPath(extended, lastName, target);
}

// A failure that waiting for another program may end.
bool HeldByAnother(const std::optional<Failure>& failure) {
    return failure && failure->stage == Failure::Stage::BeforeWriting &&
           HeldByAnother(failure->reason);
}

// One attempt at replacing the file at `target`: a failure for a program that held the file is
// one that HeldByAnother() tells. ReplaceExisting waits for one itself, having written its
// temporary file.
std::optional<Failure> ReplaceOnce(const std::wstring& target, std::string_view bytes,
                                   std::string_view inertStart, Patience& patience) {
    UniqueHandle file = LookAt(target);
    if (!file.Valid()) {
        const std::error_code error = LastError();
        if (Is(error, ERROR_FILE_NOT_FOUND))
            return CreateNew(target, bytes);
        return Failure::Before(error);
    }
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK)
        return Failure::Before(make_error_code(Refusal::Device));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(file.Get(), &information))
        return Failure::Before(LastError());
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return Failure::Before(make_error_code(Refusal::Folder));
    // Windows refuses to write a read-only file even to an administrator; Wine run by root would
    // not, so the attribute is checked as well.
    if (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        return Failure::Before(SystemError(ERROR_ACCESS_DENIED));
    if (const std::error_code error =
            windows::RequireUsableFile(file.Get(), windows::FolderOf(target)))
        return Failure::Before(error);

    // The file that a symbolic link names is the one replaced, in its own folder.
    const std::wstring final = FinalPath(file.Get());
    // Other names of the file would keep the old bytes if a new file took this name; a file that
    // Windows cannot name is not replaced by name either.
    if (information.nNumberOfLinks > 1 || final.empty())
        return RewriteOpenFile(file.Get(), bytes, inertStart);
    // A folder that takes no new files from this user, or a file that they may write but not
    // remove from its name, leaves the file itself as the only place to write: it is rewritten
    // in place as a hard-linked one is.
    TemporaryFile temporary(windows::FolderOf(final), L"new");
    std::error_code error = temporary.Open(true);
    if (!error) {
        // As ReplaceFileW opens it, so that a file that it cannot replace is refused, or waited
        // for, before anything is written.
        const UniqueHandle replaced(
            ::ReOpenFile(file.Get(), GENERIC_READ | DELETE | SYNCHRONIZE, kShareAll, 0));
        if (!replaced.Valid())
            error = LastError();
    }
    if (Is(error, ERROR_ACCESS_DENIED))
        return RewriteOpenFile(file.Get(), bytes, inertStart);
    if (error)
        return Failure::Before(error);
    static_cast<void>(file.Close()); // ReplaceFileW opens it by name; nothing was written
    return ReplaceExisting(final, temporary, bytes, information.dwFileAttributes, patience);
}

} // namespace

std::optional<Failure> Replace(const std::filesystem::path& path, std::string_view bytes,
                               std::string_view inertStart, const Pause& pause,
                               const Rights& /*rights: none on Windows*/) {
    std::wstring target;
    if (std::optional<Failure> failure = FindTarget(path, windows::LastName::Follow, target))
        return failure;

    Patience patience(pause);
    for (;;) {
        std::optional<Failure> failure = ReplaceOnce(target, bytes, inertStart, patience);
        if (!HeldByAnother(failure))
            return failure;
        if (const std::error_code givenUp = patience.Wait())
            return Failure::Before(givenUp);
    }
}

std::optional<Failure> CreateNew(const std::filesystem::path& path, std::string_view bytes,
                                 const Rights& /*rights: none on Windows*/) {
    const auto taken = [] { return Failure::Before(std::make_error_code(std::errc::file_exists)); };
    std::wstring target;
    if (std::optional<Failure> failure = FindTarget(path, windows::LastName::Keep, target))
        return failure;
    // The name itself, not what a link there leads to: a link counts as taken.
    if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        return taken();
    if (const std::error_code error = LastError(); !Is(error, ERROR_FILE_NOT_FOUND))
        return Failure::Before(error);
    std::optional<Failure> failure = CreateNew(target, bytes);
    if (failure && NameTaken(failure->reason))
        return taken();
    return failure;
}

std::optional<Failure> ReadStart(const std::filesystem::path& path, std::size_t most,
                                 std::string& bytes) {
    std::wstring target;
    if (std::optional<Failure> failure = FindTarget(path, windows::LastName::Follow, target))
        return failure;
    const UniqueHandle file(::CreateFileW(target.c_str(), GENERIC_READ, kShareAll, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.Valid())
        return Failure::Before(LastError());
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK)
        return Failure::Before(make_error_code(Refusal::Device));
    if (!::GetFileInformationByHandle(file.Get(), &information))
        return Failure::Before(LastError());
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return Failure::Before(make_error_code(Refusal::Folder));
    bytes.assign(most, '\0');
    std::size_t got = 0;
    while (got < most) {
        DWORD read = 0;
        const DWORD chunk = DWORD(std::min<std::size_t>(most - got, 1 << 20));
        if (!::ReadFile(file.Get(), bytes.data() + got, chunk, &read, nullptr))
            return Failure::Before(LastError());
        if (read == 0)
            break;
        got += read;
    }
    bytes.resize(got);
    return std::nullopt;
}

} // namespace orvane::filereplace
