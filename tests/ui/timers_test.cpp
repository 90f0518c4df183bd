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
    // Long enough for three ticks of a one-second timer whatever its phase.
    QTest::qWait(3250);
    poll.stop();

    for (const TRhythm* rhythm : {&frame, &gravity, &clockTick, &drift}) {
        SCOPED_TRACE(rhythm->What);
        if (rhythm->Seen.size() < 2) {
            ADD_FAILURE() << rhythm->Seen.size() << " ticks in 3.25 s";
            continue;
        }
        // The median gap: on a loaded machine a tick may come late or be dropped now and then,
        // which moves the mean but not the median; a timer at the wrong period moves both.
        std::vector<qint64> gaps;
        for (std::size_t i = 1; i < rhythm->Seen.size(); ++i) gaps.push_back(rhythm->Seen[i] - rhythm->Seen[i - 1]);
        std::sort(gaps.begin(), gaps.end());
        const auto period = static_cast<double>(gaps[gaps.size() / 2]);
        EXPECT_GE(period, 0.8 * rhythm->Period) << rhythm->Seen.size() << " ticks";
        EXPECT_LE(period, 1.5 * rhythm->Period) << rhythm->Seen.size() << " ticks";
    }
}

}  // namespace
}  // namespace grimstol
