// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "tools/icon.h"

#include <algorithm>
#include <cstdio>

#include "tools/tiles.h"

namespace grimstol {

namespace {

// How much of tile pixel `source` lies under icon pixel `target`, in 1/size of a tile pixel.
int Overlap(int target, int source, int size) {
    // Both pixels are measured on a line of size * TileSize units, where an icon pixel takes
    // TileSize units and a tile pixel `size`. At size 16 and a tile of 30, icon pixel 0 is 0..30
    // and tile pixel 1 is 16..32, so they share 14.
    const int lo = std::max(target * TileSize, source * size);
    const int hi = std::min((target + 1) * TileSize, (source + 1) * size);
    return std::max(0, hi - lo);
}

// The share (0..255) of icon pixel (x, y) inside a square of `size` with corners rounded by
// 3/16 of it, from 4 x 4 samples.
int RoundedSquareCoverage(int x, int y, int size) {
    const int side = 8 * size, radius = 3 * size / 2;  // in eighths of a pixel
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const int px = 8 * x + 2 * sx + 1, py = 8 * y + 2 * sy + 1;
            // The nearest point of the inner square that holds the corner centres. Along the
            // straight sides the distance to it stays within the radius, so only samples in the
            // corners can fall outside.
            const int cx = std::clamp(px, radius, side - radius), cy = std::clamp(py, radius, side - radius);
            const int dx = px - cx, dy = py - cy;
            if (dx * dx + dy * dy <= radius * radius) ++inside;
        }
    return inside * 255 / 16;
}

}  // namespace

TRgbaPicture DrawIcon(int size) {
    const TRgbPicture tile = DrawInfotronTile();
    TRgbaPicture icon(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int r = 0, g = 0, b = 0;
            // Starts at the first tile pixel that the icon pixel touches and stops at its far
            // edge; at size 16 and a tile of 30, column 1 takes tile columns 1 to 3 with weights
            // 2, 16 and 12.
            for (int sy = y * TileSize / size; sy < TileSize && sy * size < (y + 1) * TileSize; ++sy)
                for (int sx = x * TileSize / size; sx < TileSize && sx * size < (x + 1) * TileSize; ++sx) {
                    const int w = Overlap(x, sx, size) * Overlap(y, sy, size);
                    const TRgb c = tile.At(sx, sy);
                    r += w * c.R;
                    g += w * c.G;
                    b += w * c.B;
                }
            // The overlaps along each axis add up to TileSize, so the weights add up to this
            // total; half of it is added to round to nearest.
            constexpr int total = TileSize * TileSize;
            auto round = [](int v) { return static_cast<std::uint8_t>((v + total / 2) / total); };
            icon.Colour.Set(x, y, {round(r), round(g), round(b)});
            icon.Alpha[static_cast<std::size_t>(y * size + x)] =
                static_cast<std::uint8_t>(RoundedSquareCoverage(x, y, size));
        }
    return icon;
}

std::string DrawIconSvg() {
    const TRgbPicture tile = DrawInfotronTile();
    // The corner radius 5.625 is 3/16 of 30, the same rounding as in RoundedSquareCoverage.
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 30 30\""
        " shape-rendering=\"crispEdges\">\n"
        "<clipPath id=\"corners\"><rect width=\"30\" height=\"30\" rx=\"5.625\"/></clipPath>\n"
        "<g clip-path=\"url(#corners)\">\n";
    auto same = [](TRgb a, TRgb b) { return a.R == b.R && a.G == b.G && a.B == b.B; };
    char line[96];
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize;) {
            const TRgb c = tile.At(x, y);
            int run = 1;
            while (x + run < TileSize && same(tile.At(x + run, y), c)) ++run;
            // The longest line, with two-digit numbers, is 59 characters, so it fits the buffer.
            std::snprintf(line, sizeof line,
                          "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%02x%02x%02x\"/>\n", x, y, run,
                          c.R, c.G, c.B);
            svg += line;
            x += run;
        }
    svg += "</g>\n</svg>\n";
    return svg;
}

}  // namespace grimstol
