// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include <gtest/gtest.h>

#include "game/moves.h"
#include "tests/support/board_text.h"
#include "tests/support/fake_window.h"

namespace grimstol {

namespace {

// Pairs each direction with its key and with the step it takes on the board, so one loop can test
// all four.
struct TDirectionCase {
    TMoveDirection Direction;
    std::uint16_t Key;
    int RowStep, ColStep;
    const char* Name;
};

const TDirectionCase Directions[] = {
    {mdRight, VkRight, 0, 1, "right"},
    {mdDown, VkDown, 1, 0, "down"},
    {mdLeft, VkLeft, 0, -1, "left"},
    {mdUp, VkUp, -1, 0, "up"},
};

// Boulders make the axis matter: one at rest can only be pushed sideways, while a falling one can
// only be entered from above or below.
bool IsHorizontal(TMoveDirection d) { return d == mdRight || d == mdLeft; }

// The player in the middle of an earth board, `code` in the destination, empty beyond it.
TGameState StateFacing(const TDirectionCase& d, std::int32_t code) {
    TGameState state = StateWithBoard({});
    // Row 10 and column 15 leave at least two cells on each side, so no case here touches the wrap
    // around the edges.
    state.PlayerRow = 10;
    state.PlayerCol = 15;
    state.Board.At(10, 15) = ctPlayer;
    state.Board.At(10 + d.RowStep, 15 + d.ColStep) = code;
    // The cell beyond is empty so that a boulder has room to be pushed into, and a refusal can
    // only come from the direction or the code.
    state.Board.At(10 + 2 * d.RowStep, 15 + 2 * d.ColStep) = ctEmpty;
    // One infotron is still needed, so the exit stays closed and a step towards it can't win.
    // Collecting the infotron brings the count to exactly 0.
    state.InfotronsNeeded = 1;
    state.LevelOver = 0;
    return state;
}

}  // namespace

TEST(MovePlayer, OutcomeByTheCodeInTheDestination) {
    struct TCase {
        TCellCode Code;
        bool MovesHorizontally, MovesVertically;
    };
    const TCase cases[] = {
        {ctEmpty, true, true},           {ctEarth, true, true},
        {ctWall, false, false},          {ctReserved, true, true},
        {ctExit, false, false},          {ctBoulder, true, false},  // pushed into the empty cell
        {ctFallingBoulder, false, true}, {ctLandedMarker, true, true},
        {ctInfotron, true, true},
    };
    for (const TDirectionCase& d : Directions) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(d.Name) + " into code " + std::to_string(c.Code));
            TGameState state = StateFacing(d, c.Code);
            const TGameState before = state;
            TFakeWindow window;
            TRandomSource random;
            KeyDown(state, random, window, d.Key);

            const bool moves = IsHorizontal(d.Direction) ? c.MovesHorizontally : c.MovesVertically;
            TGameState expected = before;
            // A key press counts as a move even when the way is blocked.
            expected.MovesUsed = 1;
            if (c.Code == ctInfotron) {
                // An infotron leaves the count two lower than before the key press, and there is
                // no stop at zero: 0 becomes -2.
                expected.MovesUsed = -2;
                expected.InfotronsNeeded = 0;
            }
            if (moves) {
                expected.Board.At(10, 15) = ctEmpty;
                expected.PlayerRow = 10 + d.RowStep;
                expected.PlayerCol = 15 + d.ColStep;
                expected.Board.At(expected.PlayerRow, expected.PlayerCol) = ctPlayer;
                if (c.Code == ctBoulder) expected.Board.At(10 + 2 * d.RowStep, 15 + 2 * d.ColStep) = ctBoulder;
            }
            // Comparing the whole state also catches a stray change elsewhere, such as a second
            // player cell or a moved boulder.
            EXPECT_EQ(state, expected) << state.Board;
            EXPECT_TRUE(window.Calls.empty());
        }
    }
}

TEST(MovePlayer, BoulderIsPushedOnlyIntoAnEmptyCell) {
    for (TCellCode beyond : {ctEarth, ctWall, ctBoulder, ctInfotron, ctExit, ctFallingBoulder}) {
        TGameState state = StateWithBoard({"", "", "#Po" + std::string(1, CellChar(beyond))});
        const TGameState before = state;
        // MovePlayer is called directly here. Counting moves belongs to KeyDown, so a refused push
        // must leave the state exactly as it was, MovesUsed included.
        MovePlayer(state, mdRight);
        EXPECT_EQ(state, before) << "beyond holds " << beyond << state.Board;
    }
}

TEST(MovePlayer, WrapsAroundEveryEdge) {
    struct TCase {
        std::vector<std::string> Board;
        TMoveDirection Direction;
        std::vector<std::string> Expected;
    };
    const std::string blank(30, '#');
    // Builds a full row of earth with only the listed columns replaced, which keeps the cases at
    // the far edge readable.
    auto row = [&](std::initializer_list<std::pair<int, char>> cells) {
        std::string r = blank;
        for (auto [col, ch] : cells) r[static_cast<std::size_t>(col)] = ch;
        return r;
    };
    // Moves across the top and bottom edges need all 20 rows spelled out, since the player leaves
    // row 19 and arrives in row 0, or the other way round.
    std::vector<std::string> bottomPlayer(20, blank), bottomExpected(20, blank);
    bottomPlayer[19] = row({{4, 'P'}});
    bottomExpected[19] = row({{4, '.'}});
    bottomExpected[0] = row({{4, 'P'}});
    std::vector<std::string> topExpected(20, blank);
    topExpected[0] = row({{4, '.'}});
    topExpected[19] = row({{4, 'P'}});
    // A push can wrap in two places. With the player in column 28 the boulder goes from 29 to 0,
    // and with the player in column 0 the boulder pushed from 29 goes to 28. In the second push
    // case the cell beyond the boulder is column 1, which holds earth, so nothing moves.
    const TCase cases[] = {
        {{row({{29, 'P'}})}, mdRight, {row({{0, 'P'}, {29, '.'}})}},
        {{row({{0, 'P'}})}, mdLeft, {row({{0, '.'}, {29, 'P'}})}},
        {bottomPlayer, mdDown, bottomExpected},
        {{row({{4, 'P'}})}, mdUp, topExpected},
        // Pushes across the edge.
        {{row({{0, '.'}, {28, 'P'}, {29, 'o'}})}, mdRight, {row({{0, 'o'}, {28, '.'}, {29, 'P'}})}},
        {{row({{0, 'o'}, {1, '#'}, {29, 'P'}})}, mdRight, {row({{0, 'o'}, {1, '#'}, {29, 'P'}})}},
        {{row({{0, 'o'}, {1, 'P'}, {29, '.'}})}, mdLeft, {row({{0, 'P'}, {1, '.'}, {29, 'o'}})}},
        {{row({{0, 'P'}, {28, '.'}, {29, 'o'}})}, mdLeft, {row({{0, '.'}, {28, 'o'}, {29, 'P'}})}},
    };
    for (const TCase& c : cases) {
        TGameState state = StateWithBoard(c.Board);
        const TGameState expected = StateWithBoard(c.Expected);
        MovePlayer(state, c.Direction);
        EXPECT_EQ(state.Board, expected.Board);
        // The expected position comes from where 'P' stands in the expected text, so the stored
        // coordinates are checked against the board.
        EXPECT_EQ(state.PlayerRow, expected.PlayerRow);
        EXPECT_EQ(state.PlayerCol, expected.PlayerCol);
    }
}

TEST(KeyDown, StepTowardsAnExitWinsOnlyOnceEnoughInfotronsAreCollected) {
    // Collecting more than the level asks for takes the count below zero, so the exit has to open
    // at 0 and at any negative value.
    for (std::int32_t needed : {1, 0, -2}) {
        TGameState state = StateWithBoard({"", "#PE"});
        state.InfotronsNeeded = needed;
        state.LevelOver = 0;
        state.MovesUsed = 5;
        TRandomSource random;
        TFakeWindow window;
        KeyDown(state, random, window, VkRight);
        const bool wins = needed <= 0;
        SCOPED_TRACE("InfotronsNeeded " + std::to_string(needed));
        EXPECT_EQ(state.PlayerCol, 1) << "the player stays beside the exit";
        EXPECT_EQ(state.Board.At(1, 2), ctExit);
        // A win resets the counter from 5 to 0 and the key press is counted after that, which
        // gives 1. Without a win the blocked step just makes it 6.
        EXPECT_EQ(state.MovesUsed, wins ? 1 : 6);
        EXPECT_EQ(state.LevelOver, wins ? 1 : 0);
        EXPECT_EQ(state.Paused, wins ? 1 : 0);
        EXPECT_EQ(std::count(window.Calls.begin(), window.Calls.end(), "box Вы победили!!"), wins ? 1 : 0);
    }
}

TEST(KeyDown, CollectingAnInfotronGivesTwoMovesBackAndOpensTheExits) {
    TGameState state = StateWithBoard({"", "#P*"});
    state.MovesUsed = 10;
    state.InfotronsNeeded = 1;
    TRandomSource random;
    TFakeWindow window;
    KeyDown(state, random, window, VkRight);
    EXPECT_EQ(state.MovesUsed, 8);
    EXPECT_EQ(state.InfotronsNeeded, 0);
    EXPECT_EQ(state.PlayerCol, 2);
}

TEST(KeyDown, PausedLocksTheArrowsButNotEnter) {
    TGameState state = StateWithBoard({"", "#P."});
    state.Paused = 1;
    TRandomSource random;
    TFakeWindow window;
    const TGameState before = state;
    for (std::uint16_t key : {VkLeft, VkUp, VkRight, VkDown}) KeyDown(state, random, window, key);
    // The comparison covers MovesUsed too, so arrows pressed while paused are not counted as
    // moves.
    EXPECT_EQ(state, before);
    KeyDown(state, random, window, VkReturn);
    EXPECT_EQ(state.Paused, 0) << "Enter still starts a level";
    EXPECT_EQ(state.LevelOver, 0);
}

TEST(KeyDown, OtherKeysDoNothing) {
    TGameState state = StateWithBoard({"", "#P."});
    TRandomSource random;
    TFakeWindow window;
    const TGameState before = state;
    // Virtual-key codes 12 and 14 lie on either side of Enter, and 36 and 41 lie just outside the
    // four arrows, so a range check that is off by one would fail here.
    for (std::uint16_t key : std::initializer_list<std::uint16_t>{0, 12, 14, 32, 36, 41, 65, 0xFFFF})
        KeyDown(state, random, window, key);
    EXPECT_EQ(state, before);
    EXPECT_TRUE(window.Calls.empty());
}

TEST(KeyDown, ArrowsMoveThePlayerOverTheEmptyStartBoard) {
    TGameState state;
    TRandomSource random;
    TFakeWindow window;
    // The player starts at row 1, column 1 even though no player cell is on the board yet. The
    // first step writes one, and the count below shows that each later step clears the cell it
    // leaves.
    KeyDown(state, random, window, VkRight);
    KeyDown(state, random, window, VkDown);
    EXPECT_EQ(state.PlayerRow, 2);
    EXPECT_EQ(state.PlayerCol, 2);
    EXPECT_EQ(state.MovesUsed, 2);
    EXPECT_EQ(state.Board.At(2, 2), ctPlayer);
    EXPECT_EQ(std::count(state.Board.Cells.begin(), state.Board.Cells.end(), ctPlayer), 1);

    KeyDown(state, random, window, VkReturn);
    // Enter generates a board, and that resets the two moves counted so far.
    EXPECT_EQ(state.MovesUsed, 0);
    EXPECT_EQ(std::count(state.Board.Cells.begin(), state.Board.Cells.end(), ctPlayer), 1);
    EXPECT_EQ(state.Board.At(state.PlayerRow, state.PlayerCol), ctPlayer);
}

}  // namespace grimstol
