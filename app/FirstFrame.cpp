#include "FirstFrame.h"

#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWidget* window, std::function<void()> work)
        : QObject(window), work_(std::move(work)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The backing store is flushed right after this paint event.
            QTimer::singleShot(0, this, [this] {
                work_();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> work_;
};

// A field in kB from /proc/self/status or /proc/self/smaps_rollup ("VmHWM:  1234 kB").
long ProcField(const char* file, const QByteArray& name) {
    QFile proc{QLatin1String(file)};
    if (!proc.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : proc.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void ReportFirstFrame() {
    QGuiApplication::sync(); // a round trip: the X server has drawn the frame
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const long privateKb = ProcField("/proc/self/smaps_rollup", "Private_Clean") +
                           ProcField("/proc/self/smaps_rollup", "Private_Dirty");
    std::printf("first-frame monotonic_ns=%lld peak_rss_kb=%ld private_kb=%ld\n",
                static_cast<long long>(std::chrono::nanoseconds(now).count()),
                ProcField("/proc/self/status", "VmHWM"), privateKb);
    std::fflush(stdout);
    // End here, without tearing anything down: one run of the program is exactly its start-up.
    std::_Exit(0);
}

} // namespace

void AfterFirstFrame(QWidget* window, std::function<void()> work) {
    new FirstPaintWatcher(window, std::move(work));
}

void MarkFirstFrameIfAsked(QWidget* window) {
    if (qEnvironmentVariableIsSet("ORVANE_FIRST_FRAME_MARK"))
        AfterFirstFrame(window, ReportFirstFrame);
}
