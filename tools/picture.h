// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <cstdint>
#include <vector>

namespace grimstol {

// A picture of colour indexes into the 16-colour table; row 0 is the top row.
struct TIndexedPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;

    TIndexedPicture(int width, int height, std::uint8_t ground)
        : Width(width), Height(height), Pixels(static_cast<std::size_t>(width * height), ground) {}

    std::uint8_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
    void Set(int x, int y, std::uint8_t index) {
        if (x >= 0 && y >= 0 && x < Width && y < Height) Pixels[static_cast<std::size_t>(y * Width + x)] = index;
    }
};

struct TRgb {
    std::uint8_t R = 0, G = 0, B = 0;
};

// A true-colour picture; row 0 is the top row.
struct TRgbPicture {
    int Width = 0;
    int Height = 0;
    std::vector<TRgb> Pixels;

    TRgbPicture(int width, int height, TRgb ground)
        : Width(width), Height(height), Pixels(static_cast<std::size_t>(width * height), ground) {}

    TRgb At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
    void Set(int x, int y, TRgb colour) {
        if (x >= 0 && y >= 0 && x < Width && y < Height) Pixels[static_cast<std::size_t>(y * Width + x)] = colour;
    }
    // Mixes `colour` over the pixel; alpha 0 leaves it, 255 replaces it.
    void Blend(int x, int y, TRgb colour, int alpha);
};

// A true-colour picture with coverage: Alpha 0 is transparent, 255 opaque; row 0 is the top row.
struct TRgbaPicture {
    TRgbPicture Colour;
    std::vector<std::uint8_t> Alpha;

    TRgbaPicture(int width, int height)
        : Colour(width, height, TRgb{}), Alpha(static_cast<std::size_t>(width * height), 0) {}
};

}  // namespace grimstol
