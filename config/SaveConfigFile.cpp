// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "config/SaveConfigFile.h"

#include "config/SystemErrorText.h"
#include "filereplace/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <type_traits>

#ifndef Q_OS_WIN
#include <pwd.h>
#endif

namespace orvane {

// While a file with other names is rewritten where it stands, its first bytes are these: PHP
// stops reading the file there, so a page that includes it meanwhile prints nothing of it and
// reads none of its values.
constexpr std::string_view kInertStart = "<?php __halt_compiler();";

QString ShownPath(const QString& path) {
#ifdef Q_OS_WIN
    // A path in the device namespaces (\\?\, \\.\) is absolute as it stands, where Qt would take
    // it for a relative one; in the \\?\ form, "/" is a character of a name.
    if (path.startsWith(QLatin1String("\\\\?\\")))
        return path;
    const QString native = QDir::toNativeSeparators(path);
    if (native.startsWith(QLatin1String("\\\\?\\")) || native.startsWith(QLatin1String("\\\\.\\")))
        return native;
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
#else
    if (path.startsWith(QLatin1Char('/')))
        return path;
    const QString current = QDir::currentPath();
    return current.endsWith(QLatin1Char('/')) ? current + path : current + QLatin1Char('/') + path;
#endif
}

QString CannotCreateMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot create file \"%1\". %2").arg(ShownPath(path), reason);
}

QString WithFinalPeriod(QString message) {
    if (!message.isEmpty() && message.back() > u'.')
        message += u'.';
    return message;
}

static_assert(std::is_same_v<WaitForFile, filereplace::Pause>,
              "the window's wait is handed on as it is");

namespace {

QString RefusalText(filereplace::Refusal refusal) {
    using filereplace::Refusal;
    switch (refusal) {
    case Refusal::InUse:
        return QStringLiteral("Another program is using the file; try again once it is done");
    case Refusal::TooLarge:
        return QStringLiteral("It is larger than %1 MiB, which no configuration file is, and is "
                              "left as it was")
            .arg(filereplace::kLargestRewrite >> 20);
    case Refusal::Folder:
        return QStringLiteral("It is a folder, not a file");
    case Refusal::Device:
        return QStringLiteral("It is a device, not a regular file");
    case Refusal::NamedPipe:
        return QStringLiteral("It is a named pipe, not a regular file");
    case Refusal::Socket:
        return QStringLiteral("It is a socket, not a regular file");
    case Refusal::SpecialFile:
    case Refusal::ForeignLink: // worded with the link, in ForeignLinkText
        break;
    }
    return QStringLiteral("It is a special file, not a regular file");
}

QString ReasonText(const std::error_code& reason) {
    if (reason.category() == filereplace::KernelFileSystemCategory())
        return QStringLiteral("It is in a kernel interface file system (%1), not a regular file "
                              "system")
            .arg(QString::fromStdString(reason.message()));
    if (reason.category() == filereplace::RefusalCategory())
        return RefusalText(static_cast<filereplace::Refusal>(reason.value()));
    // The module's own portable reasons (a wait that was ended) are C library codes, not the
    // system's: on Windows a system error code of the same number means something else.
    if (reason.category() == std::generic_category())
        return TrimSystemText(QString::fromStdString(reason.message()));
    return SystemErrorText(reason.value());
}

std::filesystem::path NativePath(const QString& path) {
#ifdef Q_OS_WIN
    // Made absolute by Windows as it reads it, so that a path in the device namespaces reaches
    // the save as it stands; in the \\?\ form, "/" is a character of a name.
    if (path.startsWith(QLatin1String("\\\\?\\")))
        return path.toStdWString();
    return QDir::toNativeSeparators(path).toStdWString();
#else
    // Not made absolute by Qt, which would clean "link/.." as text; the file system resolves it.
    return QFile::encodeName(path).toStdString();
#endif
}

// A name that reached the tool with bytes the file-name encoding cannot show (Qt put U+FFFD in
// their place), or that the encoding cannot give back as it is, would be saved under another
// name.
bool CannotBeNamed(const QString& path) {
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return false;
#else
    return path.contains(QChar::ReplacementCharacter) ||
           QFile::decodeName(QFile::encodeName(path)) != path;
#endif
}

void RequireNameable(const QString& path) {
    if (CannotBeNamed(path))
        throw SaveError(CannotCreateMessage(
            path, QStringLiteral("The name holds characters that this system cannot write in a "
                                 "file name")));
}

// Another user's link that the save would not follow, named with its owner.
QString ForeignLinkText(const filereplace::Failure& failure) {
    QString owner = QStringLiteral("user %1").arg(failure.linkOwner);
#ifndef Q_OS_WIN
    if (const struct passwd* account = ::getpwuid(static_cast<uid_t>(failure.linkOwner)))
        owner = QStringLiteral("%1 (user %2)")
                    .arg(QString::fromLocal8Bit(account->pw_name))
                    .arg(failure.linkOwner);
#endif
#ifdef Q_OS_WIN
    const QString link = QString::fromStdWString(failure.link.native());
#else
    const QString link = QFile::decodeName(QByteArray::fromStdString(failure.link.native()));
#endif
    return QStringLiteral("It goes through \"%1\", a symbolic link that %2 owns; only your own "
                          "links and the administrator's are followed")
        .arg(ShownPath(link), owner);
}

// The failure of a save as the user's message: "Stream write error" once writing had begun,
// saying so when the file was left holding no settings.
void ThrowIfFailed(const QString& path, const std::optional<filereplace::Failure>& failure) {
    if (!failure)
        return;
    if (failure->stage == filereplace::Failure::Stage::Writing)
        throw SaveError(QStringLiteral("Stream write error"));
    if (failure->stage == filereplace::Failure::Stage::Unrestored)
        throw SaveError(QStringLiteral("Stream write error. The file now holds no settings: save "
                                       "it again"));
    if (failure->reason == filereplace::Refusal::ForeignLink)
        throw SaveError(CannotCreateMessage(path, ForeignLinkText(*failure)));
    throw SaveError(CannotCreateMessage(path, ReasonText(failure->reason)));
}

} // namespace

SaveError::SaveError(const QString& message) : std::runtime_error(message.toStdString()) {}

void SaveConfigFile(const QString& path, std::string_view bytes, const WaitForFile& pause,
                    const FileRights& rights) {
    RequireNameable(path);
    ThrowIfFailed(path, filereplace::Replace(NativePath(path), bytes, kInertStart, pause,
                                             {rights.group, rights.mode}));
}

NewFile CreateConfigFile(const QString& path, std::string_view bytes, const FileRights& rights) {
    RequireNameable(path);
    const std::optional<filereplace::Failure> failure =
        filereplace::CreateNew(NativePath(path), bytes, {rights.group, rights.mode});
    if (failure && failure->reason == std::errc::file_exists)
        return NewFile::NameTaken;
    ThrowIfFailed(path, failure);
    return NewFile::Created;
}

} // namespace orvane
