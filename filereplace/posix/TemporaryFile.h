// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include "filereplace/posix/UniqueFd.h"

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <system_error>

namespace orvane::filereplace::posix {

// A new file in a folder that takes a final name only once it is complete. Where the file system
// can, it has no name at all until then (O_TMPFILE), so that nothing is left behind if the
// process dies; elsewhere it has a short hidden name of its own (see IsTemporaryName),
// independent of the final name so that it fits beside a name of the file system's full length.
// Either way it is held locked, then marked (IsMarked) once locked, so that the next save can
// tell a killed save's leftover from a running save's file and from a user's own file that
// happens to have such a name. Unless it took its final name, the file is removed when this
// object goes.
class TemporaryFile {
public:
    explicit TemporaryFile(int folder) : folder_(folder) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() { Discard(); }

    // Makes the file, with `mode` less the umask.
    [[nodiscard]] std::error_code Open(mode_t mode);
    int Fd() const { return fd_.Get(); }

    // Gives the complete file the missing `name`, never replacing a name that appeared
    // meanwhile: an unnamed file is linked there; a named one is renamed without replacing, or
    // linked and its own name removed.
    [[nodiscard]] std::error_code LinkAs(const std::string& name);

    // Puts the complete file in place of the existing `name` in one rename; an unnamed file is
    // given a temporary name for it first.
    [[nodiscard]] std::error_code RenameOver(const std::string& name);

    // Whether `name` has the pattern of the names given to temporaries (".ov-", eight letters or
    // digits, ".tmp").
    static bool IsTemporaryName(std::string_view name);
    // Whether a file carries the mark of a temporary: an access time that nothing else gives a
    // file (the first second of 1970 and a fixed fraction of it). Nothing reads a temporary, so
    // its access time stays; a file that another program read loses the mark and is left alone.
    static bool IsMarked(const struct stat& status);

private:
    std::error_code LockAndMark();
    void Unmark();
    std::error_code LinkUnnamed(const std::string& name);
    std::error_code GiveName();
    void Discard();

    int folder_; // not owned
    UniqueFd fd_;
    std::string name_; // empty while the file has no name of its own
};

} // namespace orvane::filereplace::posix
