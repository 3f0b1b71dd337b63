// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "tests/TestSupport.h"

#include "config/SaveConfigFile.h"
#include "ui/TypedText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace orvane::test {

// Shared helpers that let the tests set up files, run programs and compare what a save did with
// what was expected. Failures come back as values rather than exceptions: an empty optional,
// false, or an exit code of -1, with file and process trouble also logged as a warning. The
// calling test must therefore check each result itself. Reference files pass through the plain
// file reader, and the PHP reader through the general process runner, so both inherit that
// reporting.
std::optional<QByteArray> ReadFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("cannot read %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return std::nullopt;
    }
    return file.readAll();
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // The flush matters because QFile buffers writes: a full disk may show only when the buffer is
    // emptied, after write() has already returned the full size.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        qWarning("cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

QStringList FolderEntries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

std::optional<QByteArray> ReferenceFile(const QString& name) {
    return ReadFileBytes(QStringLiteral(ORVANE_TEST_SOURCE_DIR "/reference/") + name);
}

ProcessResult RunProcess(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        qWarning("%s did not finish: %s", qPrintable(program), qPrintable(process.errorString()));
        process.kill();
        // Waiting again after the kill lets the process end before QProcess is destroyed, and
        // whatever it had printed is still returned.
        process.waitForFinished();
        return {-1, process.readAllStandardOutput(), process.readAllStandardError()};
    }
    // exitCode() means nothing after a crash, hence the -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

ProcessResult ReadConfigsWithPhp(const QStringList& files) {
    // "-n" ignores the machine's php.ini, and sending errors to stderr keeps PHP warnings out of
    // the output that tests compare.
    QStringList arguments{"-n",
                          "-d",
                          "display_errors=stderr",
                          "-d",
                          "error_reporting=-1",
                          QStringLiteral(ORVANE_TEST_SOURCE_DIR "/read-config.php")};
    arguments += files;
    return RunProcess(QStringLiteral(ORVANE_PHP), arguments);
}

QByteArray Hex(const std::string& bytes) {
    return QByteArray::fromStdString(bytes).toHex();
}

QString SaveMessage(const QString& path, std::string_view bytes) {
    try {
        SaveConfigFile(FileNameOf(path), bytes); // as the window names the file
    } catch (const SaveError& error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("no error");
}

QString SaveMessage(const QString& path, const QByteArray& bytes) {
    return SaveMessage(path, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

QString CannotCreate(const QString& path, const QString& reason) {
    // Both values go in with one arg() call, so a "%2" inside the path stays literal text.
    return QStringLiteral("Cannot create file \"%1\". %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

bool UnderWine() {
#ifdef Q_OS_WIN
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
#else
    return false;
#endif
}

void AddSizesAroundTheLimit(const char* within) {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>(within);
    QTest::newRow("empty") << 0 << true;
    QTest::newRow("1 MiB less a byte") << (1 << 20) - 1 << true;
    QTest::newRow("1 MiB") << (1 << 20) << true;
    QTest::newRow("1 MiB and a byte") << (1 << 20) + 1 << false;
    QTest::newRow("2 MiB") << (2 << 20) << false;
}

QByteArray PatternedBytes(int size) {
    QByteArray bytes(size, '#');
    // Marks each block's first byte with a letter: offset 0 gets 'a', 4096 gets 'b', and 106496
    // (block 26) starts again at 'a'.
    for (int i = 0; i < size; i += 4096)
        bytes[i] = char('a' + i / 4096 % 26);
    return bytes;
}

} // namespace orvane::test
