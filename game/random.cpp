// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "game/random.h"

namespace grimstol {

void SkipRandom(TRandomSource& random, std::uint64_t steps) {
    // x -> a*x + c applied `steps` times, by squaring the map: (a, c) o (a, c) = (a*a, a*c + c).
    std::uint64_t mul = RandomMultiplier, add = 1;
    std::uint64_t accMul = 1, accAdd = 0;
    while (steps != 0) {
        if (steps & 1u) {
            accMul = accMul * mul;
            accAdd = accAdd * mul + add;
        }
        add = add * mul + add;
        mul = mul * mul;
        steps >>= 1;
    }
    random.RandomState = accMul * random.RandomState + accAdd;
}

}  // namespace grimstol
