// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "filereplace/windows/OwnerRules.h"

namespace orvane::filereplace::windows {
namespace {

// NT SERVICE\TrustedInstaller, which owns the system's own files:
// S-1-5-80-956008885-3425073086-2522786425-1413765016-3366054584.
struct TrustedInstallerSid {
    // The fields follow the layout of a SID: two bytes, a six-byte authority, then the parts at
    // offset 8 without padding. That lets the struct's address be passed as a PSID.
    BYTE revision = SID_REVISION;
    BYTE count = 6;
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    DWORD parts[6] = {80, 956008885, 3425073086, 2522786425, 1413765016, 3366054584};
};

bool IsTrustedInstaller(PSID sid) {
    static TrustedInstallerSid trustedInstaller;
    return ::EqualSid(sid, &trustedInstaller);
}

// The placeholders that stand for a file's owner, never a user of their own.
bool IsOwnerPlaceholder(PSID sid) {
    return ::IsWellKnownSid(sid, WinCreatorOwnerSid) ||
           ::IsWellKnownSid(sid, WinCreatorOwnerRightsSid);
}

} // namespace

OwnerKind KindOfOwner(PSID owner, PSID user) {
    // Comes before any comparison, as EqualSid needs valid SIDs. An unreadable owner thus gets the
    // least trusted kind.
    if (owner == nullptr || !::IsValidSid(owner))
        return OwnerKind::Other;
    if (user != nullptr && ::IsValidSid(user) && ::EqualSid(owner, user))
        return OwnerKind::ThisUser;
    if (::IsWellKnownSid(owner, WinBuiltinAdministratorsSid) ||
        ::IsWellKnownSid(owner, WinLocalSystemSid) || IsTrustedInstaller(owner))
        return OwnerKind::Administrator;
    return OwnerKind::Other;
}

LinkStep DecideLink(OwnerKind owner, DWORD tag) {
    // The tag is tested before the owner, so a reparse point that is not a surrogate is never
    // refused, whoever owns it.
    if (!IsReparseTagNameSurrogate(tag))
        return LinkStep::NotALink;
    return owner == OwnerKind::Other ? LinkStep::Refuse : LinkStep::Follow;
}

// Looks for one allowing ACE that names someone else. Deny ACEs are skipped and take nothing away,
// so an allowing ACE counts even behind a deny for the same account.
bool OthersMayAddFiles(const ACL* dacl, PSID user) {
    if (dacl == nullptr)
        return true; // no DACL grants everyone everything
    // The generic rights are included because an ACE may hold them unmapped, and either would
    // allow adding a file.
    constexpr ACCESS_MASK kAddFile = FILE_ADD_FILE | GENERIC_WRITE | GENERIC_ALL;
    const auto acl = const_cast<PACL>(dacl); // GetAce takes a writable ACL and only reads it
    for (DWORD index = 0; index < dacl->AceCount; ++index) {
        void* entry = nullptr;
        if (!::GetAce(acl, index, &entry))
            continue;
        const auto header = static_cast<const ACE_HEADER*>(entry);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE))
            continue;
        const auto allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        // The SID lies inside the ACE from SidStart on, so it is valid only as long as `dacl` is.
        const PSID sid = &allowed->SidStart;
        if ((allowed->Mask & kAddFile) && !IsOwnerPlaceholder(sid) &&
            KindOfOwner(sid, user) == OwnerKind::Other)
            return true;
    }
    return false;
}

// False only when all three conditions meet: others may add files, the owner is Other, and that
// owner does not own the folder.
bool MayUseFile(OwnerKind owner, bool ownerOwnsFolder, bool othersMayAddFiles) {
    return !othersMayAddFiles || owner != OwnerKind::Other || ownerOwnsFolder;
}

} // namespace orvane::filereplace::windows
