// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "config/ConfigFields.h"
#include "filereplace/ReplaceFile.h"

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvane {

// Paths are given as the system names files: native bytes on POSIX, UTF-8 on Windows. Messages
// are UTF-8. A save waits for a file that another program holds through a filereplace::Pause,
// and gives the file the filereplace::Rights asked for (POSIX) as it takes its name, in place
// of a new file's defaults or of what the replaced file had.

// Saving failed; what() is the message for the user.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes `bytes` to the file at `path`, replacing it or creating it; a failed save never leaves a
// half-written or lost file behind. Throws SaveError with "Cannot create file "<path made
// absolute, native separators>". <reason>" when nothing was written, and with "Stream write
// error" once writing had begun. While another program holds the file, it waits a few seconds
// through `pause` (which may end the wait: the save then fails having written nothing).
void SaveConfigFile(const std::string& path, std::string_view bytes,
                    const filereplace::Pause& pause = {}, const filereplace::Rights& rights = {});

// What SaveChangedConfigFile did.
enum class Saved { Written, AlreadyMatched };

// Saves as SaveConfigFile does, unless the file there already holds exactly `bytes` and has the
// group and mode that `rights` asks for: then nothing is written, and the file keeps its inode,
// times and rights (as install -C does), so that a run that changes nothing reports no change.
[[nodiscard]] Saved SaveChangedConfigFile(const std::string& path, std::string_view bytes,
                                          const filereplace::Pause& pause = {},
                                          const filereplace::Rights& rights = {});

// What CreateConfigFile did: a taken name is an answer, not a failure.
enum class NewFile { Created, NameTaken };

// Writes `bytes` to a new file at `path` as SaveConfigFile creates one, but never replaces
// anything: NameTaken, with nothing written, when the name is taken (even by a link that leads
// nowhere), before or during the save. Throws SaveError as SaveConfigFile does.
[[nodiscard]] NewFile CreateConfigFile(const std::string& path, std::string_view bytes,
                                       const filereplace::Rights& rights = {});

// The eight values of the config.php at `path`, as stored (see ReadConfigText), read as a save
// would find the file: links only of this user or the administrator, a regular file only, at most
// kLargestConfigFile bytes. Throws ConfigFormatError with "Cannot read "<ShownPath>". <reason>".
ConfigValues ReadConfigFile(const std::string& path);

// The path as every message of the tool names it: made absolute as the user gave it, with the
// system's separators; ".." is left for the file system to resolve (on POSIX), so that a message
// never names a folder that was not looked at.
std::string ShownPath(const std::string& path);

// "Cannot create file "<ShownPath>". <reason>": the message of a save refused before anything
// was written.
std::string CannotCreateMessage(const std::string& path, std::string_view reason);

// The message as the user reads it, in the error box or on standard error: a period is added
// when the last character sorts above the period, so that a sentence ends with exactly one.
std::string WithFinalPeriod(std::string message);

} // namespace orvane
