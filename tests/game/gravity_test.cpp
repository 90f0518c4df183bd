// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include <gtest/gtest.h>

#include "game/gravity.h"
#include "game/moves.h"
#include "tests/support/board_text.h"
#include "tests/support/fake_window.h"

namespace grimstol {

namespace {

// Checks how boulders fall, one gravity tick at a time. The tests build a state from rows of
// characters, run GravityTick against a fake window and compare the board with one built the same
// way from the expected rows. In those rows o is a resting boulder, v a falling one, # earth and P
// the player. A crush leaves the board as it is, so it is counted from the "explosion shown"
// entries in the window's call log. The last tests press a key first, because a move can put the
// player under a boulder.
int Crushes(const TFakeWindow& window) {
    return static_cast<int>(std::count(window.Calls.begin(), window.Calls.end(), "explosion shown"));
}

}  // namespace

TEST(GravityTick, TicksTable) {
    struct TCase {
        const char* Name;
        std::vector<std::string> Before;
        // Only the board after the last tick is compared, so a step in between needs a case of its
        // own, as the shaft of five has for ticks four and five.
        int Ticks;
        std::vector<std::string> After;
    };
    // Columns are short strings; the rest of each row is earth.
    const TCase cases[] = {
        {"falls one row and rests on earth in the same tick", {"o", ".", "#"}, 1, {".", "o", "#"}},
        {"a resting boulder over earth stays", {"o", "#"}, 3, {"o", "#"}},
        {"a shaft of five: still falling after four ticks",
         {"o", ".", ".", ".", ".", ".", "#"},
         4,
         {".", ".", ".", ".", "v", ".", "#"}},
        {"a shaft of five: at rest at the bottom after five",
         {"o", ".", ".", ".", ".", ".", "#"},
         5,
         {".", ".", ".", ".", ".", "o", "#"}},
        {"a stack opens a gap of one cell",
         {"o", "o", ".", ".", ".", ".", "#"},
         2,
         {".", "v", ".", "v", ".", ".", "#"}},
        {"the upper boulder of a stack lands on the lower and keeps falling",
         {"o", "o", ".", ".", "#"},
         6,
         {".", ".", "v", "o", "#"}},
        {"a falling boulder over a wall, an exit or an infotron keeps falling", {"vvv", "WE*"}, 2, {"vvv", "WE*"}},
        {"a resting boulder over the player never crushes", {"o", "P"}, 3, {"o", "P"}},
        {"nothing rolls sideways", {"o.", "o."}, 1, {"o.", "o."}},
    };
    for (const TCase& c : cases) {
        TGameState state = StateWithBoard(c.Before);
        const TGameState expected = StateWithBoard(c.After);
        TFakeWindow window;
        for (int i = 0; i < c.Ticks; ++i) GravityTick(state, window);
        EXPECT_EQ(state.Board, expected.Board) << c.Name;
        // For a boulder over the player the board looks the same with or without a crush, so only
        // this count tells them apart.
        EXPECT_EQ(Crushes(window), 0) << c.Name;
    }
}

TEST(GravityTick, FloorCountsAsEarth) {
    std::vector<std::string> rows(20, "#");
    // Column 0 falls into the last row and rests at once, column 1 already rests there, and in
    // column 2 the lower v comes to rest while the upper does not.
    rows[18] = "o.v";
    rows[19] = ".ov";
    TGameState state = StateWithBoard(rows);
    TFakeWindow window;
    GravityTick(state, window);
    rows[18] = "..v";  // lies on a boulder, not on earth, so it keeps the falling code
    rows[19] = "ooo";
    EXPECT_EQ(state.Board, StateWithBoard(rows).Board);
    GravityTick(state, window);
    EXPECT_EQ(state.Board, StateWithBoard(rows).Board) << "the floor holds the boulders tick after tick";
}

// The same along the whole floor, so that a look one row past the board shows in every column:
// whatever lies beyond it, it is not earth in all thirty. The whole state is compared, so that a
// write past the board shows too.
TEST(GravityTick, FloorCountsAsEarthInEveryColumn) {
    const std::string full(BoardCols, 'o'), falling(BoardCols, 'v'), gap(BoardCols, '.');
    const struct {
        const char* What;
        std::vector<std::string> Before, After;  // the bottom rows; the rest is earth
    } cases[] = {
        {"resting boulders on the floor stay", {full}, {full}},
        {"falling boulders on the floor come to rest", {falling}, {full}},
        {"boulders falling into the bottom row rest there", {full, gap}, {gap, full}},
        {"falling boulders over resting ones on the floor keep falling", {falling, full}, {falling, full}},
    };
    for (const auto& c : cases) {
        auto bottom = [](const std::vector<std::string>& last) {
            // Earth fills the top so that the given rows end on the last board row: two given rows
            // follow BoardRows - 2 rows of earth.
            std::vector<std::string> rows(BoardRows - last.size(), "#");
            rows.insert(rows.end(), last.begin(), last.end());
            return rows;
        };
        TGameState state = StateWithBoard(bottom(c.Before));
        const TGameState expected = StateWithBoard(bottom(c.After));
        TFakeWindow window;
        // The expected board must be reached in the first tick and then hold, so resting a tick
        // late fails too.
        for (int tick = 1; tick <= 3; ++tick) {
            GravityTick(state, window);
            EXPECT_EQ(state.Board, expected.Board) << c.What << ", tick " << tick;
            EXPECT_TRUE(state == expected) << c.What << ", tick " << tick << ": a value past the board changed";
        }
        EXPECT_EQ(Crushes(window), 0) << c.What;
    }
}

TEST(GravityTick, BoardsWithoutLooseBouldersAreUnchanged) {
    TGameState start;  // all empty before the first level
    TGameState earth = StateWithBoard({"P*E", "W#o"});
    for (TGameState* state : {&start, &earth}) {
        const TBoard before = state->Board;
        TFakeWindow window;
        GravityTick(*state, window);
        EXPECT_EQ(state->Board, before);
        EXPECT_TRUE(window.Calls.empty());
    }
}

TEST(GravityTick, BoulderFallingOntoThePlayerCrushesInTheTickItArrives) {
    TGameState state = StateWithBoard({"o", ".", "P"});
    state.PlayerRow = 2;
    state.PlayerCol = 0;
    TFakeWindow window;
    GravityTick(state, window);
    // The boulder stops in row 1 and keeps v, since the player below is not earth; that v makes
    // the next tick crush again.
    EXPECT_EQ(state.Board, StateWithBoard({".", "v", "P"}).Board);
    EXPECT_EQ(Crushes(window), 1);
    EXPECT_EQ(window.ExplosionRow, 2) << "over the player's cell";
    EXPECT_EQ(window.ExplosionCol, 0);

    GravityTick(state, window);
    EXPECT_EQ(Crushes(window), 2) << "the crushed player is crushed again on the next tick";
    EXPECT_EQ(state.Board, StateWithBoard({".", "v", "P"}).Board) << "the crush takes nothing off the board";
}

TEST(GravityTick, PlayerWhoStepsDownFromUnderABoulderIsCrushedNextTick) {
    TGameState state = StateWithBoard({"#o", "#P", "#."});
    TRandomSource random;
    TFakeWindow window;
    KeyDown(state, random, window, VkDown);
    ASSERT_EQ(state.PlayerRow, 2);
    GravityTick(state, window);
    EXPECT_EQ(state.Board, StateWithBoard({"#.", "#v", "#P"}).Board);
    EXPECT_EQ(Crushes(window), 1);
}

TEST(GravityTick, CollectingTheInfotronUnderAFallingBoulderIsFatal) {
    TGameState state = StateWithBoard({"v", "*", "P"});
    TRandomSource random;
    TFakeWindow window;
    GravityTick(state, window);
    ASSERT_EQ(Crushes(window), 0);
    KeyDown(state, random, window, VkUp);
    ASSERT_EQ(state.PlayerRow, 1);
    // The boulder does not move in this tick: a v directly above the player is enough.
    GravityTick(state, window);
    EXPECT_EQ(Crushes(window), 1);
}

TEST(GravityTick, PushingAwayTheBoulderUnderAFallingOneIsFatal) {
    // The pushed boulder goes to column 2 and the player takes its place under the v.
    TGameState state = StateWithBoard({".v", "Po."});
    TRandomSource random;
    TFakeWindow window;
    KeyDown(state, random, window, VkRight);
    EXPECT_EQ(state.Board, StateWithBoard({".v", ".Po"}).Board);
    GravityTick(state, window);
    EXPECT_EQ(Crushes(window), 1);
}

}  // namespace grimstol
