#pragma once

#include "config/posix/SaveTarget.h"

#include <string_view>

namespace orvane::posix {

// Rewrites the existing regular file where it is, for when a replacement could not be the same
// file (more hard links, an owner this process cannot give, a file mounted over its name, a
// folder that takes no new names). The space is reserved before a byte changes, so that a full
// disk is found first; the old bytes are kept and put back if writing fails; the file is
// never removed. Throws SaveFailure.
void RewriteInPlace(const SaveTarget& target, std::string_view bytes);

} // namespace orvane::posix
