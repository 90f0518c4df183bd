// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include <gtest/gtest.h>

#include "game/random.h"

namespace grimstol {

// Pins the generator to known outputs from its default state, then checks the bounded draw and the
// jump ahead. The later cases build on that stream: a fresh source starts at the same state, so
// comparing with TRandomSource{} shows whether a source has moved or has come back round.
TEST(RandomSource, StreamFromTheStartStateIsFixed) {
    TRandomSource random;
    EXPECT_EQ(random.RandomState, 22695478u);
    EXPECT_EQ(NextRandom(random), 1410184549);
    EXPECT_EQ(NextRandom(random), 672584604);
    EXPECT_EQ(NextRandom(random), 1915668986);
}

TEST(RandomSource, RandomBelowTakesOneDrawModuloTheBound) {
    TRandomSource random;
    // Both results follow from the fixed stream: the first draw, 1410184549, modulo 30 is 19, and
    // the second, 672584604, modulo 20 is 4.
    EXPECT_EQ(RandomBelow(random, 30), 19);
    EXPECT_EQ(RandomBelow(random, 20), 4);
}

TEST(RandomSource, RandomBelowZeroReturnsZeroWithoutDrawing) {
    TRandomSource random;
    EXPECT_EQ(RandomBelow(random, 0), 0);
    EXPECT_EQ(random, TRandomSource{});
}

TEST(RandomSource, RandomBelowIsNeverNegative) {
    TRandomSource random;
    for (std::int32_t n : {1, 7, -7, 2147483647, -2147483647 - 1}) {
        for (int i = 0; i < 1000; ++i) {
            const std::int32_t value = RandomBelow(random, n);
            ASSERT_GE(value, 0) << "n = " << n;
            // The bound is widened before its sign is changed, because -(-2147483648) does not fit
            // in 32 bits.
            ASSERT_LT(static_cast<std::int64_t>(value), n > 0 ? std::int64_t{n} : -std::int64_t{n}) << "n = " << n;
        }
    }
}

TEST(RandomSource, SkipEqualsDrawingOneByOne) {
    for (std::uint64_t steps : {0ull, 1ull, 2ull, 3ull, 166ull, 1000ull, 65537ull}) {
        TRandomSource drawn, skipped;
        drawn.RandomState = skipped.RandomState = 0x0123456789ABCDEFull;
        for (std::uint64_t i = 0; i < steps; ++i) NextRandom(drawn);
        SkipRandom(skipped, steps);
        EXPECT_EQ(skipped.RandomState, drawn.RandomState) << steps << " steps";
    }
}

TEST(RandomSource, SkipComposes) {
    // 2^40 steps in one jump equals two jumps of 2^39; the full period of the 64-bit map is 2^64.
    TRandomSource once, twice;
    SkipRandom(once, 1ull << 40);
    SkipRandom(twice, 1ull << 39);
    SkipRandom(twice, 1ull << 39);
    EXPECT_EQ(once, twice);
    TRandomSource almostAround;
    // ~0ull is 2^64 - 1 steps, so the single draw after it completes the period and must land on
    // the start state.
    SkipRandom(almostAround, ~0ull);
    NextRandom(almostAround);
    EXPECT_EQ(almostAround, TRandomSource{});
}

}  // namespace grimstol
