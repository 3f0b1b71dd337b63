// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "app/WriteCommand.h"

#include "app/ConsoleText.h"
#include "app/PasswordInput.h"
#include "app/WriteOptions.h"
#include "config/ConfigText.h"
#include "config/SaveConfigFile.h"
#include "config/TextEncoding.h"
#include "ui/ErrorBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <stdexcept>

using namespace orvane;

namespace {

QString AbsolutePath(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Anything at the name counts, a dangling link or a device too: only --force writes there.
bool SomethingIsThere(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

int Refuse(const QString& message) {
    PrintText(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") +
                          WithFinalPeriod(message) + QLatin1Char('\n'));
    return 1;
}

int RefuseTakenName(const QString& path) {
    return Refuse(
        CannotCreateMessage(path, QStringLiteral("A file is already there; --force replaces it")));
}

} // namespace

int RunWriteCommand(const QCommandLineParser& parser) {
    const QString path = WritePath(parser);
    const bool force = ForceRequested(parser);
    // Told before any password is asked for; the save itself checks again.
    const bool replacing = SomethingIsThere(path);
    if (replacing && !force)
        return RefuseTakenName(path);
    try {
        FieldMap<QString> texts = ValuesFromOptions(parser);
        ReadPasswords(texts);
        // As the window's Save: the values in the system's encoding, one refused naming its
        // field, then the same text and the same saving.
        const std::string text = BuildConfigText(EncodeConfigValues(texts));
        if (force)
            SaveConfigFile(path, text);
        else if (!CreateConfigFile(path, text))
            return RefuseTakenName(path); // it appeared while the passwords were typed
        if (VerboseRequested(parser)) {
            PrintText(stdout,
                      QStringLiteral("%1 \"%2\" (%3 bytes).\n")
                          .arg(replacing ? QStringLiteral("Replaced") : QStringLiteral("Created"),
                               AbsolutePath(path))
                          .arg(text.size()));
        }
        return 0;
    } catch (const SaveError& error) {
        return Refuse(error.message());
    } catch (const std::exception& error) {
        return Refuse(QString::fromUtf8(error.what())); // our own messages are UTF-8
    }
}
