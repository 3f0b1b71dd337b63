#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

namespace orvane::test {

QByteArray ReadFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray ReferenceFile(const QString& name) {
    return ReadFileBytes(QStringLiteral(ORVANE_TEST_SOURCE_DIR "/reference/") + name);
}

ProcessResult RunProcess(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        qFatal("%s did not finish", qPrintable(program));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

ProcessResult ReadConfigsWithPhp(const QStringList& files) {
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

} // namespace orvane::test
