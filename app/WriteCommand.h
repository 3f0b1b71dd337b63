// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "app/WriteOptions.h"

namespace orvane {

// orvane-config --write PATH: writes the configuration file without a window or a display,
// byte for byte as the window's Save writes it for the same values, through the same saving, or
// to standard output for "-". An existing file is replaced only with --force. Returns the exit
// status: 0 when the file was written (one line on standard output with --verbose, on standard
// error for "-"), 1 when it was not, with the same message as the window's error box on standard
// error. An option that cannot work here (a --group that names no group) throws a UsageError.
int RunWriteCommand(const WriteRequest& request);

} // namespace orvane
