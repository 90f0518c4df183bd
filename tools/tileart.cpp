// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "tools/tileart.h"

#include <algorithm>

namespace grimstol {

// Gives tile drawing its noise, square roots, colour changes and soft ellipse edges. No function
// keeps state, so equal arguments give equal results. Colour results pass through Clamp, which
// saturates a channel instead of letting it wrap, and EllipseCoverage returns the same 0 to 255
// range that Mix takes as alpha.
std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        seed * 0x9E3779B9u ^ static_cast<std::uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

std::int64_t ISqrt(std::int64_t v) {
    if (v <= 0) return 0;
    std::int64_t r = 0, bit = std::int64_t{1} << 62;
    while (bit > v) bit >>= 2;
    // Settles one binary digit of the root per pass, highest first. For v = 10, bit 4 leaves v =
    // 6, r = 4; bit 1 leaves v = 1, r = 3.
    while (bit != 0) {
        if (v >= r + bit) {
            v -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    return r;
}

namespace {
std::uint8_t Clamp(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }
}  // namespace

TRgb Shade(TRgb c, int delta) { return {Clamp(c.R + delta), Clamp(c.G + delta), Clamp(c.B + delta)}; }

TRgb Scale(TRgb c, int percent) {
    return {Clamp(c.R * percent / 100), Clamp(c.G * percent / 100), Clamp(c.B * percent / 100)};
}

TRgb Mix(TRgb a, TRgb b, int alpha) {
    alpha = std::clamp(alpha, 0, 255);
    // Adding 127 rounds to nearest: 0 and 1 at alpha 128 give 255 / 255 = 1, not 0.
    auto m = [alpha](int u, int v) { return Clamp((u * (255 - alpha) + v * alpha + 127) / 255); };
    return {m(a.R, b.R), m(a.G, b.G), m(a.B, b.B)};
}

int EllipseCoverage(int x, int y, int cx, int cy, int rx, int ry) {
    // Sample centres at quarter-pixel positions 4x + 0.5 .. 4x + 3.5, in eighths to stay whole.
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const std::int64_t dx = (8 * x + 2 * sx + 1) - 2 * cx;
            const std::int64_t dy = (8 * y + 2 * sy + 1) - 2 * cy;
            const std::int64_t a = 2 * rx, b = 2 * ry;
            // The ellipse equation multiplied out, so a zero radius divides nothing.
            if (dx * dx * b * b + dy * dy * a * a <= a * a * b * b) ++inside;
        }
    return inside * 255 / 16;
}

}  // namespace grimstol
