// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// The window's four rhythms over real time: each tick's effect counted on the running window
// while the clock runs, so that a timer that runs at any period but its own is seen, whatever
// interval it says it has.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/wrap.h"
#include "harness.h"
#include "tests/support/board_text.h"

namespace grimstol {
namespace {

struct TWindowTimers : ::testing::Test, TWindowFixture {
    TTileFolder Tiles;
};

// When each effect was first seen, in ms since the start.
struct TRhythm {
    const char* What;
    int Period;  // ms
    std::vector<qint64> Seen;
};

TEST_F(TWindowTimers, TickAtTheirPeriodsOverRealTime) {
    // A level as the player starts it, the timers left as they run: one that was given its
    // period after it started must run at that period too.
    Form->N3->Click();
    // A boulder in column 0 with nothing below it falls one row per gravity tick; nothing else on
    // the board moves.
    State.Board = BoardFromText({"o..P", "."});
    for (int row = 1; row < BoardRows; ++row) State.Board.At(row, 0) = ctEmpty;
    State.PlayerRow = 0;
    State.PlayerCol = 3;

    TRhythm frame{"frame", 50, {}}, gravity{"gravity", 500, {}}, clockTick{"clock", 1000, {}}, drift{"drift", 1000, {}};
    QElapsedTimer clock;
    clock.start();
    // Every frame writes the score; raised after each write, the next frame must write it anew.
    QObject::connect(Form->Edit4, &QLineEdit::textChanged, [&] {
        frame.Seen.push_back(clock.elapsed());
        State.Score = WrapAdd(State.Score, 1);
    });
    TBoard board = State.Board;
    std::int32_t timeLeft = State.TimeLeft, spreadOffset = State.SpreadOffset;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (State.Board != board) gravity.Seen.push_back(now);
        if (State.TimeLeft != timeLeft) clockTick.Seen.push_back(now);
        if (State.SpreadOffset != spreadOffset) drift.Seen.push_back(now);
        board = State.Board;
        timeLeft = State.TimeLeft;
        spreadOffset = State.SpreadOffset;
    });
    poll.start(1);
    // Long enough for four ticks of a one-second timer whatever its phase.
    QTest::qWait(4250);
    poll.stop();

    for (const TRhythm* rhythm : {&frame, &gravity, &clockTick, &drift}) {
        SCOPED_TRACE(rhythm->What);
        const std::size_t ticks = rhythm->Seen.size();
        if (ticks < 3) {
            ADD_FAILURE() << ticks << " ticks in 4.25 s";
            continue;
        }
        std::vector<qint64> gaps;
        for (std::size_t i = 1; i < ticks; ++i) gaps.push_back(rhythm->Seen[i] - rhythm->Seen[i - 1]);
        // A timer at a multiple of its period shows in the typical gap.
        std::vector<qint64> sorted = gaps;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_LE(sorted[sorted.size() / 2], 1.5 * rhythm->Period) << ticks << " ticks";
        // The period itself from the whole span: each gap stands for the periods it covers, so a
        // tick that a loaded machine dropped, or one that came late and the next one early, leave
        // it as it is, and so do timer slots of a few milliseconds; a timer 10 % off moves it by
        // 10 %.
        qint64 periods = 0;
        for (const qint64 gap : gaps) periods += std::max<qint64>(1, (2 * gap + rhythm->Period) / (2 * rhythm->Period));
        const double period =
            static_cast<double>(rhythm->Seen.back() - rhythm->Seen.front()) / static_cast<double>(periods);
        EXPECT_NEAR(period, rhythm->Period, 0.05 * rhythm->Period) << ticks << " ticks over " << periods << " periods";
    }
}

}  // namespace
}  // namespace grimstol
