// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// Saves the bytes of one file over another with the tool's own saving code, and prints "saved"
// or the message the user would see. The fault-injection test runs it under strace; the two
// getppid() calls mark where the save begins and ends in the trace.
#include "config/SaveConfigFile.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: save_driver <target> <file with the new bytes>\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[2]));
    if (!source.open(QIODevice::ReadOnly))
        return 2;
    const QByteArray bytes = source.readAll();
    const QString target = QString::fromLocal8Bit(argv[1]);
    QString result = QStringLiteral("saved");
    ::getppid();
    try {
        orvane::SaveConfigFile(target, {bytes.constData(), std::size_t(bytes.size())});
    } catch (const orvane::SaveError& error) {
        result = QString::fromUtf8(error.what());
    }
    ::getppid();
    std::printf("%s\n", result.toUtf8().constData());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
