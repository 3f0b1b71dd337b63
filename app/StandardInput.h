// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Standard input as the --write command reads it. Errors are thrown as std::runtime_error with
// a message for the user.

#ifndef _WIN32
// Gives standard input, output and error, where they were closed, a stand-in on the null device
// (one that cannot be read for standard input, nor written for standard output), so that no
// file the tool opens takes their place and the tool can still tell that they were closed.
// Called first thing, before Qt opens anything. (Windows gives a closed one no number to take.)
void KeepStandardStreamsOpen();
#endif

// Whether standard input is a terminal (a console on Windows) that a person types into.
bool StandardInputIsTerminal();

// The next byte of standard input; std::nullopt at its end. One byte at a time, so that nothing
// after the last line needed is taken from a pipe that others read on.
std::optional<char> ReadInputByte();

// The longest line that standard input may give for a value: no password comes near it.
inline constexpr std::size_t kLongestInputLine = 4096;

// The next line of standard input as bytes, without its "\n" or "\r\n"; std::nullopt at the end
// of input. A line longer than kLongestInputLine bytes is refused.
std::optional<std::string> ReadInputLine();
// The same, from the bytes that `nextByte` gives.
std::optional<std::string> ReadLine(const std::function<std::optional<char>()>& nextByte);

// Shows `prompt` on the terminal and reads one line there without echoing it, then ends the
// line that the user could not see: on POSIX the controlling terminal (standard input and error
// where there is none), on Windows the console. The terminal is put back as it was, also when
// a signal ends or stops the tool at the prompt; once it goes on, the prompt is shown again.
// The prompt and the line are UTF-8.
std::string ReadHiddenLine(std::string_view prompt);

} // namespace orvane
