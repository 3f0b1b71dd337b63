// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <optional>
#include <string_view>

namespace orvane {

// The permission bits that `text` asks for, as install -m reads a mode: octal digits (leading
// zeros allowed, 07777 at most), or chmod's symbolic clauses applied to a file that has none
// ("u=rw,g=r", "a=r", "ug=rw,o=", "u=rwx,g=u"). std::nullopt when it is neither.
std::optional<unsigned> ParseMode(std::string_view text);

} // namespace orvane
