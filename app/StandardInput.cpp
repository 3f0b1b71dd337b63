// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/StandardInput.h"

std::optional<std::string> ReadInputLine() {
    std::string line;
    for (std::optional<char> byte; (byte = ReadInputByte()) != std::nullopt;) {
        if (*byte == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return line;
        }
        line += *byte;
    }
    return line.empty() ? std::nullopt : std::optional(line); // a last line without "\n"
}
