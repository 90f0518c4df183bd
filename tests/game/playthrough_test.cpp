// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <queue>

#include "game/flow.h"
#include "game/generator.h"
#include "game/gravity.h"
#include "game/moves.h"
#include "tests/support/board_text.h"
#include "tests/support/fake_window.h"

namespace grimstol {

namespace {

// The timers of the window on a simulated clock of 50 ms steps: frames every step, gravity
// every 10, the clock and the drift every 20. A frame here is only the limit check.
struct TSimulatedGame {
    TGameState State;
    TRandomSource Random;
    TFakeWindow Window;
    long Step = 0;

    void Advance(int steps) {
        for (int i = 0; i < steps; ++i) {
            ++Step;
            if (Window.TimerOn(TFlowTimer::Frames)) CheckLimits(State, Window);
            if (Step % 10 == 0 && Window.TimerOn(TFlowTimer::Gravity)) GravityTick(State, Window);
            if (Step % 20 == 0 && Window.TimerOn(TFlowTimer::Clock)) ClockTick(State);
            if (Step % 20 == 0) DriftSpreadOffset(State);
        }
    }
    void Press(std::uint16_t key) { KeyDown(State, Random, Window, key); }
};

bool Walkable(std::int32_t code) { return code == ctEmpty || code == ctEarth || code == ctInfotron; }

// The first key of a shortest walk from the player to a cell that `goal` accepts, avoiding
// cells under a boulder. Walks wrap around the edges as the moves do.
template <typename Goal>
std::optional<std::uint16_t> FirstKeyTowards(const TGameState& state, Goal goal) {
    const struct {
        int Row, Col;
        std::uint16_t Key;
    } steps[] = {{0, 1, VkRight}, {1, 0, VkDown}, {0, -1, VkLeft}, {-1, 0, VkUp}};
    std::array<int, BoardCells> firstKey;
    firstKey.fill(-1);
    std::queue<std::pair<int, int>> frontier;
    frontier.push({state.PlayerRow, state.PlayerCol});
    firstKey[static_cast<std::size_t>(state.PlayerRow * BoardCols + state.PlayerCol)] = 0;
    while (!frontier.empty()) {
        const auto [row, col] = frontier.front();
        frontier.pop();
        for (const auto& step : steps) {
            const int r = (row + step.Row + BoardRows) % BoardRows, c = (col + step.Col + BoardCols) % BoardCols;
            const std::size_t index = static_cast<std::size_t>(r * BoardCols + c);
            const bool fromStart = row == state.PlayerRow && col == state.PlayerCol;
            const int key = fromStart ? step.Key : firstKey[static_cast<std::size_t>(row * BoardCols + col)];
            if (goal(r, c)) return static_cast<std::uint16_t>(key);
            const std::int32_t above = state.Board.At((r + BoardRows - 1) % BoardRows, c);
            if (firstKey[index] != -1 || !Walkable(state.Board.At(r, c)) || above == ctBoulder ||
                above == ctFallingBoulder)
                continue;
            firstKey[index] = key;
            frontier.push({r, c});
        }
    }
    return std::nullopt;
}

// Collects the nearest infotron until the exits open, then walks to the nearest exit, with two
// frames between key presses.
void PlayTowardsTheExit(TSimulatedGame& game) {
    for (int keys = 0; game.State.LevelOver == 0 && keys < 200; ++keys) {
        const bool collecting = game.State.InfotronsNeeded > 0;
        const auto key = FirstKeyTowards(
            game.State, [&](int r, int c) { return game.State.Board.At(r, c) == (collecting ? ctInfotron : ctExit); });
        ASSERT_TRUE(key.has_value()) << "no way to the " << (collecting ? "infotron" : "exit") << game.State.Board;
        game.Press(*key);
        game.Advance(2);
    }
}

}  // namespace

TEST(Playthrough, FromTheNewGameCommandToAWin) {
    TSimulatedGame game;
    game.Advance(20);  // one drift tick: the first board of the run at SpreadOffset 1
    game.Press(VkReturn);
    ASSERT_EQ(game.State.LevelOver, 0);
    PlayTowardsTheExit(game);
    EXPECT_EQ(std::count(game.Window.Calls.begin(), game.Window.Calls.end(), "box Вы победили!!"), 1)
        << ::testing::PrintToString(game.Window.Calls);
    EXPECT_EQ(game.State.Level, 2);
    EXPECT_EQ(game.State.Score, 1);
    EXPECT_EQ(game.State.LevelOver, 1);
    EXPECT_EQ(game.State.Paused, 1);
    EXPECT_TRUE(game.Window.WelcomeVisible);
    for (TFlowTimer timer : {TFlowTimer::Frames, TFlowTimer::Gravity, TFlowTimer::Clock})
        EXPECT_FALSE(game.Window.TimerOn(timer));

    const TGameState ended = game.State;
    game.Press(VkRight);
    game.Advance(100);
    EXPECT_EQ(game.State.Board, ended.Board) << "nothing moves between levels";
    EXPECT_EQ(game.State.MovesUsed, ended.MovesUsed);
}

TEST(Playthrough, FromTheNewGameCommandToALossByTheClock) {
    TSimulatedGame game;
    game.State.Score = 30;
    game.Press(VkReturn);
    ASSERT_EQ(game.State.TimeLeft, 20);
    game.Advance(20 * 20);
    EXPECT_EQ(game.State.TimeLeft, 0);
    EXPECT_EQ(game.State.LevelOver, 0) << "a clock at 0 is still allowed";
    game.Advance(20);
    EXPECT_EQ(game.State.TimeLeft, -1);
    EXPECT_EQ(game.State.LevelOver, 0) << "nothing has checked the clock since its tick";
    game.Advance(1);
    EXPECT_EQ(game.State.LevelOver, 1);
    EXPECT_EQ(std::count(game.Window.Calls.begin(), game.Window.Calls.end(), "box Вы проиграли"), 1);
    EXPECT_EQ(game.State.Score, 30 - (10 + 1));
    EXPECT_EQ(game.State.Level, 1);
    EXPECT_EQ(game.State.Paused, 1);
    game.Advance(200);
    EXPECT_EQ(game.State.TimeLeft, -1) << "the clock stops with the level";

    game.Press(VkReturn);
    EXPECT_EQ(game.State.LevelOver, 0);
    EXPECT_EQ(game.State.TimeLeft, 20);
}

}  // namespace grimstol
