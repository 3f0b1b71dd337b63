// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "config/ConfigFields.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace orvane {

// What --write is asked to do, read once from the command line.
struct WriteRequest {
    QString path; // as given; "-" is standard output
    bool force = false;
    bool verbose = false;
    std::optional<QString> group; // --group, as given (a name or a number)
    std::optional<unsigned> mode; // --mode, the permission bits
    FieldMap<QString> values;     // the five values that are not passwords; passwords empty

    bool ToStandardOutput() const { return path == QLatin1String("-"); }
};

// The options of the --write command: the file, the five values that are not passwords,
// --force, --group, --mode and --verbose.
void AddWriteOptions(QCommandLineParser& parser);

// The passwords are never taken from the command line, where every user of the computer can
// read them in the process list. When an argument names a password option, with or without a
// value, the message that says how to give passwords instead (it never repeats the value).
std::optional<QString> PasswordOptionRefusal(const QStringList& arguments);

// Whether --write was given.
bool WriteRequested(const QCommandLineParser& parser);

// Without --write: the first option given that only --write takes, to refuse it.
std::optional<QString> OptionNeedingWrite(const QCommandLineParser& parser);

// With --write: the request, or the usage error that refuses it (an option that would leave the
// file unwritten, a malformed mode, an option that does not go with standard output).
std::variant<WriteRequest, QString> ReadWriteRequest(const QCommandLineParser& parser);

} // namespace orvane
