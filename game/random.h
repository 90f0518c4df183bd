// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <cstdint>

namespace grimstol {

// The generator's random source: a 64-bit linear congruential state, never reseeded, so the
// stream of boards is the same on every run.
struct TRandomSource {
    std::uint64_t RandomState = 22695478;  // the state that seeding with 1 leaves

    bool operator==(const TRandomSource&) const = default;
};

inline constexpr std::uint64_t RandomMultiplier = 0x0000015A00004E35ull;

// Advances the state one step and returns its bits 32 to 62.
inline std::int32_t NextRandom(TRandomSource& random) {
    random.RandomState = random.RandomState * RandomMultiplier + 1;
    return static_cast<std::int32_t>((random.RandomState >> 32) & 0x7FFFFFFFu);
}

// 0 for n == 0 without drawing; otherwise one draw modulo n. The draw is not negative, so
// neither is the remainder, and INT32_MIN / -1 cannot arise.
inline std::int32_t RandomBelow(TRandomSource& random, std::int32_t n) {
    if (n == 0) return 0;
    return NextRandom(random) % n;
}

// The state after `steps` draws, in O(log steps).
void SkipRandom(TRandomSource& random, std::uint64_t steps);

}  // namespace grimstol
