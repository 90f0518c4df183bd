// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <cassert>
#include <cstdint>

namespace grimstol {

// The remainder of a draw v < 2^31 by d from 9 to 32 with a product in place of a division: the
// two divisions of each placement would cost the slowest generation known over a quarter more,
// past what a new level may take. With m = ceil(2^36 / d) = (2^36 + e) / d where
// 0 <= e < d, v * m / 2^36 exceeds v / d by v * e / (d * 2^36) < 2^-5 <= 1 / d, too little to
// reach the next integer, so the quotient (v * m) >> 36 is exact; and d > 8 keeps v * m below
// 2^64.
struct TDivider {
    explicit TDivider(std::uint32_t d) : D(d), M(((std::uint64_t{1} << 36) + d - 1) / d) { assert(d >= 9 && d <= 32); }

    std::uint32_t Mod(std::uint32_t v) const {
        assert(v < (std::uint32_t{1} << 31));
        const std::uint32_t r = v - static_cast<std::uint32_t>((v * M) >> 36) * D;
        assert(r < D);
        return r;
    }

    std::uint32_t D;
    std::uint64_t M;
};

}  // namespace grimstol
