// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <cstdint>

#include "tools/picture.h"

namespace grimstol {

// Small integer helpers for the tiles: no floating point, so the bytes never depend on the machine.

// A well-mixed hash of a position and a seed: our noise.
std::uint32_t Hash(int x, int y, std::uint32_t seed);

// floor(sqrt(v)) for v >= 0.
std::int64_t ISqrt(std::int64_t v);

// The colour made lighter (delta > 0) or darker, each channel clamped.
TRgb Shade(TRgb colour, int delta);

// The colour scaled by percent / 100, clamped.
TRgb Scale(TRgb colour, int percent);

TRgb Mix(TRgb a, TRgb b, int alpha);  // alpha 0 gives a, 255 gives b

// The share (0..255) of pixel (x, y) inside the ellipse with centre (cx, cy) and radii rx, ry,
// all in quarter pixels, from 4 x 4 samples.
int EllipseCoverage(int x, int y, int cx, int cy, int rx, int ry);

}  // namespace grimstol
