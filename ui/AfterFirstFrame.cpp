// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
#include "ui/AfterFirstFrame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace orvane {

namespace {

class FirstPaintWatcher : public QObject {
    Q_OBJECT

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

} // namespace

void AfterFirstFrame(QWidget* window, std::function<void()> work) {
    new FirstPaintWatcher(window, std::move(work));
}

} // namespace orvane

#include "AfterFirstFrame.moc"
