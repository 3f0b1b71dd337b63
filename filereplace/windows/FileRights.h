// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <string>
#include <system_error>
#include <vector>
#include <windows.h>

namespace orvane::filereplace::windows {

// A security descriptor for a file made with it: a protected DACL that grants the user of this
// process's token every right and no one else any, and nothing inherited from the folder. A file
// made with it holds the new bytes before it has the rights that its name calls for.
class OwnerOnly {
public:
    OwnerOnly() = default;
    OwnerOnly(const OwnerOnly&) = delete; // the descriptor points into this object
    OwnerOnly& operator=(const OwnerOnly&) = delete;

    [[nodiscard]] std::error_code Build();
    // For CreateFileW, once built.
    SECURITY_ATTRIBUTES* Attributes() { return &attributes_; }

private:
    std::vector<BYTE> user_; // TOKEN_USER, which holds the SID
    std::vector<BYTE> acl_;
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
};

// Gives the file at `path` the DACL that a file made there by CreateFileW without a descriptor
// gets: the ACEs that its folder passes on to files, or where it passes on none, the default DACL
// of this process's token.
[[nodiscard]] std::error_code TakeFolderRights(const std::wstring& path);

// The DACL of the file at `path` as a self-relative security descriptor; empty when it cannot
// be read.
std::vector<BYTE> DaclAt(const std::wstring& path);

// Gives the file at `path` the DACL of `descriptor` (from DaclAt) unless it has it already. Best
// effort: nothing is done for an empty descriptor or a file whose DACL may not be changed.
void KeepDacl(const std::wstring& path, const std::vector<BYTE>& descriptor);

} // namespace orvane::filereplace::windows
