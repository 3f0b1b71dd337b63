// Saving on Windows: the bytes go into a temporary file beside the target, which then takes the
// target's place in one step, so the old file stays whole until the new one is complete.
#include "config/ConfigFileWriter.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <string>
#include <utility>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace orvane {
namespace {

// The system's own text for an error code, in the user's language.
QString SystemErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    QString text;
    if (length != 0 && buffer != nullptr)
        text = QString::fromWCharArray(buffer, int(length));
    ::LocalFree(buffer);
    if (text.isEmpty())
        text = QStringLiteral("System error %1").arg(code);
    return TrimSystemText(text);
}

[[noreturn]] void ThrowCannotCreate(const QString& path, DWORD code) {
    throw SaveError(CannotCreateMessage(path, SystemErrorText(code)));
}

[[noreturn]] void ThrowWriteError() {
    throw SaveError(StreamWriteErrorMessage());
}

std::wstring Native(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// Closes a handle and removes the file it was made for, unless released.
class TemporaryFile {
public:
    TemporaryFile(std::wstring name, HANDLE handle) : name_(std::move(name)), handle_(handle) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        Close();
        if (!name_.empty())
            ::DeleteFileW(name_.c_str());
    }
    HANDLE handle() const { return handle_; }
    const std::wstring& name() const { return name_; }
    bool Close() {
        const bool closed = handle_ == INVALID_HANDLE_VALUE || ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }
    void Release() { name_.clear(); }

private:
    std::wstring name_;
    HANDLE handle_;
};

// A file beside `target` with a name of its own, made new (never an existing one). The name is
// short and independent of the target's, so that it fits beside a name of full length.
TemporaryFile CreateSibling(const std::wstring& target, const wchar_t* tag) {
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder =
        slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
    const std::wstring prefix =
        folder + L".~ov" + tag + L"-" + std::to_wstring(::GetCurrentProcessId()) + L"-";
    DWORD error = ERROR_FILE_EXISTS;
    for (unsigned attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
        const std::wstring name = prefix + std::to_wstring(attempt);
        const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return TemporaryFile(name, handle);
        error = ::GetLastError();
    }
    ::SetLastError(error);
    return TemporaryFile(std::wstring(), INVALID_HANDLE_VALUE);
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
        if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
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
    TemporaryFile backup = CreateSibling(target, L"old");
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
    if (::GetLastError() == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        // The old file is under the backup name and the new one could not take its place: move
        // it back. Either way the backup is now the old file and must not be deleted.
        const std::wstring old = backup.name();
        backup.Release();
        ::MoveFileExW(old.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    }
    return false;
}

} // namespace

void WriteConfigFile(const QString& path, std::string_view bytes) {
    const std::wstring target = Native(QFileInfo(path).absoluteFilePath());

    const DWORD probe = ProbeTarget(target);
    const bool exists = probe == ERROR_SUCCESS;
    if (!exists && probe != ERROR_FILE_NOT_FOUND)
        ThrowCannotCreate(path, probe);

    TemporaryFile temporary = CreateSibling(target, L"new");
    if (temporary.name().empty())
        ThrowCannotCreate(path, ::GetLastError());

    if (!WriteAll(temporary.handle(), bytes) || !temporary.Close())
        ThrowWriteError();

    if (exists) {
        if (!ReplaceExisting(target, temporary))
            ThrowWriteError();
    } else {
        if (!::MoveFileExW(temporary.name().c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            ThrowWriteError();
        temporary.Release();
    }
}

} // namespace orvane
