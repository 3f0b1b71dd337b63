// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "ui/TypedText.h"

#include "config/SaveConfigFile.h"
#include "config/TextEncoding.h"

#include <QFile>

namespace orvane {

std::string Utf8Text(const QString& text) {
    std::string bytes = text.toStdString();
    // The conversion has already put a valid replacement in place of a lone surrogate, so the
    // bytes alone would pass as good text; the mark prevents that.
    if (!QStringView(text).isValidUtf16())
        bytes += kUnreadableMark;
    return bytes;
}

std::string SystemFileName(const QString& path) {
#ifdef Q_OS_WIN
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

std::string FileNameOf(const QString& path) {
#ifdef Q_OS_WIN
    const bool nameable = QStringView(path).isValidUtf16();
    std::string name = path.toStdString();
#else
    const QByteArray encoded = QFile::encodeName(path);
    // Encoding and decoding must give back the same path. U+FFFD is refused separately, as it can
    // survive that round trip although the original bytes are lost.
    const bool nameable =
        !path.contains(QChar::ReplacementCharacter) && QFile::decodeName(encoded) == path;
    std::string name = encoded.toStdString();
#endif
    if (!nameable)
        throw SaveError(CannotCreateMessage(
            name, "The name holds characters that this system cannot write in a file name"));
    return name;
}

} // namespace orvane
