#include "filereplace/windows/TemporaryFile.h"

namespace orvane::filereplace::windows {

TemporaryFile TemporaryFile::Beside(const std::wstring& target, const wchar_t* tag) {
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

TemporaryFile::~TemporaryFile() {
    Close();
    if (!name_.empty())
        ::DeleteFileW(name_.c_str());
}

bool TemporaryFile::Close() {
    const bool closed = handle_ == INVALID_HANDLE_VALUE || ::CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
}

} // namespace orvane::filereplace::windows
