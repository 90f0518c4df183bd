// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// The invariants the code asserts: where one is broken, a build with the checks on stops at the
// check, before anything is written beyond the board.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "game/divider.h"
#include "game/generator.h"
#include "game/state.h"

namespace grimstol {
namespace {

// Pairs a label with an action that must trip an assertion. The test runs every action in a child
// process of its own and expects it to die there, so one broken invariant cannot disturb the next
// case. Board and divider cases act directly; generator cases go through GenerateAt.
struct TBrokenInvariant {
    const char* What;
    std::function<void()> Break;
};

// Builds a fresh state and random source per call, so the generators passed in differ in nothing
// but their own code and the offset.
void GenerateAt(std::int32_t spreadOffset, void (*generate)(TGameState&, TRandomSource&)) {
    TGameState state;
    state.SpreadOffset = spreadOffset;
    TRandomSource random;
    ComputeLevelParameters(state, 1);
    generate(state, random);
}

TEST(Checks, ABrokenInvariantStopsAtItsCheck) {
#ifdef NDEBUG
    GTEST_SKIP() << "the checks are off in this build (NDEBUG)";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TBrokenInvariant cases[] = {
        {"row below the floor", [] { TBoard().At(BoardRows, 0) = ctWall; }},
        {"row above the top", [] { (void)TBoard().At(-1, 0); }},
        {"column past the right edge", [] { TBoard().At(0, BoardCols) = ctWall; }},
        {"column left of the board", [] { (void)TBoard().At(3, -1); }},
        {"divisor too small for its product", [] { (void)TDivider(8); }},
        {"divisor too large for its shift", [] { (void)TDivider(33); }},
        {"draw of 2^31", [] { (void)TDivider(20).Mod(std::uint32_t{1} << 31); }},
        {"SpreadOffset 6", [] { GenerateAt(6, GenerateBoard); }},
        {"SpreadOffset 6, one by one", [] { GenerateAt(6, GenerateBoardOneByOne); }},
        {"SpreadOffset -15", [] { GenerateAt(-15, GenerateBoard); }},
        {"SpreadOffset -6, one by one", [] { GenerateAt(-6, GenerateBoardOneByOne); }},
    };
    for (const TBrokenInvariant& c : cases) EXPECT_DEATH(c.Break(), "Assertion") << c.What;
}

}  // namespace
}  // namespace grimstol
