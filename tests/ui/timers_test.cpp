// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// The window's four rhythms over real time: each tick's effect counted on the running window
// while the clock runs, so that a timer that runs at any period but its own is seen, whatever
// interval it says it has.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <cmath>

#include "harness.h"

namespace grimstol {
namespace {

struct TWindowTimers : ::testing::Test, TWindowFixture {
    TTileFolder Tiles;
};

TEST_F(TWindowTimers, TickAtTheirPeriodsOverRealTime) {
    // A boulder in column 0 with nothing below it falls one row per gravity tick.
    StartLevelOn({"o..P", "."});
    for (int row = 1; row < BoardRows; ++row) State.Board.At(row, 0) = ctEmpty;
    State.TimeLeft = 1000;
    State.MovesUsed = 0;
    State.SpreadOffset = SpreadOffsetMin;
    // Every frame writes the score; raised after each write, the next frame must write it anew.
    long frames = 0;
    QObject::connect(Form->Edit4, &QLineEdit::textChanged, [&] {
        ++frames;
        ++State.Score;
    });

    QElapsedTimer clock;
    for (TTimer* timer : {Form->Timer1, Form->Timer2, Form->Timer3, Form->Timer4}) timer->SetEnabled(true);
    clock.start();
    // A quarter period past the third second: a tick late by less than that is still counted.
    QTest::qWait(3250);
    StopTimers();
    const double elapsed = static_cast<double>(clock.elapsed());

    int fallen = 0;  // the boulder's row now
    while (fallen < BoardRows && State.Board.At(fallen, 0) == ctEmpty) ++fallen;
    const struct {
        const char* What;
        long Ticks;
        int Period;  // ms
    } rhythms[] = {
        {"frame", frames, 50},
        {"gravity", fallen, 500},
        {"clock", 1000 - State.TimeLeft, 1000},
        {"drift", State.SpreadOffset - SpreadOffsetMin, 1000},
    };
    for (const auto& rhythm : rhythms) {
        SCOPED_TRACE(rhythm.What);
        const long due = static_cast<long>(std::floor(elapsed / rhythm.Period));
        // Never early; on a loaded machine a tick may come late enough to be dropped, but a timer
        // at twice or half its period is far outside these bounds.
        EXPECT_LE(rhythm.Ticks, due + 1) << "in " << elapsed << " ms";
        EXPECT_GE(rhythm.Ticks * 5, due * 3) << "in " << elapsed << " ms";
    }
}

}  // namespace
}  // namespace grimstol
