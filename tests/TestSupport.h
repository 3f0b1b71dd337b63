#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>

namespace orvane::test {

QByteArray ReadFileBytes(const QString& path);
void WriteFileBytes(const QString& path, const QByteArray& bytes);

// The file kept under tests/reference with that name.
QByteArray ReferenceFile(const QString& name);

struct ProcessResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end and collects what it printed.
ProcessResult RunProcess(const QString& program, const QStringList& arguments);

// Runs the PHP interpreter's reader over config files: for each file it prints one line per
// variable, the value's bytes in hex, or a line starting with "OUTPUT" if including the file
// printed anything.
ProcessResult ReadConfigsWithPhp(const QStringList& files);

QByteArray Hex(const std::string& bytes);

} // namespace orvane::test
