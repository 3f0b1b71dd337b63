// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QString>

#include <optional>
#include <string>

// Standard input as the --write command reads it. Errors are thrown as std::runtime_error with
// a message for the user.

// Whether standard input is a terminal (a console on Windows) that a person types into.
bool StandardInputIsTerminal();

// The next byte of standard input; std::nullopt at its end. One byte at a time, so that nothing
// after the last line needed is taken from a pipe that others read on.
std::optional<char> ReadInputByte();

// The next line of standard input as bytes, without its "\n" or "\r\n"; std::nullopt at the end
// of input.
std::optional<std::string> ReadInputLine();

// Shows `prompt` on standard error and reads one line from the terminal without echoing it,
// then ends the line that the user could not see. The terminal is put back as it was, also when
// a signal ends the tool at the prompt.
QString ReadHiddenLine(const QString& prompt);
