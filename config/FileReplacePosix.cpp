// Saving on Linux, macOS and other POSIX systems.
#include "config/ConfigFileWriter.h"
#include "config/posix/FileIdentity.h"
#include "config/posix/ReplaceAtomically.h"
#include "config/posix/RewriteInPlace.h"
#include "config/posix/SaveFailure.h"
#include "config/posix/SaveTarget.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <vector>

namespace orvane {
namespace {

// Text from the C library comes in the locale's encoding, which need not be UTF-8.
QString FromLocaleText(const char* text) {
    const char* codeset = ::nl_langinfo(CODESET);
    // The common case needs no converter.
    if (std::strcmp(codeset, "UTF-8") == 0)
        return QString::fromUtf8(text);
    const iconv_t converter = ::iconv_open("UTF-8", codeset);
    // Latin-1 gives every byte a character, so this fallback cannot fail, though letters beyond
    // ASCII may show wrongly.
    if (converter == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(text);
    std::string in(text);
    // Allows four bytes of UTF-8, the longest form of a character, for each input byte: 10 bytes
    // get 44. Should it still run out, iconv reports an error and the Latin-1 fallback is used.
    std::vector<char> out(in.size() * 4 + 4);
    char* inAt = in.data();
    std::size_t inLeft = in.size();
    char* outAt = out.data();
    std::size_t outLeft = out.size();
    const std::size_t converted = ::iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
    ::iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1))
        return QString::fromLatin1(text);
    // iconv counts outLeft down as it writes, so the difference is the length produced; the buffer
    // has no terminating zero to rely on.
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size() - outLeft));
}

// strerror() speaks the user's language.
QString SystemErrorText(int code) {
    return TrimSystemText(FromLocaleText(std::strerror(code)));
}

// Chooses among three ways to save: create a new file, replace the old one, or rewrite it where it
// stands. The checks on an existing file come before both ways of changing it.
void Save(const std::string& absolutePath, std::string_view bytes) {
    using namespace posix;
    const SaveTarget target = ResolveSaveTarget(absolutePath);
    if (!target.exists) {
        CreateAtomically(target, bytes);
        return;
    }
    RequireRegularFile(target.status);
    RequireWritable(target);
    // ReplaceAtomically is tried only when the first test passes; a false result from either one
    // leads to the rewrite.
    if (!ReplacementCanKeepIdentity(target) || !ReplaceAtomically(target, bytes))
        RewriteInPlace(target, bytes);
}

} // namespace

void WriteConfigFile(const QString& path, std::string_view bytes) {
    // Not cleaned as text: "link/.." is the link's target's parent, as the kernel resolves it.
    const QString absolute =
        QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    try {
        Save(QFile::encodeName(absolute).toStdString(), bytes);
    } catch (const posix::SaveFailure& failure) {
        // The stage decides the message: once writing has begun, the cause is left out. Before
        // that, a nonzero code is put into the system's words, and a code of 0 means that the
        // failure brings its own reason.
        if (failure.stage == posix::SaveFailure::Stage::Writing)
            throw SaveError(StreamWriteErrorMessage());
        throw SaveError(CannotCreateMessage(path, failure.code != 0 ? SystemErrorText(failure.code)
                                                                    : failure.reason));
    }
}

} // namespace orvane
