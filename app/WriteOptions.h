// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "config/ConfigFields.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

// The options of the --write command: the file, the five values that are not passwords,
// --force and --verbose.
void AddWriteOptions(QCommandLineParser& parser);

// The passwords are never taken from the command line, where every user of the computer can
// read them in the process list. When an argument names a password option, with or without a
// value, the message that says how to give passwords instead (it never repeats the value).
std::optional<QString> PasswordOptionRefusal(const QStringList& arguments);

// Whether --write was given.
bool WriteRequested(const QCommandLineParser& parser);

// Without --write: the first option given that only --write takes, to refuse it.
std::optional<QString> OptionNeedingWrite(const QCommandLineParser& parser);

// The file to write, as given.
QString WritePath(const QCommandLineParser& parser);

// The five values that are not passwords: each option's value, or the window's start-up text.
// The password fields are left empty.
orvane::FieldMap<QString> ValuesFromOptions(const QCommandLineParser& parser);

bool ForceRequested(const QCommandLineParser& parser);
bool VerboseRequested(const QCommandLineParser& parser);
