// Replacing a file on Linux and other POSIX systems.
//
// The path is first walked one name at a time, as the kernel would walk it for this user (links
// under its protected-symlinks rule), and a name that holds anything but a regular file is refused
// untouched. Then one of three ways is taken:
//
// 1. Create new, when nothing has the name yet. The text is written and synced in a temporary
//    file in the folder, unnamed where the file system allows it, which then takes the name.
// 2. Rename over, carrying the identity, when the name holds a file that a new file can stand in
//    for: one name only, an owner and group this process may give, not mounted over its name, in a
//    folder that lets a name go again and takes a new file. The temporary file gets the old one's
//    owner, group, attributes, ACLs and mode, is written and synced, and is renamed over it: after
//    a failure or a power loss the name holds the old text or the new, never a mix.
// 3. Rewrite in place, for every other writable regular file: more hard links, an owner that
//    cannot be given, a file mounted over its name, a read-only or append-only folder. The file
//    keeps its inode and so every name and property; space is reserved before the first byte
//    changes, and the old bytes are put back if writing fails.
#include "filereplace/ReplaceFile.h"
#include "filereplace/posix/ReplaceAtomically.h"
#include "filereplace/posix/RewriteInPlace.h"
#include "filereplace/posix/Target.h"
#include "filereplace/posix/TemporaryFile.h"

namespace orvane::filereplace {

std::optional<Failure> ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
    using namespace posix;
    // Not cleaned as text: "link/.." is the link's target's parent, as the kernel resolves it.
    std::filesystem::path absolute = path;
    if (path.is_relative()) {
        std::error_code error;
        absolute = std::filesystem::current_path(error) / path;
        if (error)
            return Failure::Before(error);
    }

    Target target;
    if (const std::error_code error = ResolveTarget(absolute.native(), target))
        return Failure::Before(error);
    if (!target.exists)
        return CreateAtomically(target, bytes);
    if (const std::error_code error = RequireRegularFile(target.status))
        return Failure::Before(error);
    if (const std::error_code error = RequireWritable(target))
        return Failure::Before(error);
    if (CanReplaceAtomically(target)) {
        TemporaryFile temporary(target.folder.get());
        if (const std::error_code error = temporary.Open(0600); !error)
            return ReplaceAtomically(target, temporary, bytes);
        // The folder takes no new file (read-only, no inodes left): the file itself still can.
    }
    return RewriteInPlace(target, bytes);
}

} // namespace orvane::filereplace
