// Replacing a file on Windows: the bytes go into a temporary file beside the target, which then
// takes the target's place in one step, so the old file stays whole until the new one is
// complete.
#include "filereplace/ReplaceFile.h"
#include "filereplace/windows/TemporaryFile.h"

#include <algorithm>
#include <string>

namespace orvane::filereplace {
namespace {

using windows::TemporaryFile;

std::error_code LastError() {
    return {static_cast<int>(::GetLastError()), std::system_category()};
}

// Learns, without changing anything, whether an existing target may be replaced: it must open
// for writing and deletion with no other opener, as the file itself would be created. Returns
// ERROR_SUCCESS, or ERROR_FILE_NOT_FOUND when there is no such file yet.
DWORD ProbeTarget(const std::wstring& target) {
    // Windows refuses to write a read-only file even to an administrator; Wine run by root
    // would not, so the attribute is checked as well.
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ERROR_ACCESS_DENIED;
    const HANDLE handle = ::CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    ::CloseHandle(handle);
    return ERROR_SUCCESS;
}

bool WriteAll(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr))
            return false;
        if (written == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        bytes.remove_prefix(written);
    }
    // Every byte must be on the disk before the file may take the old one's place.
    return ::FlushFileBuffers(handle) != 0;
}

// Puts the finished temporary file in place of an existing target. ReplaceFileW keeps the
// target's attributes, security descriptor and creation time (Wine's keeps no attributes, so
// they are set again). With a backup name it never loses the target: on failure the target is
// either untouched or still under the backup name, from which it is moved back.
bool ReplaceExisting(const std::wstring& target, TemporaryFile& temporary) {
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    TemporaryFile backup = TemporaryFile::Beside(target, L"old");
    if (backup.name().empty())
        return false;
    backup.Close();
    if (::ReplaceFileW(target.c_str(), temporary.name().c_str(), backup.name().c_str(), 0, nullptr,
                       nullptr)) {
        temporary.Release(); // it is the target now; the backup goes with `backup`
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            ::GetFileAttributesW(target.c_str()) != attributes)
            ::SetFileAttributesW(target.c_str(), attributes);
        return true;
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        // The old file is under the backup name and the new one could not take its place: move
        // it back. Either way the backup is now the old file and must not be deleted.
        const std::wstring old = backup.name();
        backup.Release();
        ::MoveFileExW(old.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    }
    ::SetLastError(error);
    return false;
}

} // namespace

std::optional<Failure> ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code absoluteError;
    const std::wstring target = path.is_absolute()
                                    ? path.native()
                                    : std::filesystem::absolute(path, absoluteError).native();
    if (absoluteError)
        return Failure::Before(absoluteError);

    const DWORD probe = ProbeTarget(target);
    const bool exists = probe == ERROR_SUCCESS;
    if (!exists && probe != ERROR_FILE_NOT_FOUND)
        return Failure::Before({static_cast<int>(probe), std::system_category()});

    TemporaryFile temporary = TemporaryFile::Beside(target, L"new");
    if (temporary.name().empty())
        return Failure::Before(LastError());

    if (!WriteAll(temporary.handle(), bytes) || !temporary.Close())
        return Failure::Writing(LastError());

    if (exists) {
        if (!ReplaceExisting(target, temporary))
            return Failure::Writing(LastError());
    } else {
        if (!::MoveFileExW(temporary.name().c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return Failure::Writing(LastError());
        temporary.Release();
    }
    return std::nullopt;
}

} // namespace orvane::filereplace
