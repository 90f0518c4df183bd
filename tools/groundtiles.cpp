// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include <algorithm>

#include "tools/tileart.h"
#include "tools/tiles.h"

namespace grimstol {

namespace {

constexpr TRgb Void{14, 15, 24};

// Coarse noise: hashed values on a grid of `cell` pixels, blended between grid points. The grid
// wraps round the tile, so neighbouring tiles meet without a seam.
int SmoothNoise(int x, int y, int cell, std::uint32_t seed) {
    const int gx = x / cell, gy = y / cell, fx = x % cell, fy = y % cell, n = TileSize / cell;
    auto at = [&](int i, int j) { return static_cast<int>(Hash(i % n, j % n, seed) % 256); };
    const int top = at(gx, gy) * (cell - fx) + at(gx + 1, gy) * fx;
    const int bottom = at(gx, gy + 1) * (cell - fx) + at(gx + 1, gy + 1) * fx;
    return (top * (cell - fy) + bottom * fy) / (cell * cell);  // 0..255
}

}  // namespace

TRgbPicture DrawEmptyTile() {
    TRgbPicture tile(TileSize, TileSize, Void);
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x) {
            const std::uint32_t h = Hash(x, y, 1);
            int delta = static_cast<int>(h % 5) - 2;
            if (h % 97 == 0) delta += 9;  // a faint speck of dust
            tile.Set(x, y, Shade(Void, delta));
        }
    return tile;
}

TRgbPicture DrawEarthTile() {
    const TRgb soil{118, 78, 44};
    TRgbPicture tile(TileSize, TileSize, soil);
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x) {
            const int clump = SmoothNoise(x, y, 6, 2) - 128;
            const int grain = static_cast<int>(Hash(x, y, 3) % 29) - 14;
            tile.Set(x, y, Shade(soil, clump / 6 + grain));
        }
    // Pebbles: a light top and a dark underside.
    const int pebbles[][3] = {{5, 6, 2}, {20, 4, 1}, {13, 15, 2}, {25, 18, 1}, {6, 24, 1}, {19, 25, 2}};
    for (const auto& p : pebbles) {
        const int cx = p[0], cy = p[1], r = p[2];
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                if (dx * dx + dy * dy > r * r + 1) continue;
                const TRgb stone = dy < 0 || (dy == 0 && dx < 0) ? TRgb{168, 138, 104} : TRgb{132, 104, 76};
                tile.Set(cx + dx, cy + dy, stone);
            }
        for (int dx = -r; dx <= r; ++dx) tile.Set(cx + dx, cy + r + 1, Shade(soil, -38));
    }
    return tile;
}

TRgbPicture DrawWallTile() {
    const TRgb mortar{52, 52, 58};
    const TRgb stone{128, 128, 136};
    TRgbPicture tile(TileSize, TileSize, mortar);
    // Four courses of bricks (8, 7, 8 and 7 pixels with the mortar), each offset by half a brick
    // against the one above; an even count keeps the bond across stacked tiles.
    const int courseTop[] = {0, 8, 15, 23, 30};
    for (int course = 0; course < 4; ++course) {
        const int top = courseTop[course], bottom = courseTop[course + 1] - 2;
        const int shift = course % 2 == 0 ? 0 : 8;
        for (int b = -1; b < 2; ++b) {
            const int left = b * 15 + shift, right = left + 13;
            // A brick cut by the tile's edge goes on in the next tile: same tint on both sides.
            const int tint = static_cast<int>(Hash((b + 2) % 2, course, 4) % 17) - 8;
            for (int y = top; y <= bottom; ++y)
                for (int x = std::max(left, 0); x <= std::min(right, TileSize - 1); ++x) {
                    int delta = tint + static_cast<int>(Hash(x, y, 5) % 13) - 6;
                    if (y == top || x == left)
                        delta += 34;
                    else if (y == bottom || x == right)
                        delta -= 36;
                    tile.Set(x, y, Shade(stone, delta));
                }
        }
    }
    return tile;
}

TRgbPicture DrawReservedTile() {
    // A blank steel plate with four rivets: a cell that is something, but nothing in play.
    const TRgb steel{72, 92, 116};
    TRgbPicture tile(TileSize, TileSize, Void);
    for (int y = 1; y < TileSize - 1; ++y)
        for (int x = 1; x < TileSize - 1; ++x) {
            int delta = (TileSize - x - y) / 2 + static_cast<int>(Hash(x, y, 6) % 5) - 2;
            if (x == 1 || y == 1)
                delta += 40;
            else if (x == TileSize - 2 || y == TileSize - 2)
                delta -= 40;
            tile.Set(x, y, Shade(steel, delta));
        }
    for (int cx : {5, 24})
        for (int cy : {5, 24}) {
            tile.Set(cx, cy, Shade(steel, 60));
            tile.Set(cx + 1, cy, Shade(steel, 20));
            tile.Set(cx, cy + 1, Shade(steel, 10));
            tile.Set(cx + 1, cy + 1, Shade(steel, -45));
        }
    return tile;
}

}  // namespace grimstol
