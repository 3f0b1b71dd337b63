// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// Saves the bytes of one file over another with the tool's own saving code, and prints "saved"
// or the message the user would see. The fault-injection test runs it under strace; the two
// getppid() calls mark where the save begins and ends in the trace.
#include "config/SaveConfigFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: save_driver <target> <file with the new bytes>\n");
        return 2;
    }
    std::ifstream source(argv[2], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(source),
                            std::istreambuf_iterator<char>()};
    if (!source.good() && !source.eof())
        return 2;
    std::string result = "saved";
    ::getppid();
    try {
        orvane::SaveConfigFile(argv[1], bytes);
    } catch (const orvane::SaveError& error) {
        result = error.what();
    }
    ::getppid();
    std::printf("%s\n", result.c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
