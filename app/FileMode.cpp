// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/FileMode.h"

#include <string_view>

namespace orvane {
namespace {

constexpr unsigned kAllBits = 07777;

// The bits that a class letter stands for; its set-ID or sticky bit goes with it.
unsigned ClassBits(char who) {
    switch (who) {
    case 'u':
        return 04700;
    case 'g':
        return 02070;
    case 'o':
        return 01007;
    default: // 'a'
        return kAllBits;
    }
}

// How far a class's three bits lie from the others'.
unsigned ClassShift(char who) {
    return who == 'u' ? 6 : who == 'g' ? 3 : 0;
}

// The bits that a permission letter stands for, in every class; X only where some class may
// already execute (a file is no folder).
unsigned PermissionBits(char permission, unsigned mode) {
    switch (permission) {
    case 'r':
        return 0444;
    case 'w':
        return 0222;
    case 'x':
        return 0111;
    case 'X':
        return (mode & 0111) != 0 ? 0111 : 0;
    case 's':
        return 06000;
    default: // 't'
        return 01000;
    }
}

bool IsOneOf(std::string_view letters, std::string_view text, std::size_t at) {
    return at < text.size() && letters.find(text[at]) != std::string_view::npos;
}

std::optional<unsigned> ParseOctal(std::string_view text) {
    unsigned mode = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '7')
            return std::nullopt;
        mode = mode * 8 + unsigned(digit - '0');
        if (mode > kAllBits)
            return std::nullopt;
    }
    return mode;
}

// Clauses "[ugoa]*([-+=]([rwxXst]*|[ugo]))+", separated by commas, applied in turn from no bits.
std::optional<unsigned> ParseSymbolic(std::string_view text) {
    unsigned mode = 0;
    std::size_t at = 0;
    for (;;) {
        unsigned who = 0;
        for (; IsOneOf("ugoa", text, at); ++at)
            who |= ClassBits(text[at]);
        if (who == 0)
            who = kAllBits;
        if (!IsOneOf("+-=", text, at))
            return std::nullopt;
        while (IsOneOf("+-=", text, at)) {
            const char operation = text[at++];
            unsigned bits = 0;
            if (IsOneOf("ugo", text, at)) {
                // Another class's bits, copied: "g=u".
                bits = ((mode >> ClassShift(text[at])) & 07) * 0111;
                ++at;
            } else {
                for (; IsOneOf("rwxXst", text, at); ++at)
                    bits |= PermissionBits(text[at], mode);
            }
            bits &= who;
            if (operation == '+')
                mode |= bits;
            else if (operation == '-')
                mode &= ~bits;
            else
                mode = (mode & ~who) | bits;
        }
        if (at == text.size())
            return mode;
        if (text[at] != ',')
            return std::nullopt;
        ++at;
    }
}

} // namespace

std::optional<unsigned> ParseMode(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    if (text.front() >= '0' && text.front() <= '9')
        return ParseOctal(text);
    return ParseSymbolic(text);
}

} // namespace orvane
