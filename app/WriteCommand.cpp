// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/WriteCommand.h"

#include "app/ConsoleText.h"
#include "app/HeldSignals.h"
#include "app/ProgramName.h"
#include "app/StandardInput.h"
#include "app/UsageError.h"
#include "config/ConfigReader.h"
#include "config/ConfigText.h"
#include "config/SaveConfigFile.h"
#include "config/TextEncoding.h"
#include "filereplace/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include "config/WideText.h"

#include <windows.h>
#else
#include <grp.h>
#include <sys/stat.h>
#endif

namespace orvane {

namespace {

// Anything at the name counts, a dangling link or a device too: only --force writes there.
bool SomethingIsThere(const std::string& path) {
#ifdef _WIN32
    return ::GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
#endif
}

int Refuse(const std::string& message) {
    PrintText(stderr, std::string(kProgramName) + ": " + WithFinalPeriod(message) + "\n");
    return 1;
}

int RefuseTakenName(const std::string& path) {
    return Refuse(CannotCreateMessage(path, "A file is already there; --force replaces it"));
}

#ifndef _WIN32
// A group number as written: decimal digits alone, as a name never is.
std::optional<unsigned> GroupNumber(const std::string& text) {
    unsigned number = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return number;
}
#endif

// The group that --group names, checked before any password is asked for: it must exist, and
// a user other than the administrator may give a file only a group they are in.
unsigned CheckGroup(const std::string& name) {
#ifdef _WIN32
    throw UsageError("--group " + name + ": Windows files have no such group.");
#else
    const struct group* entry = ::getgrnam(name.c_str());
    const std::optional<unsigned> number = GroupNumber(name);
    if (entry == nullptr && !number)
        throw UsageError("--group " + name + ": there is no such group.");
    const unsigned id = entry != nullptr ? entry->gr_gid : *number;
    if (!filereplace::MayGiveGroup(id))
        throw std::runtime_error("--group " + name +
                                 ": you are not in that group, so you cannot give it a file");
    return id;
#endif
}

// Standard input's bytes, less a UTF-8 byte-order mark at its very start (Windows PowerShell's
// Set-Content -Encoding utf8 writes one), which says that all of it is UTF-8.
class PasswordInput {
public:
    PasswordInput() {
        // Only as far as the bytes match the mark: nothing after the third line is taken.
        for (const char mark : kUtf8Mark) {
            const std::optional<char> byte = ReadInputByte();
            if (!byte)
                break;
            ahead_ += *byte;
            if (*byte != mark)
                break;
        }
        utf8_ = ahead_ == kUtf8Mark;
        if (utf8_)
            ahead_.clear();
    }
    std::optional<char> Next() {
        if (ahead_.empty())
            return ReadInputByte();
        const char byte = ahead_.front();
        ahead_.erase(0, 1);
        return byte;
    }
    // The line as UTF-8 text.
    std::string Decode(const std::string& line) const {
        if (utf8_)
            return IsUtf8(line) ? line : line + std::string(kUnreadableMark);
#ifdef _WIN32
        // Without the mark, a line that is valid UTF-8 is taken as UTF-8 too (PowerShell 7
        // pipes it so), which text in an ANSI code page hardly ever is; any other in the code
        // page.
        if (IsUtf8(line))
            return line;
#endif
        return DecodeSystemText(line);
    }

private:
    static constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    std::string ahead_;
    bool utf8_ = false;
};

// A NUL byte is in no password: such input is UTF-16, as Windows PowerShell writes with ">".
[[noreturn]] void RefuseWideInput() {
    throw std::runtime_error(
        "Standard input holds NUL bytes, as UTF-16 text does: the passwords must be in the "
        "system's code page or in UTF-8"
#ifdef _WIN32
        "; from PowerShell, write the file with Set-Content -Encoding utf8"
#endif
    );
}

// Fills in the secrets that `wanted` names, in field order: from prompts without echo when standard
// input is a terminal, otherwise from the first lines of standard input, one each, without its "\n"
// or "\r\n" and otherwise exactly as given; an empty line is an empty password. Standard input is
// not touched when none is wanted.
void ReadPasswords(FieldMap<std::string>& texts, const FieldMap<bool>& wanted) {
    if (std::none_of(kAllFields.begin(), kAllFields.end(),
                     [&wanted](Field field) { return IsSecret(field) && wanted[field]; }))
        return;
    const bool terminal = StandardInputIsTerminal();
    std::optional<PasswordInput> input;
    if (!terminal)
        input.emplace();
    for (const Field field : kAllFields) {
        if (!IsSecret(field) || !wanted[field])
            continue;
        if (terminal) {
            texts[field] = ReadHiddenLine(std::string(Caption(field)) + ": ");
        } else {
            const std::optional<std::string> line = ReadLine([&input] { return input->Next(); });
            if (line && line->find('\0') != std::string::npos)
                RefuseWideInput();
            // A forgotten pipe or an empty secrets file must not make a site without passwords.
            if (!line)
                throw std::runtime_error("Standard input ended before the \"" +
                                         std::string(Caption(field)) + "\" line");
            texts[field] = input->Decode(*line);
        }
    }
}

// The text on standard output, byte for byte (the CR LF line ends are the file's own).
void WriteToStandardOutput(const std::string& text) {
    if (WriteBytes(stdout, text))
        return;
    // A closed standard output was given a stand-in at start-up that cannot be written (see
    // KeepStandardStreamsOpen).
    if (errno == EBADF)
        throw std::runtime_error("Cannot write standard output: it is closed");
    throw std::runtime_error(std::string("Cannot write standard output: ") + std::strerror(errno));
}

// What a save did.
enum class Outcome { Written, AlreadyMatched, NameTaken };

// Saves as the window does, except that a file that already holds the text and the rights asked
// for is left as it is; a signal that would end the tool meanwhile waits until the file is whole
// (or ends a wait for another program, having changed nothing), then ends it.
Outcome Save(const std::string& path, const std::string& text, bool replace,
             const filereplace::Rights& rights) {
    HeldSignals held;
    if (!replace)
        return CreateConfigFile(path, text, rights) == NewFile::Created ? Outcome::Written
                                                                        : Outcome::NameTaken;
    const Saved saved = SaveChangedConfigFile(
        path, text, [&held](std::chrono::milliseconds step) { return held.Wait(step); }, rights);
    return saved == Saved::Written ? Outcome::Written : Outcome::AlreadyMatched;
}

// The values to write: with --update those of the file there, changed where the command line
// says, otherwise the command line's own; passwords as standard input gives them.
FieldMap<std::string> ValuesToWrite(const WriteRequest& request) {
    FieldMap<std::string> texts = request.values;
    FieldMap<bool> wanted;
    wanted.Fill(true);
    if (request.update) {
        const ConfigValues stored = ReadConfigFile(request.path);
        for (Field field : kAllFields)
            texts[field] =
                request.given[field] ? request.values[field] : DecodeSystemText(stored[field]);
        wanted = request.newPasswords;
    }
    ReadPasswords(texts, wanted);
    return texts;
}

#ifdef _WIN32
// Why Windows would save at `path` something else than a file of that name, if it would: it
// drops dots and spaces at the end of a name, and a colon after the drive names a stream. A
// \\?\ path is taken as it stands, so only its stream names count.
std::optional<std::string> NameWindowsWouldChange(std::string_view rest) {
    const bool literal = rest.substr(0, 4) == "\\\\?\\";
    if (literal || rest.substr(0, 4) == "\\\\.\\")
        rest.remove_prefix(4);
    if (rest.size() >= 2 && rest[1] == ':' &&
        ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z')))
        rest.remove_prefix(2);
    if (rest.find(':') != std::string_view::npos)
        return "A colon there names a stream of a file, not a file";
    const std::size_t slash = rest.find_last_of("\\/");
    const std::string_view name = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
    const bool dotsOnly = name == "." || name == "..";
    if (!literal && !dotsOnly && !name.empty() && (name.back() == '.' || name.back() == ' '))
        return "Windows drops the dots and spaces at the end of a file name, so the file would "
               "get another name";
    return std::nullopt;
}
#endif

// Writes as RunWriteCommand says; throws what refuses it.
int Write(const WriteRequest& request) {
    const std::string& path = request.path;
    filereplace::Rights rights;
    if (request.group)
        rights.group = CheckGroup(*request.group);
#ifdef _WIN32
    if (request.mode) {
        char octal[8];
        std::snprintf(octal, sizeof octal, "%03o", *request.mode);
        throw UsageError("--mode " + std::string(octal) +
                         ": Windows files take their rights from their folder, not from a mode.");
    }
    if (const std::optional<std::string> reason = NameWindowsWouldChange(path))
        return Refuse(CannotCreateMessage(path, *reason));
#endif
    rights.mode = request.mode;
    // Told before any password is asked for; the save itself checks again.
    const bool replace = request.force || request.update;
    const bool replacing = !request.ToStandardOutput() && SomethingIsThere(path);
    if (replacing && !replace)
        return RefuseTakenName(path);
    // As the window's Save: the values in the system's encoding, one refused naming its field,
    // then the same text and the same saving.
    const std::string text = BuildConfigText(EncodeConfigValues(ValuesToWrite(request)));
    if (request.ToStandardOutput()) {
        WriteToStandardOutput(text);
        if (request.verbose)
            PrintText(stderr,
                      "Wrote " + std::to_string(text.size()) + " bytes to standard output.\n");
        return 0;
    }
    const Outcome outcome = Save(path, text, replace, rights);
    if (outcome == Outcome::NameTaken)
        return RefuseTakenName(path); // it appeared while the passwords were typed
    if (request.verbose) {
        const std::string size = std::to_string(text.size()) + " bytes";
        PrintUtf8Text(stdout, outcome == Outcome::AlreadyMatched
                                  ? "Unchanged \"" + ShownPath(path) + "\" (" + size +
                                        ", already as asked).\n"
                                  : std::string(replacing ? "Replaced" : "Created") + " \"" +
                                        ShownPath(path) + "\" (" + size + ").\n");
    }
    return 0;
}

} // namespace

int RunWriteCommand(const WriteRequest& request) {
    try {
        return Write(request);
    } catch (const UsageError&) {
        throw; // the command line's to answer, with the usage line
    } catch (const std::exception& error) {
        return Refuse(error.what());
    }
}

} // namespace orvane
