// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

namespace orvane::test {

// A file's bytes, or nothing (with a warning naming the file) when it cannot be read.
std::optional<QByteArray> ReadFileBytes(const QString& path);

// Writes a file; false (with a warning naming the file) when it cannot be written.
[[nodiscard]] bool WriteFileBytes(const QString& path, const QByteArray& bytes);

// The names in a folder, hidden ones too, sorted.
QStringList FolderEntries(const QString& folder);

// The file kept under tests/reference with that name.
std::optional<QByteArray> ReferenceFile(const QString& name);

struct ProcessResult {
    int exitCode = -1; // -1 when the program could not start, crashed or did not finish
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end (killed after two minutes) and collects what it printed.
ProcessResult RunProcess(const QString& program, const QStringList& arguments);

// Runs the PHP interpreter's reader over config files: for each file it prints one line per
// variable, the value's bytes in hex, or a line starting with "OUTPUT" if including the file
// printed anything.
ProcessResult ReadConfigsWithPhp(const QStringList& files);

QByteArray Hex(const std::string& bytes);

// What saving `bytes` to `path` tells the user: the message of the SaveError that the save
// throws, or "no error".
QString SaveMessage(const QString& path, std::string_view bytes);
QString SaveMessage(const QString& path, const QByteArray& bytes);

// The message of a save refused before anything was written: the path with the system's
// separators, then the reason; the error box adds the final period.
QString CannotCreate(const QString& path, const QString& reason);

// Whether the tests run under Wine, whose texts for system errors differ from Windows' own;
// false on other systems.
bool UnderWine();

// The rows of a test of sizes around the 1 MiB that a file may have to be read or rewritten: an
// int column "size" and a bool column `within` (true up to the limit).
void AddSizesAroundTheLimit(const char* within);

// `size` bytes in which a 4 KiB block out of place would show.
QByteArray PatternedBytes(int size);

} // namespace orvane::test

// Compares the bytes of the file at `path` with `expected`; a file that cannot be read fails the
// test case like any other comparison.
#define ORVANE_COMPARE_FILE(path, expected)                                                        \
    do {                                                                                           \
        const std::optional<QByteArray> orvaneFileBytes = ::orvane::test::ReadFileBytes(path);     \
        QVERIFY2(orvaneFileBytes.has_value(),                                                      \
                 qPrintable(QStringLiteral("cannot read ") + (path)));                             \
        QCOMPARE(*orvaneFileBytes, expected);                                                      \
    } while (false)
