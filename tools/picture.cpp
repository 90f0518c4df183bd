// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "tools/picture.h"

namespace grimstol {

void TRgbPicture::Blend(int x, int y, TRgb colour, int alpha) {
    if (x < 0 || y < 0 || x >= Width || y >= Height || alpha <= 0) return;
    if (alpha > 255) alpha = 255;
    TRgb& p = Pixels[static_cast<std::size_t>(y * Width + x)];
    auto mix = [alpha](std::uint8_t under, std::uint8_t over) {
        // Adding 127 rounds to nearest and keeps alpha 255 exact. With `under` 0, `over` 255 and
        // alpha 128 this is 32767 / 255 = 128.
        return static_cast<std::uint8_t>((under * (255 - alpha) + over * alpha + 127) / 255);
    };
    p = {mix(p.R, colour.R), mix(p.G, colour.G), mix(p.B, colour.B)};
}

}  // namespace grimstol
