// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "tests/PosixTestSupport.h"

#include "tests/TestSupport.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace orvane::test {
namespace {

// Backs tests that need another user, a child process or a full disk. RunInChild forks; in the
// child, RunBody changes user, runs the body and sends its lines through a pipe, while the parent
// polls the pipe and the process up to the deadline. Exit status 3 means that the change of user
// was refused, 4 that the report was not written whole. SystemText reads errno, so it has to run
// before another call can change it.
QString SystemText(const char* call) {
    return QStringLiteral("%1: %2").arg(QLatin1String(call),
                                        QString::fromLocal8Bit(strerror(errno)));
}

// Closes a descriptor when it goes.
struct Descriptor {
    // -1 holds none. Whoever closes the descriptor early must put -1 here, or the destructor would
    // close a number that may by then belong to another file.
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int opened) : fd(opened) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Leaves through _exit, so that the forked copy of the test program runs no exit handlers or
// static destructors.
[[noreturn]] void RunBody(const std::function<QStringList()>& body, int reportFd,
                          const passwd* account, const std::vector<gid_t>& extraGroups) {
    // The groups go first and the user last, since a process that has given up root may no longer
    // change its groups. Without root the body runs as the current user.
    if (account != nullptr && IsRoot() &&
        (::setgroups(extraGroups.size(), extraGroups.data()) != 0 ||
         ::setgid(account->pw_gid) != 0 || ::setuid(account->pw_uid) != 0))
        ::_exit(3);
    const QByteArray report = body().join('\n').toUtf8();
    const bool sent = ::write(reportFd, report.constData(), report.size()) == report.size();
    ::_exit(sent ? 0 : 4);
}

} // namespace

QByteArray NativePath(const QString& path) {
    return QFile::encodeName(path);
}

bool IsRoot() {
    return ::geteuid() == 0;
}

ChildRun RunInChild(const std::function<QStringList()>& body, const char* user,
                    std::chrono::seconds deadline, const std::vector<gid_t>& extraGroups) {
    const passwd* account = user != nullptr ? ::getpwnam(user) : nullptr;
    if (user != nullptr && account == nullptr)
        return {{}, QStringLiteral("no user %1").arg(user)};
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {{}, SystemText("pipe")};
    Descriptor reportRead(fds[0]);
    Descriptor reportWrite(fds[1]);
    const pid_t pid = ::fork();
    if (pid < 0)
        return {{}, SystemText("fork")};
    // RunBody does not return, so the rest is the parent's. The parent closes its own write end
    // because the pipe would otherwise never report its end, and the last read loop would block.
    if (pid == 0)
        RunBody(body, reportWrite.fd, account, extraGroups);
    ::close(std::exchange(reportWrite.fd, -1));

    // The child's descriptor becomes readable when it ends, so one poll waits for the report
    // and for the end at once, up to the deadline.
    const Descriptor child(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    if (child.fd < 0) {
        // Taken before kill and waitpid, which may change errno.
        const QString failure = SystemText("pidfd_open");
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return {{}, failure};
    }
    const auto end = std::chrono::steady_clock::now() + deadline;
    QByteArray report;
    bool ended = false;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        // Also keeps a negative time from poll, which would take it as no limit at all.
        if (left.count() <= 0)
            break;
        pollfd watched[] = {{child.fd, POLLIN, 0}, {reportRead.fd, POLLIN, 0}};
        // An interrupted or timed-out poll leaves both revents at 0, so the loop just goes round
        // and works out the time left again.
        const int ready = ::poll(watched, reportRead.fd >= 0 ? 2 : 1, int(left.count()));
        if (ready < 0 && errno != EINTR)
            break;
        if (reportRead.fd >= 0 && (watched[1].revents & (POLLIN | POLLHUP))) {
            // Reading while the child runs keeps a report larger than the pipe from blocking its
            // write until the deadline.
            char chunk[4096];
            const ssize_t got = ::read(reportRead.fd, chunk, sizeof chunk);
            if (got > 0)
                report.append(chunk, got);
            else
                ::close(std::exchange(reportRead.fd, -1)); // the child closed its end
        }
        ended = watched[0].revents & POLLIN;
    }
    int status = 0;
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return {{}, QStringLiteral("the child was still running after %1 s").arg(deadline.count())};
    }
    ::waitpid(pid, &status, 0);
    // What the child wrote just before it ended is still in the pipe.
    if (reportRead.fd >= 0) {
        char chunk[4096];
        for (ssize_t got; (got = ::read(reportRead.fd, chunk, sizeof chunk)) > 0;)
            report.append(chunk, got);
    }
    // status is the raw wait status, not the exit code: exit code 3 reads as 768 (3 * 256), and
    // death by signal 9 as 9, or 137 with a core dump.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {{}, QStringLiteral("the child ended with status %1").arg(status)};
    // Undoes the join in RunBody: a reported line that contains a newline comes back as two, and
    // an empty report as one empty line.
    return {QString::fromUtf8(report).split('\n'), {}};
}

bool GiveToNobody(const QString& folder, const QString& file) {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody != nullptr &&
           ::chown(NativePath(folder).constData(), nobody->pw_uid, nobody->pw_gid) == 0 &&
           ::chown(NativePath(file).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
}

bool OpenToAll(const QString& folder) {
    return ::chmod(NativePath(folder).constData(), 0755) == 0;
}

QString OutputOf(const QString& program, const QStringList& arguments) {
    const ProcessResult result = RunProcess(program, arguments);
    QString output = QString::fromUtf8(result.out + result.err);
    if (result.exitCode == -1)
        return QStringLiteral("(%1 did not run to its end) %2").arg(program, output);
    // A failure that printed something returns just that text, without the status.
    if (result.exitCode != 0 && output.isEmpty())
        return QStringLiteral("(%1 ended with status %2)").arg(program).arg(result.exitCode);
    return output;
}

bool FillUntilFull(const QString& path) {
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // At most 1000 blocks of 512 bytes, 512,000 in all, are written, so a disk with more room
    // gives false. Being unbuffered, the file shows a full disk at the write itself, and it is
    // left there to keep the disk full.
    const QByteArray block(512, 'f');
    for (int blocks = 0; blocks < 1000; ++blocks) {
        if (filler.write(block) != block.size())
            return true;
    }
    return false;
}

} // namespace orvane::test
