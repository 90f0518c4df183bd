#include "game/random.h"

namespace grimstol {

std::int32_t NextRandom(TRandomSource& random) {
    random.RandomState = random.RandomState * RandomMultiplier + 1;
    return static_cast<std::int32_t>((random.RandomState >> 32) & 0x7FFFFFFFu);
}

std::int32_t RandomBelow(TRandomSource& random, std::int32_t n) {
    if (n == 0) return 0;
    const std::int32_t value = NextRandom(random);
    // |value % n| < |n| and value >= 0, so the remainder is never negative; the one quotient
    // that overflows, INT32_MIN / -1, cannot arise because value is not negative.
    return value % n;
}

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
