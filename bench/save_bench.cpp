// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// Time of one save apart from the dialog: BuildConfigText and the atomic write, for
// the start-up values and for one value of growing size. Prints a table; asserts nothing.
#include "bench/StartupValues.h"
#include "config/ConfigText.h"
#include "config/SaveConfigFile.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace orvane;

namespace {

double SecondsPerSave(const ConfigValues& values, const QString& path, int repetitions) {
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        SaveConfigFile(path.toStdString(), BuildConfigText(values));
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A value of `size` bytes with an escaped character in every eight.
std::string ValueOf(std::size_t size) {
    std::string value(size, 'p');
    for (std::size_t i = 7; i < size; i += 8)
        value[i] = '$';
    return value;
}

} // namespace

int main() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.php"));
    std::printf("%-22s %12s %14s %14s\n", "save", "file bytes", "median ms", "ms per MB");
    const ConfigValues startup = StartupValues();
    const double startupSeconds = SecondsPerSave(startup, path, 200);
    std::printf("%-22s %12zu %14.3f %14s\n", "start-up values", BuildConfigText(startup).size(),
                startupSeconds * 1e3, "-");
    for (std::size_t size : {std::size_t(1) << 10, std::size_t(100) << 10, std::size_t(1) << 20,
                             std::size_t(10) << 20}) {
        ConfigValues values = startup;
        values[Field::Password] = ValueOf(size);
        const double seconds =
            SecondsPerSave(values, path, size >= (std::size_t(10) << 20) ? 9 : 31);
        const std::size_t bytes = BuildConfigText(values).size();
        const double megabytes = double(bytes) / (1 << 20);
        std::printf("%-22s %12zu %14.3f %14.3f\n",
                    (std::string("password of ") + std::to_string(size >> 10) + " KB").c_str(),
                    bytes, seconds * 1e3, seconds * 1e3 / megabytes);
    }
    return 0;
}
