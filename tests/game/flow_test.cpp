// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include <gtest/gtest.h>

#include <limits>

#include "game/flow.h"
#include "game/generator.h"
#include "game/moves.h"
#include "tests/support/board_text.h"
#include "tests/support/fake_window.h"

namespace grimstol {

namespace {

using TCalls = std::vector<std::string>;

const TCalls LevelTimersOff = {"Timer1 off", "Timer2 off", "Timer3 off"};

TCalls Join(std::initializer_list<TCalls> parts) {
    TCalls all;
    for (const TCalls& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A level in progress on a generated board, as the first new-game command leaves it.
struct TLevelInProgress : ::testing::Test {
    TGameState State;
    TRandomSource Random;
    TFakeWindow Window;

    void SetUp() override {
        StartNewLevel(State, Random, Window);
        Window.ClearCalls();
    }
};

}  // namespace

TEST(StartNewLevel, FirstCommandGeneratesWithoutAsking) {
    TGameState state;
    TRandomSource random;
    TFakeWindow window;
    StartNewLevel(state, random, window);
    EXPECT_EQ(window.Calls, (TCalls{"Timer1 on", "Timer2 on", "welcome hidden", "Timer3 on"}));
    EXPECT_EQ(state.TimeLeft, 20);
    EXPECT_EQ(state.MoveLimit, 30);
    EXPECT_EQ(state.InfotronsNeeded, 11);
    EXPECT_EQ(state.LevelOver, 0);
    EXPECT_EQ(state.Paused, 0);
    EXPECT_EQ(state.Board.At(state.PlayerRow, state.PlayerCol), ctPlayer);
}

TEST_F(TLevelInProgress, CancelOnTheGiveUpQuestionRestartsTheClockOnTheSameBoard) {
    State.MovesUsed = 7;
    State.InfotronsNeeded = 4;
    State.TimeLeft = 3;
    State.Score = 55;
    const TGameState before = State;
    const TRandomSource randomBefore = Random;
    Window.Answers = {2};

    StartNewLevel(State, Random, Window);

    EXPECT_EQ(Window.Calls, (TCalls{"Timer1 on", "Timer2 on", "welcome hidden", "Timer3 on",
                                    "question Вы действительно уверены? / Вы в тупике? -> 2"}));
    EXPECT_EQ(State.TimeLeft, State.TimeLimit);
    EXPECT_EQ(State.InfotronsNeeded, 11) << "back at the full count of the level";
    TGameState expected = before;
    expected.TimeLeft = State.TimeLimit;
    expected.InfotronsNeeded = 11;
    EXPECT_EQ(State, expected) << "board, player, MovesUsed, Score, LevelOver and Paused untouched";
    EXPECT_EQ(Random, randomBefore);
}

TEST_F(TLevelInProgress, OkOnTheGiveUpQuestionLosesAndTheNextCommandGenerates) {
    State.Score = 100;
    State.Level = 5;
    const TBoard board = State.Board;
    Window.Answers = {1};

    StartNewLevel(State, Random, Window);

    EXPECT_EQ(Window.Calls, Join({{"Timer1 on", "Timer2 on", "welcome hidden", "Timer3 on",
                                   "question Вы действительно уверены? / Вы в тупике? -> 1"},
                                  LevelTimersOff,
                                  {"box Вы проиграли", "welcome shown"}}));
    EXPECT_EQ(State.Score, 62);
    EXPECT_EQ(State.LevelOver, 1);
    EXPECT_EQ(State.Paused, 1);
    EXPECT_EQ(State.Board, board) << "the old board stays under the welcome picture";

    Window.ClearCalls();
    StartNewLevel(State, Random, Window);
    EXPECT_EQ(Window.Calls, (TCalls{"Timer1 on", "Timer2 on", "welcome hidden", "Timer3 on"}));
    EXPECT_EQ(State.LevelOver, 0);
    EXPECT_NE(State.Board, board);
}

TEST_F(TLevelInProgress, TheLevelGoesOnUnderTheGiveUpQuestion) {
    // The clock ran out while the question was open: the frame loses under the box, and OK
    // afterwards loses once more.
    State.Score = 90;
    State.Level = 3;
    Window.Answers = {1};
    Window.OnBox = [&] {
        State.TimeLeft = -1;
        CheckLimits(State, Window);
    };
    StartNewLevel(State, Random, Window);
    EXPECT_EQ(std::count(Window.Calls.begin(), Window.Calls.end(), "box Вы проиграли"), 2);
    EXPECT_EQ(State.Score, (90 - (30 + 3)) - (57 / 3 + 3));
}

TEST(WinLevel, BoxesScoresAndLevels) {
    struct TCase {
        std::int32_t Level, Score;
        std::deque<int> Answers;
        TCalls Boxes;
        std::int32_t NewScore, NewLevel;
        bool Terminates;
    };
    const TCase cases[] = {
        {50, 10, {}, {"box Вы победили!!"}, 60, 51, false},
        {1, 0, {}, {"box Вы победили!!"}, 1, 2, false},
        {51, 150, {1}, {"question Вы не набрали 200 очков / Победа!??? -> 1"}, 159, 10, false},
        {51, 150, {2}, {"question Вы не набрали 200 очков / Победа!??? -> 2"}, 201, 52, false},
        {51, 199, {1}, {"question Вы не набрали 200 очков / Победа!??? -> 1"}, 208, 10, false},
        {51, 200, {}, {}, 251, 52, false},
        {51, 250, {1}, {"question Вы прошли GRIMSTOL!! / Победа!!! -> 1", "terminate"}, 301, 52, true},
        {51, 250, {2}, {"question Вы прошли GRIMSTOL!! / Победа!!! -> 2"}, 301, 52, false},
        {std::numeric_limits<std::int32_t>::max(),
         201,
         {2},
         {"question Вы прошли GRIMSTOL!! / Победа!!! -> 2"},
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
        state.MovesUsed = 12;
        state.TimeLeft = 7;
        TFakeWindow window;
        window.Answers = c.Answers;
        WinLevel(state, window);
        EXPECT_EQ(window.Calls, Join({LevelTimersOff, c.Boxes, {"welcome shown"}}));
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
    const TCase cases[] = {
        {100, 5, 62}, {10, 2, 5},    {0, 1, 0}, {-10, 1, 0}, {1500, -7, 1007}, {Max, 0, Max - Max / 3},
        {Min, 1, 0},  {Max, Min, 0},
    };
    for (const TCase& c : cases) {
        TGameState state;
        state.Score = c.Score;
        state.Level = c.Level;
        state.LevelOver = 0;
        state.MovesUsed = 9;
        TFakeWindow window;
        LoseLevel(state, window);
        EXPECT_EQ(state.Score, c.NewScore) << "Score " << c.Score << ", Level " << c.Level;
        EXPECT_EQ(window.Calls, Join({LevelTimersOff, {"box Вы проиграли", "welcome shown"}}));
        EXPECT_EQ(state.Level, c.Level);
        EXPECT_EQ(state.LevelOver, 1);
        EXPECT_EQ(state.Paused, 1);
        EXPECT_EQ(state.MovesUsed, 0);
    }
}

TEST(CheckLimits, LosesOnlyBeyondTheBudgetAndBelowZeroTime) {
    struct TCase {
        std::int32_t MovesUsed, TimeLeft;
        int Losses;
        std::int32_t NewScore;
    };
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
        TFakeWindow window;
        CheckLimits(state, window);
        SCOPED_TRACE("MovesUsed " + std::to_string(c.MovesUsed) + ", TimeLeft " + std::to_string(c.TimeLeft));
        EXPECT_EQ(std::count(window.Calls.begin(), window.Calls.end(), "box Вы проиграли"), c.Losses);
        EXPECT_EQ(state.Score, c.NewScore);
        EXPECT_EQ(state.TimeLeft, c.TimeLeft) << "a loss leaves the clock as it is";
    }
}

TEST(ExplodePlayer, ShowsTheExplosionOverThePlayerWhileTheLossIsShown) {
    TGameState state;
    state.PlayerRow = 5;
    state.PlayerCol = 10;
    state.Score = 30;
    state.Level = 2;
    TFakeWindow window;
    window.Timers[0] = true;
    bool explosionShownDuringBox = false;
    window.OnBox = [&] { explosionShownDuringBox = window.ExplosionVisible; };

    ExplodePlayer(state, window);

    EXPECT_EQ(window.Calls,
              Join({{"Timer1 off", "Timer2 off", "explosion at 350,120", "explosion shown"},
                    LevelTimersOff,
                    {"box Вы проиграли", "welcome shown", "explosion hidden", "Timer1 on", "Timer2 on"}}));
    EXPECT_TRUE(explosionShownDuringBox);
    EXPECT_EQ(state.Score, 18);
    EXPECT_EQ(state.Paused, 1);
    EXPECT_TRUE(window.TimerOn(TFlowTimer::Timer1));
    EXPECT_TRUE(window.TimerOn(TFlowTimer::Timer2));
    EXPECT_FALSE(window.TimerOn(TFlowTimer::Timer3)) << "the clock stands still after a crush";
}

TEST(ExplodePlayer, PictureLiesOneCellUpAndLeftOfThePlayer) {
    const struct {
        std::int32_t Row, Col;
        int Left, Top;
    } cases[] = {{0, 0, 50, -30}, {19, 29, 920, 540}, {14, 27, 860, 390}};
    for (const auto& c : cases) {
        TGameState state;
        state.PlayerRow = c.Row;
        state.PlayerCol = c.Col;
        TFakeWindow window;
        ExplodePlayer(state, window);
        EXPECT_EQ(window.ExplosionLeft, c.Left);
        EXPECT_EQ(window.ExplosionTop, c.Top);
    }
}

TEST(ClockTick, CountsDownWithoutALowerBound) {
    TGameState state;
    state.TimeLeft = 0;
    ClockTick(state);
    EXPECT_EQ(state.TimeLeft, -1);
    state.TimeLeft = std::numeric_limits<std::int32_t>::min();
    ClockTick(state);
    EXPECT_EQ(state.TimeLeft, std::numeric_limits<std::int32_t>::max());
}

TEST(FinalVictory, AsksToEndAndTheKeyEventRunsOn) {
    TGameState state = StateWithBoard({"", "", "", "PE"});
    state.Level = 51;
    state.Score = 250;
    state.LevelOver = 0;
    state.InfotronsNeeded = 0;
    TRandomSource random;
    TFakeWindow window;
    window.Answers = {1};
    KeyDown(state, random, window, VkRight);
    EXPECT_TRUE(window.TerminateRequested);
    EXPECT_EQ(state.Score, 301);
    EXPECT_EQ(state.Level, 52);
    EXPECT_EQ(state.MovesUsed, 1) << "the move is tried and counted after the win";
    EXPECT_EQ(state.PlayerCol, 0);
    EXPECT_EQ(state.Board.At(3, 1), ctExit);
}

}  // namespace grimstol
