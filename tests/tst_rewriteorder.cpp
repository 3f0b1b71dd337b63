// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// Rewriting a file where it stands, on every platform: at every moment, a crash at any step
// included, the file holds the old bytes, the new ones, or bytes that begin with the inert start;
// a step that fails puts the old bytes back, or says that it could not. And the wait for another
// program ends in time, or at once when its pause says so.
#include "filereplace/RewriteOrder.h"

#include <QtTest>

#include <string>
#include <vector>

using namespace orvane::filereplace;

namespace {

const std::string kInert = "<?php __halt_compiler();";
const std::string kOld = "<?php\r\n$dbpassword = \"the old one, which is longer\";\r\n?>\r\n";
const std::string kNew = "<?php\r\n$dbpassword = \"new\";\r\n?>\r\n";

// A file in memory: what a reader finds after each step, with the steps from `failFrom` on (in
// the order they are asked for, 1 first) failing, as a disk that fills or goes away does.
struct MemoryFile {
    std::string content;
    int failFrom = 0; // 0: none fails
    int failCount = 1;
    int steps = 0;
    std::vector<std::string> seen{}; // the content after every step that changed it
    std::vector<std::string> calls{};

    bool Fails() {
        ++steps;
        return failFrom != 0 && steps >= failFrom && steps < failFrom + failCount;
    }
    RewritableFile Access() {
        return {
            [this](std::string_view bytes, std::uint64_t offset) -> std::error_code {
                calls.push_back("write " + std::to_string(offset) + "+" +
                                std::to_string(bytes.size()));
                if (Fails())
                    return std::make_error_code(std::errc::no_space_on_device);
                if (content.size() < offset + bytes.size())
                    content.resize(offset + bytes.size(), '\0');
                content.replace(offset, bytes.size(), bytes);
                seen.push_back(content);
                return {};
            },
            [this](std::uint64_t size) -> std::error_code {
                calls.push_back("size " + std::to_string(size));
                if (Fails())
                    return std::make_error_code(std::errc::io_error);
                content.resize(size, '\0');
                seen.push_back(content);
                return {};
            },
            [this]() -> std::error_code {
                calls.emplace_back("sync");
                return Fails() ? std::make_error_code(std::errc::io_error) : std::error_code();
            },
        };
    }
};

bool Safe(const std::string& content) {
    return content == kOld || content == kNew || content.rfind(kInert, 0) == 0;
}

} // namespace

class TestRewriteOrder : public QObject {
    Q_OBJECT

private slots:
    void stepsComeInTheSafeOrder();
    void everyMomentIsSafe();
    void aFailedStepPutsTheOldBytesBack_data();
    void aFailedStepPutsTheOldBytesBack();
    void shortTextIsWrittenAsItIs();
    void waitEndsInTime();
    void pauseEndsTheWait();
};

// The inert start first and synced, the rest behind it, the size, a sync, then the real start.
void TestRewriteOrder::stepsComeInTheSafeOrder() {
    MemoryFile file{kOld};
    QVERIFY(!RewriteText(file.Access(), kNew, kOld, kInert));
    QCOMPARE(QString::fromStdString(file.content), QString::fromStdString(kNew));
    const std::string head = std::to_string(kInert.size());
    const std::vector<std::string> expected{
        "write 0+" + head,
        "sync",
        "write " + head + "+" + std::to_string(kNew.size() - kInert.size()),
        "size " + std::to_string(kNew.size()),
        "sync",
        "write 0+" + head,
        "sync",
    };
    QCOMPARE(file.calls, expected);
}

// Whatever step a crash follows, a reader finds one text or the other, or an inert one; and a
// reader that includes the file never finds the new start before the rest is complete.
void TestRewriteOrder::everyMomentIsSafe() {
    for (const auto& [from, to] : {std::pair{kOld, kNew}, std::pair{kNew, kOld}}) {
        MemoryFile file{from};
        QVERIFY(!RewriteText(file.Access(), to, from, kInert));
        for (const std::string& moment : file.seen)
            QVERIFY2(Safe(moment), moment.c_str());
        QCOMPARE(QString::fromStdString(file.content), QString::fromStdString(to));
    }
}

void TestRewriteOrder::aFailedStepPutsTheOldBytesBack_data() {
    QTest::addColumn<int>("failFrom");
    QTest::addColumn<int>("failCount");
    QTest::addColumn<bool>("restored");
    for (int step = 1; step <= 7; ++step) {
        QTest::addRow("step %d fails once", step) << step << 1 << true;
        QTest::addRow("every step from %d fails", step) << step << 1000 << false;
    }
}

void TestRewriteOrder::aFailedStepPutsTheOldBytesBack() {
    QFETCH(int, failFrom);
    QFETCH(int, failCount);
    QFETCH(bool, restored);
    MemoryFile file{kOld, failFrom, failCount};
    const std::optional<Failure> failure = RewriteText(file.Access(), kNew, kOld, kInert);
    QVERIFY(failure.has_value());
    for (const std::string& moment : file.seen)
        QVERIFY2(Safe(moment), moment.c_str());
    if (restored) {
        QCOMPARE(failure->stage, Failure::Stage::Writing);
        QCOMPARE(QString::fromStdString(file.content), QString::fromStdString(kOld));
    } else if (failFrom == 1) {
        // Nothing could be written at all: the file is the old one, and says so.
        QCOMPARE(failure->stage, Failure::Stage::Writing);
        QCOMPARE(QString::fromStdString(file.content), QString::fromStdString(kOld));
    } else {
        // Nothing more could be written: the file is not the old one (it begins inert, or is the
        // new one when only its last sync failed), and the failure says so.
        QCOMPARE(failure->stage, Failure::Stage::Unrestored);
        QVERIFY(Safe(file.content) && file.content != kOld);
    }
    // The reason is the first step's that failed, not the put-back's.
    const bool sizeFailed = file.calls[std::size_t(failFrom - 1)].rfind("size", 0) == 0;
    const bool syncFailed = file.calls[std::size_t(failFrom - 1)] == "sync";
    QCOMPARE(failure->reason, sizeFailed || syncFailed
                                  ? std::make_error_code(std::errc::io_error)
                                  : std::make_error_code(std::errc::no_space_on_device));
}

// A text shorter than the inert start cannot hide behind it: it is written, cut to size, synced.
void TestRewriteOrder::shortTextIsWrittenAsItIs() {
    MemoryFile file{kOld};
    QVERIFY(!RewriteText(file.Access(), "<?php", kOld, kInert));
    QCOMPARE(QString::fromStdString(file.content), QStringLiteral("<?php"));
    QCOMPARE(file.calls, (std::vector<std::string>{"write 0+5", "size 5", "sync"}));
}

// A pause that returns at once still ends the wait after kLongestWait's worth of steps.
void TestRewriteOrder::waitEndsInTime() {
    int steps = 0;
    const Pause quick = [&steps](std::chrono::milliseconds step) {
        steps += int(step.count());
        return true;
    };
    Patience patience(quick);
    std::error_code reason;
    for (int attempt = 0; attempt < 10000 && !reason; ++attempt)
        reason = patience.Wait();
    QCOMPARE(reason, make_error_code(Refusal::InUse));
    QCOMPARE(steps, int(kLongestWait.count()));
}

void TestRewriteOrder::pauseEndsTheWait() {
    const Pause ended = [](std::chrono::milliseconds) { return false; };
    Patience patience(ended);
    QCOMPARE(patience.Wait(), std::make_error_code(std::errc::operation_canceled));
}

QTEST_GUILESS_MAIN(TestRewriteOrder)
#include "tst_rewriteorder.moc"
