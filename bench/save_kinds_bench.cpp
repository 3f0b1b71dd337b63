// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// One save of the start-up values by the kind of file it replaces: a file with one name (renamed
// over), one with two names (rewritten where it stands), and a 2 GiB sparse old file with one
// name and with two. Each kind runs in a process of its own, so that the peak RSS printed is
// that kind's; the first row is the process that only starts. Prints a table; asserts nothing.
#include "bench/StartupValues.h"
#include "config/ConfigText.h"
#include "config/SaveConfigFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace orvane;

namespace {

constexpr off_t kSparseSize = off_t(2) << 30;

struct Kind {
    const char* name; // the child's argument
    const char* label;
    int saves;
};

constexpr Kind kKinds[] = {
    {"none", "(the process alone)", 0},
    {"one-name", "one name", 31},
    {"two-names", "two names", 31},
    {"sparse-one-name", "2 GiB sparse, one name", 9},
    {"sparse-two-names", "2 GiB sparse, two names", 9},
};

// The child: saves `saves` times over the kind's file in `folder` and prints the median
// milliseconds and what the last save did.
int RunKind(std::string_view kind, const QString& folder, int saves) {
    const std::string text = BuildConfigText(StartupValues());
    const QString path = QDir(folder).filePath(QStringLiteral("config.php"));
    const QByteArray native = QFile::encodeName(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) < 0)
        return 1;
    file.close();
    const bool sparse = kind.substr(0, 6) == "sparse";
    if (kind.size() >= 9 && kind.substr(kind.size() - 9) == "two-names" &&
        ::link(native.constData(), QFile::encodeName(QDir(folder).filePath("second.php"))) != 0)
        return 1;
    std::vector<double> times;
    std::string outcome = "-";
    for (int i = 0; i < saves; ++i) {
        // A one-name save leaves a small new file: the sparse old one is made again each time.
        if (sparse && ::truncate(native.constData(), kSparseSize) != 0)
            return 1;
        struct stat before {};
        ::stat(native.constData(), &before);
        const auto start = std::chrono::steady_clock::now();
        try {
            SaveConfigFile(path.toStdString(), text);
            struct stat after {};
            ::stat(native.constData(), &after);
            outcome = after.st_ino == before.st_ino ? "saved, same inode" : "saved, new inode";
        } catch (const SaveError&) {
            outcome = "refused";
        }
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0 : times[times.size() / 2];
    std::printf("%.6f %s\n", median * 1e3, outcome.c_str());
    return 0;
}

struct Measured {
    std::string line; // the child's: median milliseconds, then the outcome
    long peakRssKb = 0;
};

// Runs this program again for one kind and reads its line and peak RSS.
bool Measure(const Kind& kind, const QString& folder, Measured& measured) {
    int output[2];
    if (::pipe(output) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    const QByteArray folderBytes = QFile::encodeName(folder);
    const std::string saves = std::to_string(kind.saves);
    std::string arguments[] = {"orvane-save-kinds-bench", "--kind", kind.name,
                               folderBytes.toStdString(), saves};
    char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(),
                    arguments[3].data(), arguments[4].data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        return false;
    }
    char buffer[256];
    for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;)
        measured.line.append(buffer, std::size_t(n));
    ::close(output[0]);
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    measured.peakRssKb = usage.ru_maxrss;
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 5 && std::string_view(argv[1]) == "--kind")
        return RunKind(argv[2], QFile::decodeName(argv[3]), std::atoi(argv[4]));

    QTemporaryDir dir;
    std::printf("%-26s %6s %12s %14s %14s  %s\n", "save over", "saves", "median ms", "peak RSS MB",
                "over alone MB", "outcome");
    long aloneKb = 0;
    for (const Kind& kind : kKinds) {
        const QString folder = dir.filePath(QString::fromLatin1(kind.name));
        Measured measured;
        if (!QDir().mkpath(folder) || !Measure(kind, folder, measured)) {
            std::printf("%-26s failed to run\n", kind.label);
            return 1;
        }
        double milliseconds = 0;
        char outcome[64] = "";
        std::sscanf(measured.line.c_str(), "%lf %63[^\n]", &milliseconds, outcome);
        const double peakMb = double(measured.peakRssKb) / 1024;
        if (kind.saves == 0) {
            aloneKb = measured.peakRssKb;
            std::printf("%-26s %6s %12s %14.2f %14s  %s\n", kind.label, "-", "-", peakMb, "-", "-");
            continue;
        }
        std::printf("%-26s %6d %12.3f %14.2f %14.2f  %s\n", kind.label, kind.saves, milliseconds,
                    peakMb, double(measured.peakRssKb - aloneKb) / 1024, outcome);
    }
    return 0;
}
