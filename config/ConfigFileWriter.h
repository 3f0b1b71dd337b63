#pragma once

#include <QString>

#include <stdexcept>
#include <string>
#include <string_view>

namespace orvane {

// Saving failed; what() is the message for the user.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces (or creates) the file at `path` with `bytes`, atomically where the folder allows it:
// the text goes to a temporary file beside the target, is flushed and synced, then renamed
// over it, so a failed save leaves the previous file as it was. An existing file keeps its
// permissions, and a symbolic link is written through to its target. Where the folder forbids
// new files but the existing file may be written, it is rewritten in place.
// Throws SaveError with "Cannot create file ..." or "Stream write error".
void WriteConfigFile(const QString& path, std::string_view bytes);

// The operating system's text for an error code, without trailing spaces, control characters
// or periods.
std::string SystemErrorText(int errorCode);

} // namespace orvane
