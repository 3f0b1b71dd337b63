// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "app/ArgumentParser.h"
#include "config/ConfigFields.h"

#include <optional>
#include <string>
#include <vector>

namespace orvane {

// What --write is asked to do, read once from the command line. Texts are UTF-8; the path is as
// the system names files (native bytes on POSIX).
struct WriteRequest {
    std::string path; // as given; "-" is standard output
    bool force = false;
    bool verbose = false;
    std::optional<std::string> group; // --group, as given (a name or a number)
    std::optional<unsigned> mode;     // --mode, the permission bits
    FieldMap<std::string> values;     // the values that are not secrets; secrets empty
    FieldMap<bool> given;             // which of them the command line gave
    bool update = false;              // --update: the other values from the file there
    FieldMap<bool> newPasswords;      // --new-password: the passwords to read with --update

    bool ToStandardOutput() const { return path == "-"; }
};

// The options of the --write command: the file, the values that are not secrets,
// --force, --group, --mode, --update, --new-password and --verbose.
std::vector<OptionSpec> WriteOptions();

// The passwords are never taken from the command line, where every user of the computer can
// read them in the process list. An argument that names a password option, with or without a
// value, is refused with a UsageError that says how to give passwords instead (it never repeats
// the value).
void RefusePasswordOptions(const std::vector<std::string>& arguments);

// Whether --write was given.
bool WriteRequested(const ArgumentParser& parser);

// The first option given that only --write takes, to refuse it without --write.
std::optional<std::string> OptionNeedingWrite(const ArgumentParser& parser);

// With --write: the request. A UsageError refuses an option that would leave the file unwritten,
// a malformed mode or an option that does not go with standard output.
WriteRequest ReadWriteRequest(const ArgumentParser& parser);

} // namespace orvane
