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

// One step of the state.
constexpr std::uint64_t NextRandomState(std::uint64_t state) { return state * RandomMultiplier + 1; }

// The draw a state gives: its bits 32 to 62.
constexpr std::uint32_t RandomDraw(std::uint64_t state) {
    return static_cast<std::uint32_t>(state >> 32) & 0x7FFFFFFFu;
}

// Advances the state one step and returns its draw.
inline std::int32_t NextRandom(TRandomSource& random) {
    random.RandomState = NextRandomState(random.RandomState);
    return static_cast<std::int32_t>(RandomDraw(random.RandomState));
}

// 0 for n == 0 without drawing; otherwise one draw modulo n. The draw is not negative, so
// neither is the remainder, and INT32_MIN / -1 cannot arise.
inline std::int32_t RandomBelow(TRandomSource& random, std::int32_t n) {
    if (n == 0) return 0;
    return NextRandom(random) % n;
}

// Many steps in one: the state after them is Mul * state + Add.
struct TRandomJump {
    std::uint64_t Mul = 1, Add = 0;

    constexpr std::uint64_t operator()(std::uint64_t state) const { return Mul * state + Add; }
};

// The jump of `steps` steps, in O(log steps).
constexpr TRandomJump RandomJump(std::uint64_t steps) {
    // x -> a*x + c applied `steps` times, by squaring the map: (a, c) o (a, c) = (a*a, a*c + c).
    TRandomJump power{RandomMultiplier, 1}, jump;
    for (; steps != 0; steps >>= 1) {
        if (steps & 1u) jump = {jump.Mul * power.Mul, jump.Add * power.Mul + power.Add};
        power = {power.Mul * power.Mul, power.Add * power.Mul + power.Add};
    }
    return jump;
}

// The state after `steps` draws.
void SkipRandom(TRandomSource& random, std::uint64_t steps);

}  // namespace grimstol
