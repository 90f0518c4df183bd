// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include <gtest/gtest.h>

#include <cstdint>

#include "game/divider.h"

namespace grimstol {

// The rounding error of the multiply grows with the draw, so the largest draws are where a wrong
// multiplier or shift shows first; the smallest catch a wrong offset.
TEST(Divider, RemainderEqualsDivisionForTheSmallestAndLargestDraws) {
    constexpr std::uint32_t Span = 1u << 20, Top = 1u << 31;
    for (std::uint32_t d = 9; d <= 32; ++d) {
        const TDivider divider(d);
        for (std::uint32_t v = 0; v < Span; ++v) ASSERT_EQ(divider.Mod(v), v % d) << v << " mod " << d;
        for (std::uint32_t v = Top - Span; v < Top; ++v) ASSERT_EQ(divider.Mod(v), v % d) << v << " mod " << d;
    }
}

}  // namespace grimstol
