// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

namespace orvane {

// Hands the command line to the window program, which lies beside this one: on POSIX it takes
// this process's place (same process, same arguments, the program name as the user gave it);
// on Windows it runs while this console program waits, and its exit status is returned. When
// it is not there, says which package brings it and returns 1.
int StartWindow(int argc, char* argv[]);

} // namespace orvane
