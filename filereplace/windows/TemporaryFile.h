#pragma once

#include <string>
#include <utility>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace orvane::filereplace::windows {

// A new file beside a target, with a short name of its own independent of the target's, so that
// it fits beside a name of full length. Its handle is closed, and the file deleted, when this
// object goes, unless Release() said that it has become something to keep.
class TemporaryFile {
public:
    // Makes the file new, never opening an existing one; on failure name() is empty and
    // GetLastError() says why. `tag` tells the temporary files of one replacement apart.
    static TemporaryFile Beside(const std::wstring& target, const wchar_t* tag);

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    HANDLE handle() const { return handle_; }
    const std::wstring& name() const { return name_; }
    // Closes the handle; false when closing failed (the last buffered bytes may be lost).
    bool Close();
    // The file is no longer this object's to delete.
    void Release() { name_.clear(); }

private:
    TemporaryFile(std::wstring name, HANDLE handle) : name_(std::move(name)), handle_(handle) {}

    std::wstring name_;
    HANDLE handle_;
};

} // namespace orvane::filereplace::windows
