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
std::int32_t NextRandom(TRandomSource& random);

// 0 for n == 0 without drawing; otherwise one draw modulo n (never negative).
std::int32_t RandomBelow(TRandomSource& random, std::int32_t n);

// The state after `steps` draws, in O(log steps).
void SkipRandom(TRandomSource& random, std::uint64_t steps);

}  // namespace grimstol
