// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "game/flow.h"
#include "game/generator.h"
#include "game/moves.h"
#include "tests/support/board_text.h"
#include "tests/support/fake_window.h"

namespace grimstol {

namespace {

using TBoxes = std::vector<std::string>;

// WindowDuringALevel goes through this list to switch on every timer, while TTimersOn and TimersOf
// name the same three by hand. A timer added to one has to be added to the others, or the checks
// pass it by.
constexpr TFlowTimer AllTimers[] = {TFlowTimer::Frames, TFlowTimer::Gravity, TFlowTimer::Clock};

// The timers as the player sees them: what ticks.
struct TTimersOn {
    bool Frames, Gravity, Clock;
    // The defaulted comparison goes field by field, so a single EXPECT_EQ settles all three
    // timers, and PrintTo then says in words which of them differs.
    bool operator==(const TTimersOn&) const = default;
};

TTimersOn TimersOf(const TFakeWindow& window) {
    return {window.TimerOn(TFlowTimer::Frames), window.TimerOn(TFlowTimer::Gravity), window.TimerOn(TFlowTimer::Clock)};
}

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the same
// namespace as TTimersOn. Without it a failure would show raw bytes.
void PrintTo(const TTimersOn& on, std::ostream* out) {
    *out << "frames " << (on.Frames ? "on" : "off") << ", gravity " << (on.Gravity ? "on" : "off") << ", clock "
         << (on.Clock ? "on" : "off");
}

constexpr TTimersOn AllOn{true, true, true}, AllOff{false, false, false};

// What the player sees while a box is open.
struct TUnderBox {
    TTimersOn Timers;
    bool Welcome, Explosion;
};

// Records the window as it is under every box that opens.
void WatchBoxes(TFakeWindow& window, std::vector<TUnderBox>& seen) {
    // Both captures are references, so the window and the vector must outlive every box the test
    // opens. Each snapshot is copied at the moment a box opens, because the window at the end of a
    // command no longer shows what was running or visible under the box.
    window.UnderEachBox = [&window, &seen] {
        seen.push_back({TimersOf(window), window.WelcomeVisible, window.ExplosionVisible});
    };
}

// A window as it is while a level is in progress: every timer on, the welcome picture hidden.
TFakeWindow WindowDuringALevel() {
    TFakeWindow window;
    // The array is indexed by the number of the enumerator, hence the cast.
    for (TFlowTimer timer : AllTimers) window.Timers[static_cast<int>(timer)] = true;
    window.WelcomeVisible = false;
    return window;
}

// A level in progress on a generated board, as the first new-game command leaves it.
struct TLevelInProgress : ::testing::Test {
    TGameState State;
    TRandomSource Random;
    TFakeWindow Window;

    // GoogleTest builds a fresh fixture for each test, so changes to State never leak from one to
    // the next. The log of the window is cleared after the first command, which leaves only the
    // boxes and calls that the test itself causes.
    void SetUp() override {
        StartNewLevel(State, Random, Window);
        Window.ClearCalls();
    }
};

}  // namespace

TEST(StartNewLevel, FirstCommandGeneratesWithoutAsking) {
    TGameState state;
    TRandomSource random;
    TFakeWindow window;  // as at program start: the welcome picture over the board, frames off
    StartNewLevel(state, random, window);
    EXPECT_EQ(window.Boxes, TBoxes{});
    EXPECT_EQ(TimersOf(window), AllOn);
    EXPECT_FALSE(window.WelcomeVisible);
    // These are the values ComputeLevelParameters gives for Level 1: a time limit of 20 + 1/2 =
    // 20, a move limit of 30 + 1/5 = 30 and 11 - 1/5 = 11 infotrons to collect, all in integer
    // division.
    EXPECT_EQ(state.TimeLeft, 20);
    EXPECT_EQ(state.MoveLimit, 30);
    EXPECT_EQ(state.InfotronsNeeded, 11);
    EXPECT_EQ(state.LevelOver, 0);
    EXPECT_EQ(state.Paused, 0);
    EXPECT_EQ(state.Board.At(state.PlayerRow, state.PlayerCol), ctPlayer);
}

TEST_F(TLevelInProgress, CancelOnTheGiveUpQuestionRestartsTheClockOnTheSameBoard) {
    // Each value differs from what a new level would hold, so a field that is reset and a field
    // that is kept can be told apart afterwards.
    State.MovesUsed = 7;
    State.InfotronsNeeded = 4;
    State.TimeLeft = 3;
    State.Score = 55;
    const TGameState before = State;
    const TRandomSource randomBefore = Random;
    Window.Answers = {mrCancel};
    std::vector<TUnderBox> underBox;
    WatchBoxes(Window, underBox);

    StartNewLevel(State, Random, Window);

    EXPECT_EQ(Window.Boxes, TBoxes{"question Вы действительно уверены? / Вы в тупике? -> Cancel"});
    ASSERT_EQ(underBox.size(), 1u);
    EXPECT_EQ(underBox[0].Timers, AllOn) << "the level goes on under the question";
    EXPECT_EQ(TimersOf(Window), AllOn);
    EXPECT_FALSE(Window.WelcomeVisible);
    EXPECT_EQ(State.TimeLeft, State.TimeLimit);
    EXPECT_EQ(State.InfotronsNeeded, 11) << "back at the full count of the level";
    // The expected state is the earlier one with just two fields replaced. Comparing whole states
    // means that a change to any other field fails here, even one nobody thought to list.
    TGameState expected = before;
    expected.TimeLeft = State.TimeLimit;
    expected.InfotronsNeeded = 11;
    EXPECT_EQ(State, expected) << "board, player, MovesUsed, Score, LevelOver and Paused untouched";
    // An unchanged random source shows that no new board was drawn, not even one that was thrown
    // away.
    EXPECT_EQ(Random, randomBefore);
}

TEST_F(TLevelInProgress, OkOnTheGiveUpQuestionLosesAndTheNextCommandGenerates) {
    State.Score = 100;
    State.Level = 5;
    const TBoard board = State.Board;
    // Only the question takes an answer from this queue. The loss box that follows is logged
    // without a result, so one entry is enough for two boxes.
    Window.Answers = {mrOk};
    std::vector<TUnderBox> underBox;
    WatchBoxes(Window, underBox);

    StartNewLevel(State, Random, Window);

    EXPECT_EQ(Window.Boxes, (TBoxes{"question Вы действительно уверены? / Вы в тупике? -> OK", "Вы проиграли"}));
    ASSERT_EQ(underBox.size(), 2u);
    EXPECT_EQ(underBox[0].Timers, AllOn) << "the level goes on under the question";
    EXPECT_EQ(underBox[1].Timers, AllOff) << "and stands still under the loss";
    EXPECT_FALSE(underBox[1].Welcome) << "the board lies open under the loss";
    EXPECT_EQ(TimersOf(Window), AllOff);
    EXPECT_TRUE(Window.WelcomeVisible);
    // The penalty is 100 / 3 + 5 = 38, which leaves 62.
    EXPECT_EQ(State.Score, 62);
    EXPECT_EQ(State.LevelOver, 1);
    EXPECT_EQ(State.Paused, 1);
    EXPECT_EQ(State.Board, board) << "the old board stays under the welcome picture";

    Window.ClearCalls();
    // LevelOver is 1 after the loss, so this second command goes straight to a new board without a
    // question.
    StartNewLevel(State, Random, Window);
    EXPECT_EQ(Window.Boxes, TBoxes{});
    EXPECT_EQ(TimersOf(Window), AllOn);
    EXPECT_FALSE(Window.WelcomeVisible);
    EXPECT_EQ(State.LevelOver, 0);
    EXPECT_NE(State.Board, board);
}

TEST_F(TLevelInProgress, TheLevelGoesOnUnderTheGiveUpQuestion) {
    // The clock ran out while the question was open: the frame loses under the box, and OK
    // afterwards loses once more.
    State.Score = 90;
    State.Level = 3;
    Window.Answers = {mrOk};
    // CheckLimits opens a loss box from inside the question, so two boxes are nested here. Code
    // that runs after a question therefore can't assume that the state is still what it was when
    // the question opened.
    Window.OnBox = [&] {
        State.TimeLeft = -1;
        CheckLimits(State, Window);
    };
    StartNewLevel(State, Random, Window);
    EXPECT_EQ(Window.Boxes,
              (TBoxes{"question Вы действительно уверены? / Вы в тупике? -> OK", "Вы проиграли", "Вы проиграли"}));
    // The second penalty is taken from the score the first one left: 90 - (30 + 3) = 57, then 57 -
    // (19 + 3) = 35.
    EXPECT_EQ(State.Score, (90 - (30 + 3)) - (57 / 3 + 3));
    EXPECT_EQ(TimersOf(Window), AllOff);
}

TEST(WinLevel, BoxesScoresAndLevels) {
    // One row gives the level and score before the win, the answers to any question, and the
    // boxes, score, level and end request expected after it.
    struct TCase {
        std::int32_t Level, Score;
        std::deque<TModalResult> Answers;
        TBoxes Boxes;
        std::int32_t NewScore, NewLevel;
        bool Terminates;
    };
    // A win adds the level to the score and then raises the level: 10 + 50 = 60 and level 51.
    // Above level 50 the score before the addition decides the box: below 200 one question, above
    // 200 another, and at exactly 200 none. OK on the shortage question counts the win as one at
    // level 9, so 150 becomes 159 and the next level is 10, while Cancel gives 150 + 51 = 201 and
    // level 52. In the last row both additions wrap around.
    const TCase cases[] = {
        {50, 10, {}, {"Вы победили!!"}, 60, 51, false},
        {1, 0, {}, {"Вы победили!!"}, 1, 2, false},
        {51, 150, {mrOk}, {"question Вы не набрали 200 очков / Победа!??? -> OK"}, 159, 10, false},
        {51, 150, {mrCancel}, {"question Вы не набрали 200 очков / Победа!??? -> Cancel"}, 201, 52, false},
        {51, 199, {mrOk}, {"question Вы не набрали 200 очков / Победа!??? -> OK"}, 208, 10, false},
        {51, 200, {}, {}, 251, 52, false},
        {51, 250, {mrOk}, {"question Вы прошли GRIMSTOL!! / Победа!!! -> OK"}, 301, 52, true},
        {51, 250, {mrCancel}, {"question Вы прошли GRIMSTOL!! / Победа!!! -> Cancel"}, 301, 52, false},
        {std::numeric_limits<std::int32_t>::max(),
         201,
         {mrCancel},
         {"question Вы прошли GRIMSTOL!! / Победа!!! -> Cancel"},
         std::numeric_limits<std::int32_t>::min() + 200,
         std::numeric_limits<std::int32_t>::min(),
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE("Level " + std::to_string(c.Level) + ", Score " + std::to_string(c.Score));
        TGameState state;
        state.Level = c.Level;
        state.Score = c.Score;
        state.LevelOver = 0;
        // Both counters start away from zero, so the checks below can show that a win resets
        // MovesUsed but leaves TimeLeft at 7.
        state.MovesUsed = 12;
        state.TimeLeft = 7;
        TFakeWindow window = WindowDuringALevel();
        window.Answers = c.Answers;
        std::vector<TUnderBox> underBox;
        WatchBoxes(window, underBox);
        WinLevel(state, window);
        EXPECT_EQ(window.Boxes, c.Boxes);
        // The row with score 200 opens no box, so this loop has nothing to check there. The
        // comparison of Boxes above is what pins that case.
        for (const TUnderBox& box : underBox) {
            EXPECT_EQ(box.Timers, AllOff) << "nothing moves under the box";
            EXPECT_FALSE(box.Welcome) << "the won board lies open under the box";
        }
        EXPECT_EQ(TimersOf(window), AllOff);
        EXPECT_TRUE(window.WelcomeVisible);
        EXPECT_EQ(state.Score, c.NewScore);
        EXPECT_EQ(state.Level, c.NewLevel);
        EXPECT_EQ(window.TerminateRequested, c.Terminates);
        EXPECT_EQ(state.LevelOver, 1);
        EXPECT_EQ(state.Paused, 1);
        EXPECT_EQ(state.MovesUsed, 0);
        EXPECT_EQ(state.TimeLeft, 7);
    }
}

TEST(LoseLevel, PenaltyIsAThirdOfTheScorePlusTheLevelNeverBelowZero) {
    struct TCase {
        std::int32_t Score, Level, NewScore;
    };
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    // The new score is Score - (Score / 3 + Level), held at 0 from below: 10 - (3 + 2) = 5, and a
    // negative level softens the penalty, as in 1500 - (500 - 7) = 1007. In the last row the
    // subtraction passes the top of the range and wraps to a negative number, so the result is 0.
    const TCase cases[] = {
        {100, 5, 62}, {10, 2, 5},    {0, 1, 0}, {-10, 1, 0}, {1500, -7, 1007}, {Max, 0, Max - Max / 3},
        {Min, 1, 0},  {Max, Min, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE("Score " + std::to_string(c.Score) + ", Level " + std::to_string(c.Level));
        TGameState state;
        state.Score = c.Score;
        state.Level = c.Level;
        state.LevelOver = 0;
        state.MovesUsed = 9;
        TFakeWindow window = WindowDuringALevel();
        std::vector<TUnderBox> underBox;
        WatchBoxes(window, underBox);
        LoseLevel(state, window);
        EXPECT_EQ(state.Score, c.NewScore);
        EXPECT_EQ(window.Boxes, TBoxes{"Вы проиграли"});
        ASSERT_EQ(underBox.size(), 1u);
        EXPECT_EQ(underBox[0].Timers, AllOff);
        EXPECT_FALSE(underBox[0].Welcome) << "the lost board lies open under the box";
        EXPECT_EQ(TimersOf(window), AllOff);
        EXPECT_TRUE(window.WelcomeVisible);
        EXPECT_EQ(state.Level, c.Level);
        EXPECT_EQ(state.LevelOver, 1);
        EXPECT_EQ(state.Paused, 1);
        EXPECT_EQ(state.MovesUsed, 0);
    }
}

TEST(CheckLimits, LosesOnlyBeyondTheBudgetAndBelowZeroTime) {
    struct TCase {
        std::int32_t MovesUsed, TimeLeft;
        std::size_t Losses;
        std::int32_t NewScore;
    };
    // In the last row the score goes 100 - 38 = 62, then 62 - (20 + 5) = 37. A loss sets MovesUsed
    // to 0, so the move limit has to be tested before the loss for the clock is carried out,
    // otherwise the second loss would vanish.
    const TCase cases[] = {
        {40, 0, 0, 100},  // both exactly at their limits: still allowed
        {41, 5, 1, 62},   // one move beyond the budget
        {3, -1, 1, 62},   // the clock below zero
        {41, -1, 2, 37},  // both in one frame: two losses, two penalties
    };
    for (const TCase& c : cases) {
        TGameState state;
        state.MoveLimit = 40;
        state.MovesUsed = c.MovesUsed;
        state.TimeLeft = c.TimeLeft;
        state.Score = 100;
        state.Level = 5;
        TFakeWindow window = WindowDuringALevel();
        CheckLimits(state, window);
        SCOPED_TRACE("MovesUsed " + std::to_string(c.MovesUsed) + ", TimeLeft " + std::to_string(c.TimeLeft));
        // This builds as many copies of the loss text as the row expects, and an empty list for 0.
        EXPECT_EQ(window.Boxes, TBoxes(c.Losses, "Вы проиграли"));
        EXPECT_EQ(TimersOf(window), c.Losses == 0 ? AllOn : AllOff);
        EXPECT_EQ(state.Score, c.NewScore);
        EXPECT_EQ(state.TimeLeft, c.TimeLeft) << "a loss leaves the clock as it is";
    }
}

TEST(ExplodePlayer, ShowsTheExplosionOverThePlayerWhileTheLossIsShown) {
    TGameState state;
    // The explosion is placed by PlayerRow and PlayerCol alone: no player cell is put on the board
    // here.
    state.PlayerRow = 5;
    state.PlayerCol = 10;
    state.Score = 30;
    state.Level = 2;
    TFakeWindow window = WindowDuringALevel();
    std::vector<TUnderBox> underBox;
    WatchBoxes(window, underBox);

    ExplodePlayer(state, window);

    EXPECT_EQ(window.Boxes, TBoxes{"Вы проиграли"});
    ASSERT_EQ(underBox.size(), 1u);
    EXPECT_TRUE(underBox[0].Explosion);
    EXPECT_FALSE(underBox[0].Welcome);
    EXPECT_EQ(underBox[0].Timers, AllOff);
    EXPECT_EQ(window.ExplosionRow, 5);
    EXPECT_EQ(window.ExplosionCol, 10);
    EXPECT_FALSE(window.ExplosionVisible);
    EXPECT_TRUE(window.WelcomeVisible);
    // The penalty is 30 / 3 + 2 = 12.
    EXPECT_EQ(state.Score, 18);
    EXPECT_EQ(state.Paused, 1);
    // LoseLevel alone leaves every timer off. Here frames and gravity run again once the box is
    // closed, so gravity ticks can still arrive after a crush.
    EXPECT_EQ(TimersOf(window), (TTimersOn{true, true, false})) << "the clock stands still after a crush";
}

TEST(ClockTick, CountsDownWithoutALowerBound) {
    TGameState state;
    state.TimeLeft = 0;
    ClockTick(state);
    EXPECT_EQ(state.TimeLeft, -1);
    // The counter wraps from the lowest value to the highest. ClockTick itself never ends a level:
    // that is left to CheckLimits, which loses once the time is below zero.
    state.TimeLeft = std::numeric_limits<std::int32_t>::min();
    ClockTick(state);
    EXPECT_EQ(state.TimeLeft, std::numeric_limits<std::int32_t>::max());
}

TEST(FinalVictory, AsksToEndAndTheKeyEventRunsOn) {
    // The exit stands right of the player, and InfotronsNeeded of 0 below opens it, so a single
    // key press wins.
    TGameState state = StateWithBoard({"", "", "", "PE"});
    state.Level = 51;
    state.Score = 250;
    state.LevelOver = 0;
    state.InfotronsNeeded = 0;
    TRandomSource random;
    TFakeWindow window;
    window.Answers = {mrOk};
    KeyDown(state, random, window, VkRight);
    EXPECT_TRUE(window.TerminateRequested);
    EXPECT_EQ(state.Score, 301);
    EXPECT_EQ(state.Level, 52);
    // WinLevel sets MovesUsed to 0 and returns, and the key handler then counts the move, which
    // gives 1. The exit still blocks the step, so the player stays in column 0.
    EXPECT_EQ(state.MovesUsed, 1) << "the move is tried and counted after the win";
    EXPECT_EQ(state.PlayerCol, 0);
    EXPECT_EQ(state.Board.At(3, 1), ctExit);
}

}  // namespace grimstol
