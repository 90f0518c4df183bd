#include "tools/tileart.h"
#include "tools/tiles.h"

namespace grimstol {

namespace {

constexpr TRgb Void{14, 15, 24};

// Coarse noise: hashed values on a grid of `cell` pixels, blended between grid points.
int SmoothNoise(int x, int y, int cell, std::uint32_t seed) {
    const int gx = x / cell, gy = y / cell, fx = x % cell, fy = y % cell;
    auto at = [&](int i, int j) { return static_cast<int>(Hash(i, j, seed) % 256); };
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
            const int clump = SmoothNoise(x + 3, y + 5, 6, 2) - 128;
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
    // Three courses of bricks, each course offset by half a brick against the one above.
    for (int course = 0; course < 3; ++course) {
        const int top = course * 10, shift = course % 2 == 0 ? 0 : 7;
        for (int b = -1; b < 3; ++b) {
            const int left = b * 15 + shift;
            const int tint = static_cast<int>(Hash(b + course * 7, course, 4) % 15) - 7;
            for (int y = top; y < top + 9; ++y)
                for (int x = left; x < left + 14; ++x) {
                    if (x < 0 || x >= TileSize) continue;
                    int delta = tint + static_cast<int>(Hash(x, y, 5) % 13) - 6;
                    if (y == top || x == left) delta += 34;
                    else if (y == top + 8 || x == left + 13) delta -= 36;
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
            if (x == 1 || y == 1) delta += 40;
            else if (x == TileSize - 2 || y == TileSize - 2) delta -= 40;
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
