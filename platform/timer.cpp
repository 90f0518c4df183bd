// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/timer.h"

namespace grimstol {

// Ticks of the inner QTimer go through DoTimer, which runs the OnTimer handler inside Dispatch.
// The period is held in interval_ even while the timer is off, so turning it on uses the latest
// value.
TTimer::TTimer(QObject* owner) : QObject(owner) {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { DoTimer(); });
    timer_.start(interval_);
}

void TTimer::SetInterval(int milliseconds) {
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    // While the timer is off only the stored value changes, since start() would turn it on.
    if (timer_.isActive()) timer_.start(interval_);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled) {
        // QTimer::start() would restart a running timer.
        if (!timer_.isActive()) timer_.start(interval_);
    } else {
        timer_.stop();
    }
}

void TTimer::DoTimer() {
    if (OnTimer) Dispatch(this, [this] { OnTimer(this); });
}

}  // namespace grimstol
