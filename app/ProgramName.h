// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <string_view>

namespace orvane {

// The name that begins every line the tool prints about itself, whatever it was started as.
inline constexpr std::string_view kProgramName = "orvane-config";

} // namespace orvane
