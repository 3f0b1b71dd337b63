// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/StandardInput.h"

#include <stdexcept>

namespace orvane {

std::optional<std::string> ReadInputLine() {
    return ReadLine(ReadInputByte);
}

std::optional<std::string> ReadLine(const std::function<std::optional<char>()>& nextByte) {
    std::string line;
    for (std::optional<char> byte; (byte = nextByte()) != std::nullopt;) {
        if (*byte == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return line;
        }
        line += *byte;
        // One more byte is let in for the "\r" of a "\r\n".
        if (line.size() > kLongestInputLine &&
            (line.size() > kLongestInputLine + 1 || line.back() != '\r'))
            throw std::runtime_error("Cannot read standard input: a line is longer than " +
                                     std::to_string(kLongestInputLine) + " bytes");
    }
    return line.empty() ? std::nullopt : std::optional(line); // a last line without "\n"
}

} // namespace orvane
