// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <stdexcept>

namespace orvane {

// A command line that the tool refuses as it is written: the message goes to standard error with
// the usage line after it, and the exit status is 2. Anything else that keeps the file from being
// written is a std::runtime_error: its message alone, status 1.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace orvane
