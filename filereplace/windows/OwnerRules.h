// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <windows.h>

namespace orvane::filereplace::windows {

// Who owns a link or a file on the path, as far as a save trusts them.
enum class OwnerKind {
    ThisUser,      // the user of this process's token
    Administrator, // BUILTIN\Administrators, LocalSystem or TrustedInstaller
    Other,         // anyone else, and an owner that cannot be read
};

// The kind of `owner` (null when it could not be read) for a save run by `user`.
OwnerKind KindOfOwner(PSID owner, PSID user);

// What the walk of a path does with a name that is a reparse point of `tag`.
enum class LinkStep {
    NotALink, // not a name surrogate (a cloud or deduplicated file): the name itself is used
    Follow,
    Refuse, // Refusal::ForeignLink
};

// Symbolic links, junctions and mount points decide where a save goes: only this user's own and
// the administrators' are followed. Anyone else who may write a folder on the way could otherwise
// send the passwords, or an administrator's save, to a file of their choosing.
LinkStep DecideLink(OwnerKind owner, DWORD tag);

// Whether `dacl` (null: no DACL) of a folder lets anyone but `user` and the administrators add a
// file to it, as Everyone or Users may in a shared folder. ACEs for the folder's future children
// alone say nothing of the folder.
bool OthersMayAddFiles(const ACL* dacl, PSID user);

// Whether an existing file may be written: in a folder where others may add files, a file that
// another user planted keeps its owner, and with it the passwords, unless that user owns the
// folder too; the rule that Linux keeps for sticky, world-writable folders.
bool MayUseFile(OwnerKind owner, bool ownerOwnsFolder, bool othersMayAddFiles);

} // namespace orvane::filereplace::windows
