// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "filereplace/posix/UniqueFd.h"

#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <system_error>

namespace orvane::filereplace::posix {

// A new file in a folder that takes a final name only once it is complete. Where the file system
// can, it has no name at all until then (O_TMPFILE), so that nothing is left behind if the
// process dies; elsewhere it has a short hidden name of its own (".ov-", eight letters or
// digits, ".tmp"), independent of the final name so that it fits beside a name of the file
// system's full length, and is readable and writable by its owner alone until the moment before
// it takes the final name: what a killed save leaves there tells nobody else anything. Unless it
// took its final name, the file is removed when this object goes.
class TemporaryFile {
public:
    explicit TemporaryFile(int folder) : folder_(folder) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() { Discard(); }

    // Makes the file, to be given `mode` once complete: an unnamed file has it at once as the
    // system gives it to a new file (less the umask, or as the folder's default ACL has it); a
    // named one is owner-only meanwhile.
    [[nodiscard]] std::error_code Open(mode_t mode);
    int Fd() const { return fd_.Get(); }
    // The mode that a new file of Open's `mode` gets here, for the complete file.
    mode_t CreatedMode() const { return createdMode_; }

    // Gives the complete file the missing `name`, never replacing a name that appeared
    // meanwhile: an unnamed file is linked there; a named one is renamed without replacing, or
    // linked and its own name removed.
    [[nodiscard]] std::error_code LinkAs(const std::string& name);

    // Puts the complete file in place of the existing `name` in one rename; an unnamed file is
    // given a temporary name for it first.
    [[nodiscard]] std::error_code RenameOver(const std::string& name);

private:
    std::error_code LinkUnnamed(const std::string& name);
    std::error_code GiveName();
    void Discard();

    int folder_; // not owned
    UniqueFd fd_;
    std::string name_; // empty while the file has no name of its own
    mode_t createdMode_ = 0;
};

} // namespace orvane::filereplace::posix
