#pragma once

#include <QString>

#include <stdexcept>
#include <string_view>

namespace orvane {

// Saving failed. The message for the user is carried as UTF-8 in what(); message() gives it
// back as text.
class SaveError : public std::runtime_error {
public:
    explicit SaveError(const QString& message);
    QString message() const;
};

// Replaces (or creates) the file at `path` with `bytes` so that a failed save never leaves a
// half-written or lost file behind. Throws SaveError with CannotCreateMessage() when the file
// cannot be made or taken before a byte is written, and with StreamWriteErrorMessage() once
// writing has begun. The platform's own file (FileReplacePosix.cpp, FileReplaceWindows.cpp)
// implements it.
void WriteConfigFile(const QString& path, std::string_view bytes);

// "Cannot create file "<path made absolute, native separators>". <reason>"
QString CannotCreateMessage(const QString& path, const QString& reason);

// "Stream write error"
QString StreamWriteErrorMessage();

// An operating system's error text without the trailing spaces, control characters and periods
// that some systems end it with ("Access is denied.\r\n" -> "Access is denied").
QString TrimSystemText(QString text);

} // namespace orvane
