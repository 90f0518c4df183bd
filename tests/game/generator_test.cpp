// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "game/generator.h"
#include "tests/support/board_text.h"

namespace grimstol {

namespace {

// The table rows fill these fields by position. They all have one type, so a changed order would
// still compile and compare the wrong values.
struct TLevelRow {
    std::int32_t Level, WallCount, BoulderCount, ExitCount, InfotronCount, InfotronsNeeded, MoveLimit, TimeLimit;
};

// Counts what is left on the finished board, not what was placed: a cell that a later placement
// overwrote no longer counts for the earlier one.
int CountCells(const TBoard& board, std::int32_t code) {
    return static_cast<int>(std::count(board.Cells.begin(), board.Cells.end(), code));
}

// Level and offset go in first, then the counts and limits derived from the level. A test that
// wants other counts must set them after this call. Offsets used in this file stay within -5..5;
// both generators assert on 6.
TGameState StateForLevel(std::int32_t level, std::int32_t spreadOffset) {
    TGameState state;
    state.Level = level;
    state.SpreadOffset = spreadOffset;
    ComputeLevelParameters(state, level);
    return state;
}

constexpr std::int32_t MinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MaxInt = std::numeric_limits<std::int32_t>::max();

}  // namespace

// The rows pin truncating division and the lower bounds. Level -5 has -5 / 2 = -2, hence 32
// infotrons and a time limit of 18, where rounding down would give 33 and 17. Exits stay at 1
// below Level 10, infotrons stop at 5 from Level 50, and InfotronsNeeded stops at 1. The move and
// time limits have no such bound and go negative at Level -155.
TEST(ComputeLevelParameters, DerivesCountsAndLimitsFromTheLevel) {
    const TLevelRow rows[] = {
        {-42, -420, -32, 1, 51, 19, 22, -1}, {-10, -100, 0, 1, 35, 13, 28, 15},        {-7, -70, 3, 1, 33, 12, 29, 17},
        {0, 0, 10, 1, 30, 11, 30, 20},       {1, 10, 11, 1, 30, 11, 30, 20},           {4, 40, 14, 1, 28, 11, 30, 22},
        {-4, -40, 6, 1, 32, 11, 30, 18},     {-5, -50, 5, 1, 32, 12, 29, 18},          {5, 50, 15, 1, 28, 10, 31, 22},
        {9, 90, 19, 1, 26, 10, 31, 24},      {10, 100, 20, 2, 25, 9, 32, 25},          {20, 200, 30, 4, 20, 7, 34, 30},
        {50, 500, 60, 10, 5, 1, 40, 45},     {51, 510, 61, 10, 5, 1, 40, 45},          {55, 550, 65, 11, 5, 1, 41, 47},
        {100, 1000, 110, 20, 5, 1, 50, 70},  {-155, -1550, -145, 1, 107, 42, -1, -57},
    };
    for (const TLevelRow& row : rows) {
        TGameState state;
        ComputeLevelParameters(state, row.Level);
        SCOPED_TRACE("Level " + std::to_string(row.Level));
        EXPECT_EQ(state.WallCount, row.WallCount);
        EXPECT_EQ(state.BoulderCount, row.BoulderCount);
        EXPECT_EQ(state.ExitCount, row.ExitCount);
        EXPECT_EQ(state.InfotronCount, row.InfotronCount);
        EXPECT_EQ(state.InfotronsNeeded, row.InfotronsNeeded);
        EXPECT_EQ(state.MoveLimit, row.MoveLimit);
        EXPECT_EQ(state.TimeLimit, row.TimeLimit);
    }
}

TEST(ComputeLevelParameters, WrapsAtTheEndsOfTheRange) {
    TGameState state;
    ComputeLevelParameters(state, MaxInt);
    EXPECT_EQ(state.WallCount, -10);  // 21474836470 modulo 2^32
    EXPECT_EQ(state.BoulderCount, MinInt + 9);
    EXPECT_EQ(state.ExitCount, 429496729);
    EXPECT_EQ(state.MoveLimit, 429496759);
    EXPECT_EQ(state.TimeLimit, 1073741843);
    ComputeLevelParameters(state, MinInt);
    // Ten times -2^31 is -5 * 2^32, which leaves 0 modulo 2^32.
    EXPECT_EQ(state.WallCount, 0);
    EXPECT_EQ(state.BoulderCount, MinInt + 10);
    EXPECT_EQ(state.InfotronCount, 1073741854);
    EXPECT_EQ(state.ExitCount, 1);
}

TEST(DriftSpreadOffset, RunsACycleOfElevenTicks) {
    TGameState state;
    for (int k = 1; k <= 40; ++k) {
        DriftSpreadOffset(state);
        // The offset starts at 0 and rises by one a tick: k = 5 gives 10 % 11 - 5 = 5, k = 6 gives
        // 11 % 11 - 5 = -5, and k = 11 is back at 0. Forty ticks pass the wrap several times.
        EXPECT_EQ(state.SpreadOffset, (k + 5) % 11 - 5) << "after " << k << " ticks";
    }
    state.SpreadOffset = 4;
    DriftSpreadOffset(state);
    EXPECT_EQ(state.SpreadOffset, 5);
    DriftSpreadOffset(state);
    EXPECT_EQ(state.SpreadOffset, -5);
}

// A default TRandomSource starts from a fixed state, so its first placement is the same in every
// run. A change to the random sequence, or to how draws become a row and a column, shows here
// first.
TEST(GenerateBoard, FirstPlacementOfARunLandsAtRow4Column19) {
    TGameState state;
    TRandomSource random;
    PlaceUniform(state, random, ctWall);
    EXPECT_EQ(state.Board.At(4, 19), ctWall);
    EXPECT_EQ(CountCells(state.Board, ctWall), 1);
}

TEST(GenerateBoard, FirstBoardOfARunAtLevel1) {
    for (std::int32_t offset = -5; offset <= 5; ++offset) {
        SCOPED_TRACE("SpreadOffset " + std::to_string(offset));
        TGameState state = StateForLevel(1, offset);
        TRandomSource random;
        GenerateBoard(state, random);
        EXPECT_EQ(state.PlayerRow, 14);
        EXPECT_EQ(state.PlayerCol, 27);
        EXPECT_EQ(state.Board.At(14, 27), ctPlayer);
        EXPECT_EQ(CountCells(state.Board, ctPlayer), 1);
        // The exit is drawn at (5, 15) whatever the offset. At offsets 2 and 3 an infotron placed
        // later lands on the same cell and replaces it, so the board has no exit at all.
        const bool exitCovered = offset == 2 || offset == 3;
        EXPECT_EQ(state.Board.At(5, 15), exitCovered ? ctInfotron : ctExit) << state.Board;
        EXPECT_EQ(CountCells(state.Board, ctExit), exitCovered ? 0 : 1);
        EXPECT_EQ(CountCells(state.Board, ctFallingBoulder) + CountCells(state.Board, ctLandedMarker), 0);
        EXPECT_EQ(state.MovesUsed, 0);
        EXPECT_EQ(state.LevelOver, 0);
        EXPECT_EQ(state.Paused, 0);

        TRandomSource expected;
        // Each placement takes two draws: 10 walls, 11 boulders, a fixed 30, 1 exit, 30 infotrons
        // and the player make 83 placements, so 166 draws. The offset must not change that number.
        SkipRandom(expected, 166);
        EXPECT_EQ(random, expected) << "one generation at Level 1 draws 166 values";
    }
}

TEST(GenerateBoard, SpreadPlacementsStayInTheTopLeftRegion) {
    TGameState state = StateForLevel(20, -5);
    // Has to follow StateForLevel, which fills in 200 walls and 4 exits for Level 20.
    state.WallCount = 0;
    state.ExitCount = 0;
    TRandomSource random;
    GenerateBoard(state, random);
    for (int r = 0; r < BoardRows; ++r)
        for (int c = 0; c < BoardCols; ++c) {
            const std::int32_t code = state.Board.At(r, c);
            // Only these three codes are bound to the region; the player may stand anywhere, so it
            // is not checked.
            if (code == ctBoulder || code == ctEmpty || code == ctInfotron) {
                EXPECT_TRUE(r < 10 && c < 20) << "row " << r << " column " << c << state.Board;
            }
        }
}

TEST(GenerateBoard, CountsOfZeroOrLessPlaceNothing) {
    TGameState state = StateForLevel(-10, 0);  // no walls and no boulders
    TRandomSource random;
    GenerateBoard(state, random);
    EXPECT_EQ(CountCells(state.Board, ctWall), 0);
    EXPECT_EQ(CountCells(state.Board, ctBoulder), 0);
    TRandomSource expected;
    // Level -10 gives -100 walls and 0 boulders, and neither may use up a draw. What remains is
    // the fixed 30, 1 exit, 35 infotrons and the player.
    SkipRandom(expected, 2 * (30 + 1 + 35 + 1));
    EXPECT_EQ(random, expected);
}

// The jump over a covered phase must leave exactly what placing one by one leaves.
TEST(GenerateBoard, EqualsOneByOneGeneration) {
    const std::int32_t levels[] = {-1000000, -155, -42, -11, -10, -7, -5,  -1,  0,   1,   2,    5,    10,
                                   49,       50,   51,  55,  60,  99, 100, 250, 420, 421, 1000, 4321, 100000};
    for (std::int32_t level : levels) {
        for (std::int32_t offset = -5; offset <= 5; ++offset) {
            TGameState fast = StateForLevel(level, offset), plain = fast;
            TRandomSource fastRandom, plainRandom;
            // Both sources must start alike, or the comparison means nothing. The unsigned product
            // wraps modulo 2^64, so negative levels are fine too, and Level 0 covers a random
            // state of 0.
            fastRandom.RandomState = plainRandom.RandomState =
                std::uint64_t{0x9E3779B97F4A7C15} * static_cast<std::uint64_t>(level);
            GenerateBoard(fast, fastRandom);
            GenerateBoardOneByOne(plain, plainRandom);
            ASSERT_EQ(fast, plain) << "Level " << level << ", SpreadOffset " << offset << fast.Board << plain.Board;
            ASSERT_EQ(fastRandom, plainRandom) << "Level " << level << ", SpreadOffset " << offset;
        }
    }
}

// Neither the states nor the random sources are reset between rounds, so each generation starts on
// the board the previous one left. Anything carried over differently by the two generators shows
// up here, as would a player left from the round before.
TEST(GenerateBoard, SeveralGenerationsInARowMatchOneByOne) {
    TGameState fast, plain;
    TRandomSource fastRandom, plainRandom;
    const std::int32_t run[] = {1, 2, 3, 60, 1, -3, 5000, 51, 9, 10, 777, -20};
    for (std::size_t i = 0; i < std::size(run); ++i) {
        for (TGameState* s : {&fast, &plain}) {
            // The cast comes before the subtraction because i is unsigned: 0 - 5 would wrap
            // instead of giving -5.
            s->SpreadOffset = static_cast<std::int32_t>(i % 11) - 5;
            ComputeLevelParameters(*s, run[i]);
        }
        GenerateBoard(fast, fastRandom);
        GenerateBoardOneByOne(plain, plainRandom);
        ASSERT_EQ(fast, plain) << "generation " << i << fast.Board << plain.Board;
        ASSERT_EQ(fastRandom, plainRandom) << "generation " << i;
        EXPECT_EQ(CountCells(fast.Board, ctPlayer), 1);
    }
}

// The jump against placing one by one.
void ExpectEqualOneByOne(std::int32_t level, std::int32_t offset, std::uint64_t randomState) {
    TGameState fast = StateForLevel(level, offset), plain = fast;
    TRandomSource fastRandom{randomState}, plainRandom{randomState};
    GenerateBoard(fast, fastRandom);
    GenerateBoardOneByOne(plain, plainRandom);
    // EXPECT rather than ASSERT, so the random states are compared even when the boards differ.
    // The message holds all three inputs, enough to repeat a failing case by itself.
    EXPECT_EQ(fast, plain) << "Level " << level << ", SpreadOffset " << offset << ", random state " << randomState
                           << fast.Board << plain.Board;
    EXPECT_EQ(fastRandom, plainRandom) << "Level " << level << ", SpreadOffset " << offset << ", random state "
                                       << randomState;
}

// Random states reach every bit pattern of the draws; the levels run from phases that place too
// few to cover their cells, through those that just cover them, to those that cover them early.
TEST(GenerateBoard, RandomLevelsAndStatesEqualOneByOne) {
    // A fixed seed with plain remainders gives the same cases on every run and with every standard
    // library; the results of the library's distributions may differ between implementations.
    std::mt19937_64 seed(7);
    for (int i = 0; i < 120; ++i) {
        const std::int32_t span = i % 2 ? 2000 : 100000;
        // With a span of 2000 the remainder runs from 0 to 4000 and the level from -2000 to 2000.
        // The cast to a signed type must precede the subtraction.
        const std::int32_t level = static_cast<std::int32_t>(seed() % static_cast<std::uint64_t>(2 * span + 1)) - span;
        const std::int32_t offset = static_cast<std::int32_t>(seed() % 11) - 5;
        ExpectEqualOneByOne(level, offset, seed());
    }
}

// One by one these take seconds, so they are checked against the draw count: the random state
// must be the one after exactly every draw of the generation.
TEST(GenerateBoard, HugeLevelsDrawEveryValue) {
    // 214748364 is the last level whose wall count fits, at 2147483640; one level higher it wraps
    // to a negative number and no walls are placed.
    for (std::int32_t level : {MaxInt, MinInt, 200000000, 214748364, 214748365}) {
        TGameState state = StateForLevel(level, 5);
        // Negative counts draw nothing, so they must count as 0 in the sum. The 64-bit type
        // matters: Level 214748364 takes 4810363444 draws, more than 32 bits hold.
        auto draws = [](std::int32_t count) { return count > 0 ? std::uint64_t(count) : 0; };
        const std::uint64_t total = 2 * (draws(state.WallCount) + draws(state.BoulderCount) + 30 +
                                         draws(state.ExitCount) + draws(state.InfotronCount) + 1);
        TRandomSource random, expected;
        GenerateBoard(state, random);
        SkipRandom(expected, total);
        EXPECT_EQ(random, expected) << "Level " << level;
        EXPECT_EQ(CountCells(state.Board, ctPlayer), 1);
    }
}

}  // namespace grimstol

namespace grimstol {

// Both ends of the range, compared with the full one-by-one generation (seconds of draws).
TEST(GenerateBoardSlow, EndsOfTheRangeEqualOneByOneGeneration) {
    // The two ends load different phases. At the highest level walls and boulders wrap to negative
    // counts and 429496729 exits remain; at the lowest the bulk is 1073741854 infotrons.
    for (std::int32_t level : {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
        TGameState fast = StateForLevel(level, 1), plain = fast;
        TRandomSource fastRandom, plainRandom;
        GenerateBoard(fast, fastRandom);
        GenerateBoardOneByOne(plain, plainRandom);
        EXPECT_EQ(fast, plain) << "Level " << level << fast.Board << plain.Board;
        EXPECT_EQ(fastRandom, plainRandom) << "Level " << level;
    }
}

// The slowest generation known: its walls, boulders and exits take 21 680 placements to cover
// their cells. Next to it, the same level from other random states.
TEST(GenerateBoardSlow, SlowestKnownCaseEqualsOneByOne) {
    // No count wraps at this level: it has 316060450 walls, 31606055 boulders and 6321209 exits.
    // The calls after this one take the outermost offsets, with random states of 1 and of all bits
    // set.
    ExpectEqualOneByOne(31606045, 3, 8545364749154022356ull);
    ExpectEqualOneByOne(31606045, -5, 1);
    ExpectEqualOneByOne(31606045, 5, 0xFFFFFFFFFFFFFFFFull);
}

}  // namespace grimstol
