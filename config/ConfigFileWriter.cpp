/*
 * Builds the messages for a failed save and the exception that carries them as UTF-8.
 */
#include "config/ConfigFileWriter.h"

#include <QDir>
#include <QFileInfo>

namespace orvane {

SaveError::SaveError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString SaveError::message() const {
    return QString::fromUtf8(what());
}

QString CannotCreateMessage(const QString& path, const QString& reason) {
    const QString absolute = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    // One call fills both markers in a single pass, so a "%2" inside the path stays as it is.
    return QStringLiteral("Cannot create file \"%1\". %2").arg(absolute, reason);
}

QString StreamWriteErrorMessage() {
    return QStringLiteral("Stream write error");
}

QString TrimSystemText(QString text) {
    // Text made up wholly of such characters ends empty.
    while (!text.isEmpty()) {
        const QChar last = text.back();
        if (last != u' ' && last != u'.' && last.category() != QChar::Other_Control)
            break;
        text.chop(1);
    }
    return text;
}

} // namespace orvane
