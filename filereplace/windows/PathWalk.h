// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <string>
#include <system_error>

namespace orvane::filereplace::windows {

// A link that the walk would not follow: as the path reached it, and its owner's name in UTF-8.
struct RefusedLink {
    std::wstring link;
    std::string ownerName;
};

// Whether a link at the last name is followed (Replace) or is the name itself (CreateNew).
enum class LastName { Follow, Keep };

// Walks `extended` (\\?\ form) one name at a time, the last name and every folder, and puts each
// symbolic link, junction or mount point that belongs to this user or to the administrators in
// place of its name, so that `resolved` holds the path with no link left on it. A link of anyone
// else is refused with Refusal::ForeignLink, named in `refused`. A name that cannot be looked at
// (one that does not exist yet) ends the walk there: what is left of the path is taken as it is.
// Names that are not reparse points cost one GetFileAttributesW each.
[[nodiscard]] std::error_code WalkPath(const std::wstring& extended, LastName lastName,
                                       std::wstring& resolved, RefusedLink& refused);

} // namespace orvane::filereplace::windows
