// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <cassert>
#include <cstdint>

namespace grimstol {

// The remainder of a draw v < 2^31 by d from 9 to 32 without a division. With k = 35 for d up to
// 16 and 36 above, m = ceil(2^k / d) = (2^k + e) / d where 0 <= e < d <= 2^(k - 31), so v * m / 2^k
// exceeds v / d by v * e / (d * 2^k) < 1 / d, too little to reach the next integer: the quotient
// (v * m) >> k is exact. m < 2^32, so it is one 32 x 32 -> 64 bit product. For k = 35 the quotient
// is taken as (2v * m) >> 36, so that every divisor shifts by 36 and the generator's vector loop
// shifts by a constant.
struct TDivider {
    explicit TDivider(std::uint32_t d)
        : D(d), Doubled(d <= 16), M(static_cast<std::uint32_t>(Multiplier(d, Doubled ? 35 : 36))) {}

    std::uint32_t Mod(std::uint32_t v) const {
        assert(v < (std::uint32_t{1} << 31));
        const std::uint32_t r = v - static_cast<std::uint32_t>(((std::uint64_t{v} << (Doubled ? 1 : 0)) * M) >> 36) * D;
        assert(r < D);
        return r;
    }

    std::uint32_t D;
    bool Doubled;
    std::uint32_t M;

private:
    // ceil(2^k / d), with the two bounds the exactness above rests on.
    static std::uint64_t Multiplier(std::uint32_t d, int k) {
        assert(d >= 1 && d <= (std::uint32_t{1} << (k - 31)));
        const std::uint64_t m = ((std::uint64_t{1} << k) + d - 1) / d;
        assert(m < (std::uint64_t{1} << 32));
        return m;
    }
};

}  // namespace grimstol
