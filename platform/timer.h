// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// A timer component: an interval, an on/off switch and a handler.

#include "platform/application.h"

#include <QTimer>

#include <functional>

namespace grimstol {

class TTimer : public QObject {
public:
    // On, with the default interval of 1000 ms, from its creation.
    explicit TTimer(QObject* owner);

    int Interval() const { return interval_; }
    // A new interval restarts a running timer with a fresh period.
    void SetInterval(int milliseconds);

    bool Enabled() const { return timer_.isActive(); }
    // Turning on a timer that is on changes nothing: its running period goes
    // on. Turning it on from off starts a fresh period.
    void SetEnabled(bool enabled);

    // Runs OnTimer as a tick does, through the event boundary.
    void DoTimer();

    // Left until the next tick, in milliseconds; -1 while off.
    int RemainingTime() const { return timer_.remainingTime(); }

    std::function<void(TObject* sender)> OnTimer;

private:
    QTimer timer_;
    int interval_ = 1000;
};

}  // namespace grimstol
