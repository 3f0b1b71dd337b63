#include "config/SaveConfigFile.h"

#include "config/SystemErrorText.h"
#include "filereplace/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace orvane {

QString CannotCreateMessage(const QString& path, const QString& reason) {
    const QString absolute = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    return QStringLiteral("Cannot create file \"%1\". %2").arg(absolute, reason);
}

namespace {

QString RefusalText(filereplace::Refusal refusal) {
    QString what = QStringLiteral("special file");
    switch (refusal) {
    case filereplace::Refusal::Device:
        what = QStringLiteral("device");
        break;
    case filereplace::Refusal::NamedPipe:
        what = QStringLiteral("named pipe");
        break;
    case filereplace::Refusal::Socket:
        what = QStringLiteral("socket");
        break;
    case filereplace::Refusal::SpecialFile:
        break;
    }
    return QStringLiteral("It is a %1, not a regular file").arg(what);
}

QString ReasonText(const std::error_code& reason) {
    if (reason.category() == filereplace::RefusalCategory())
        return RefusalText(static_cast<filereplace::Refusal>(reason.value()));
    return SystemErrorText(reason.value());
}

std::filesystem::path NativePath(const QString& path) {
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
#else
    // Not made absolute by Qt, which would clean "link/.." as text; the file system resolves it.
    return QFile::encodeName(path).toStdString();
#endif
}

} // namespace

SaveError::SaveError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString SaveError::message() const {
    return QString::fromUtf8(what());
}

void SaveConfigFile(const QString& path, std::string_view bytes) {
    const std::optional<filereplace::Failure> failure =
        filereplace::ReplaceFile(NativePath(path), bytes);
    if (!failure)
        return;
    if (failure->stage == filereplace::Failure::Stage::Writing)
        throw SaveError(QStringLiteral("Stream write error"));
    throw SaveError(CannotCreateMessage(path, ReasonText(failure->reason)));
}

} // namespace orvane
