// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "config/SaveConfigFile.h"

#include "config/ConfigReader.h"
#include "config/SystemErrorText.h"
#include "filereplace/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <type_traits>

#ifdef _WIN32
#include "config/WideText.h"

#include <windows.h>
#else
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvane {

// While a file with other names is rewritten where it stands, its first bytes are these: PHP
// stops reading the file there, so a page that includes it meanwhile prints nothing of it and
// reads none of its values.
constexpr std::string_view kInertStart = "<?php __halt_compiler();";

namespace {

#ifdef _WIN32
bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

std::string WithBackslashes(std::string path) {
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

// "C:\..." or "\\server\share\...": no current folder or drive needed.
bool IsAbsolute(std::string_view native) {
    const bool drive =
        native.size() >= 3 && native[1] == ':' && native[2] == '\\' &&
        ((native[0] >= 'A' && native[0] <= 'Z') || (native[0] >= 'a' && native[0] <= 'z'));
    return drive || StartsWith(native, "\\\\");
}

// The dots and spaces that end the last name, which Windows drops; none for "." and "..".
std::string_view DroppedTail(std::string_view native) {
    const std::string_view name = native.substr(native.find_last_of('\\') + 1);
    if (name == "." || name == "..")
        return {};
    return name.substr(name.find_last_not_of(". ") + 1);
}
#endif

} // namespace

std::string ShownPath(const std::string& path) {
#ifdef _WIN32
    // A path in the device namespaces (\\?\, \\.\) is absolute as it stands; in the \\?\ form,
    // "/" is a character of a name.
    if (StartsWith(path, "\\\\?\\"))
        return path;
    const std::string native = WithBackslashes(path);
    if (StartsWith(native, "\\\\?\\") || StartsWith(native, "\\\\.\\"))
        return native;
    if (IsAbsolute(native))
        return native; // named as the user wrote it
    const std::wstring wide = WideFromUtf8(native);
    const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    const DWORD length =
        size == 0 ? 0 : ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return native;
    full.resize(length);
    // GetFullPathNameW drops the dots and spaces that end a name; the message names the file as
    // it was given.
    std::string shown = Utf8FromWide(full);
    const std::string_view tail = DroppedTail(native);
    if (std::string_view(shown).substr(shown.size() - std::min(shown.size(), tail.size())) != tail)
        shown += tail;
    return shown;
#else
    if (!path.empty() && path.front() == '/')
        return path;
    std::string current(4096, '\0');
    while (::getcwd(current.data(), current.size()) == nullptr) {
        if (errno != ERANGE || current.size() >= (std::size_t(1) << 20))
            return path;
        current.resize(current.size() * 2);
    }
    current.resize(std::char_traits<char>::length(current.c_str()));
    return current.back() == '/' ? current + path : current + '/' + path;
#endif
}

std::string CannotCreateMessage(const std::string& path, std::string_view reason) {
    return "Cannot create file \"" + ShownPath(path) + "\". " + std::string(reason);
}

std::string WithFinalPeriod(std::string message) {
    // Compared as UTF-8 bytes: every character after U+007F sorts above the period too.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

namespace {

std::string RefusalText(filereplace::Refusal refusal) {
    using filereplace::Refusal;
    switch (refusal) {
    case Refusal::InUse:
        return "Another program is using the file; try again once it is done";
    case Refusal::TooLarge:
        return "It is larger than " + std::to_string(filereplace::kLargestRewrite >> 20) +
               " MiB, which no configuration file is, and is left as it was";
    case Refusal::Folder:
        return "It is a folder, not a file";
    case Refusal::Device:
        return "It is a device, not a regular file";
    case Refusal::NamedPipe:
        return "It is a named pipe, not a regular file";
    case Refusal::Socket:
        return "It is a socket, not a regular file";
    case Refusal::SpecialFile:
    case Refusal::ForeignLink: // worded with the link, in ForeignLinkText
        break;
    }
    return "It is a special file, not a regular file";
}

std::string ReasonText(const std::error_code& reason) {
    if (reason.category() == filereplace::KernelFileSystemCategory())
        return "It is in a kernel interface file system (" + reason.message() +
               "), not a regular file system";
    if (reason.category() == filereplace::RefusalCategory())
        return RefusalText(static_cast<filereplace::Refusal>(reason.value()));
    // The module's own portable reasons (a wait that was ended) are C library codes, not the
    // system's: on Windows a system error code of the same number means something else.
    if (reason.category() == std::generic_category())
        return TrimSystemText(reason.message());
    return SystemErrorText(reason.value());
}

std::filesystem::path NativePath(const std::string& path) {
#ifdef _WIN32
    // Made absolute by Windows as it reads it, so that a path in the device namespaces reaches
    // the save as it stands; in the \\?\ form, "/" is a character of a name.
    if (StartsWith(path, "\\\\?\\"))
        return WideFromUtf8(path);
    return WideFromUtf8(WithBackslashes(path));
#else
    // Not made absolute here, which would clean "link/.." as text; the file system resolves it.
    return path;
#endif
}

// Another user's link that the save would not follow, named with its owner.
std::string ForeignLinkText(const filereplace::Failure& failure) {
#ifdef _WIN32
    const std::string link = Utf8FromWide(failure.link.native());
    const std::string what = "a link that " + failure.linkOwnerName;
#else
    const std::string& link = failure.link.native();
    std::string what = "a symbolic link that user " + std::to_string(failure.linkOwner);
    if (const struct passwd* account = ::getpwuid(static_cast<uid_t>(failure.linkOwner)))
        what = "a symbolic link that " + std::string(account->pw_name) + " (user " +
               std::to_string(failure.linkOwner) + ")";
#endif
    return "It goes through \"" + ShownPath(link) + "\", " + what +
           " owns; only your own links and the administrator's are followed";
}

// Why a failure happened, as the sentence after "Cannot create file ..." or "Cannot read ...".
std::string FailureReason(const filereplace::Failure& failure) {
    if (failure.reason == filereplace::Refusal::ForeignLink)
        return ForeignLinkText(failure);
    return ReasonText(failure.reason);
}

// The failure of a save as the user's message: "Stream write error" once writing had begun,
// saying so when the file was left holding no settings.
void ThrowIfFailed(const std::string& path, const std::optional<filereplace::Failure>& failure) {
    if (!failure)
        return;
    if (failure->stage == filereplace::Failure::Stage::Writing)
        throw SaveError("Stream write error");
    if (failure->stage == filereplace::Failure::Stage::Unrestored)
        throw SaveError("Stream write error. The file now holds no settings: save it again");
    throw SaveError(CannotCreateMessage(path, FailureReason(*failure)));
}

} // namespace

void SaveConfigFile(const std::string& path, std::string_view bytes,
                    const filereplace::Pause& pause, const filereplace::Rights& rights) {
    ThrowIfFailed(path, filereplace::Replace(NativePath(path), bytes, kInertStart, pause, rights));
}

namespace {

// Whether the file at `path` holds `bytes` and the rights asked for already.
bool AlreadyMatches(const std::string& path, std::string_view bytes,
                    const filereplace::Rights& rights) {
    std::string current;
    // One byte more than the new text shows a longer file.
    if (filereplace::ReadStart(NativePath(path), bytes.size() + 1, current) || current != bytes)
        return false;
#ifdef _WIN32
    return !rights.group && !rights.mode;
#else
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    return (!rights.group || status.st_gid == *rights.group) &&
           (!rights.mode || (status.st_mode & 07777) == *rights.mode);
#endif
}

} // namespace

Saved SaveChangedConfigFile(const std::string& path, std::string_view bytes,
                            const filereplace::Pause& pause, const filereplace::Rights& rights) {
    if (AlreadyMatches(path, bytes, rights))
        return Saved::AlreadyMatched;
    SaveConfigFile(path, bytes, pause, rights);
    return Saved::Written;
}

NewFile CreateConfigFile(const std::string& path, std::string_view bytes,
                         const filereplace::Rights& rights) {
    const std::optional<filereplace::Failure> failure =
        filereplace::CreateNew(NativePath(path), bytes, rights);
    if (failure && failure->reason == std::errc::file_exists)
        return NewFile::NameTaken;
    ThrowIfFailed(path, failure);
    return NewFile::Created;
}

ConfigValues ReadConfigFile(const std::string& path) {
    std::string text;
    // One byte more than a config file may hold shows a larger one.
    if (const std::optional<filereplace::Failure> failure =
            filereplace::ReadStart(NativePath(path), kLargestConfigFile + 1, text))
        throw ConfigFormatError("Cannot read \"" + ShownPath(path) + "\". " +
                                FailureReason(*failure));
    return ReadConfigText(text, ShownPath(path));
}

} // namespace orvane
