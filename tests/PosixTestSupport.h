// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#pragma once

// Helpers for tests that use POSIX itself: other users, child processes, file modes.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <sys/types.h>
#include <vector>

namespace orvane::test {

QByteArray NativePath(const QString& path);

bool IsRoot();

struct ChildRun {
    QStringList lines; // what the body reported
    QString failure;   // empty when the child ran to its end in time
};

// Runs `body` in a forked child, as `user` when the suite runs as root (with `extraGroups` as its
// supplementary groups), and collects the lines it reports. A child still running at the
// deadline is killed and reported: a save that blocks fails the case instead of hanging the
// suite.
ChildRun RunInChild(const std::function<QStringList()>& body, const char* user = nullptr,
                    std::chrono::seconds deadline = std::chrono::seconds(10),
                    const std::vector<gid_t>& extraGroups = {});

// Gives `folder` and `file` in it to "nobody", for a save run as that user.
[[nodiscard]] bool GiveToNobody(const QString& folder, const QString& file);

// Lets every user enter `folder`, so that a child running as another user reaches it.
[[nodiscard]] bool OpenToAll(const QString& folder);

// Fills the file system that holds `path` with a new file at `path` until a write fails for want
// of space. False when the disk never filled (a larger file system than the case expects).
[[nodiscard]] bool FillUntilFull(const QString& path);

// What a command printed, stdout then stderr; a command that failed without a word, or did not
// run to its end, says so instead of printing nothing.
QString OutputOf(const QString& program, const QStringList& arguments);

} // namespace orvane::test

// Cases that need root fail in CI rather than pass unseen.
#define ORVANE_REQUIRE_ROOT()                                                                      \
    do {                                                                                           \
        if (!::orvane::test::IsRoot()) {                                                           \
            if (qEnvironmentVariableIsSet("CI"))                                                   \
                QFAIL("this case needs root");                                                     \
            QSKIP("this case needs root");                                                         \
        }                                                                                          \
    } while (false)

#define ORVANE_VERIFY_CHILD(run) QVERIFY2((run).failure.isEmpty(), qPrintable((run).failure))
