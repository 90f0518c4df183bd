// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include <algorithm>

#include "tools/tileart.h"
#include "tools/tiles.h"

namespace grimstol {

namespace {

// Light falls from the upper left. Returns -1000..1000 for the sphere point above (dx, dy),
// given in quarter pixels from the centre of a sphere of radius r quarter pixels.
int SphereLight(int dx, int dy, int r) {
    const std::int64_t nz = ISqrt(static_cast<std::int64_t>(r) * r - dx * dx - dy * dy);
    return static_cast<int>((-450 * dx - 550 * dy + 700 * nz) / r);
}

// A shaded ball on the tile (centre and radius in quarter pixels): `ambient` percent of `colour`
// in the shade, all of it in full light, a white highlight above 850.
void DrawBall(TRgbPicture& tile, int cx, int cy, int r, TRgb colour, int ambient, std::uint32_t grainSeed) {
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x) {
            const int cover = EllipseCoverage(x, y, cx, cy, r, r);
            if (cover == 0) continue;
            const int dx = 4 * x + 2 - cx, dy = 4 * y + 2 - cy;
            const int light = std::clamp(SphereLight(std::clamp(dx, -r, r), std::clamp(dy, -r, r), r), -1000, 1000);
            int percent = ambient + std::max(light, 0) * (100 - ambient) / 1000;
            if (grainSeed != 0) percent += static_cast<int>(Hash(x, y, grainSeed) % 11) - 5;
            TRgb c = Scale(colour, percent);
            if (light > 850) c = Mix(c, {255, 255, 255}, (light - 850) * 255 / 150 * 3 / 4);
            tile.Set(x, y, Mix(tile.At(x, y), c, cover));
        }
}

}  // namespace

TRgbPicture DrawBoulderTile() {
    TRgbPicture tile = DrawEmptyTile();
    // A soft shadow on the ground, then the stone.
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x) {
            const int cover = EllipseCoverage(x, y, 62, 108, 50, 10);
            tile.Set(x, y, Mix(tile.At(x, y), {0, 0, 0}, cover / 2));
        }
    DrawBall(tile, 60, 58, 52, {196, 194, 188}, 28, 7);
    // Two small cracks.
    const int cracks[][2] = {{17, 9}, {18, 10}, {18, 11}, {19, 12}, {9, 18}, {10, 19}, {11, 19}};
    for (const auto& c : cracks) tile.Set(c[0], c[1], Scale(tile.At(c[0], c[1]), 60));
    return tile;
}

TRgbPicture DrawInfotronTile() {
    TRgbPicture tile = DrawEmptyTile();
    const int c = 15;  // centre between pixels 14 and 15
    // The glow: a halo that fades out from the gem.
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x) {
            const int dx = 2 * x + 1 - 2 * c, dy = 2 * y + 1 - 2 * c;
            const int d2 = dx * dx + dy * dy;  // in half pixels squared
            const int glow = std::max(0, 200 - d2 * 200 / 700);
            tile.Set(x, y, Mix(tile.At(x, y), {60, 220, 255}, glow));
        }
    // A cut gem: four facets, lit from the upper left.
    const TRgb facets[4] = {{200, 255, 255}, {80, 215, 240}, {40, 150, 200}, {20, 95, 150}};
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x) {
            const int dx = 2 * x + 1 - 2 * c, dy = 2 * y + 1 - 2 * c;
            if (std::abs(dx) * 10 + std::abs(dy) * 8 > 220) continue;
            const int facet = (dx < 0 ? 0 : 1) + (dy < 0 ? 0 : 2);
            TRgb colour = facets[facet == 3 ? 3 : facet == 0 ? 0 : facet];
            if (std::abs(dx) * 10 + std::abs(dy) * 8 > 190) colour = Scale(colour, 80);
            if (std::abs(dx) * 10 + std::abs(dy) * 8 < 60) colour = Mix(colour, {255, 255, 255}, 160);
            tile.Set(x, y, colour);
        }
    tile.Set(10, 11, {255, 255, 255});
    tile.Set(11, 10, {255, 255, 255});
    return tile;
}

TRgbPicture DrawExitTile() {
    TRgbPicture tile = DrawEmptyTile();
    const TRgb stone{156, 150, 140}, door{46, 170, 80};
    // An arched stone doorway filling the cell; the arch is the top half of an ellipse.
    auto inArch = [](int x, int y, int halfWidth, int top) {
        const int spring = top + halfWidth;  // where the arch meets the upright sides
        if (y >= spring) return y >= top && std::abs(2 * x + 1 - TileSize) <= 2 * halfWidth;
        return EllipseCoverage(x, y, 60, 4 * spring, 4 * halfWidth, 4 * halfWidth) >= 128;
    };
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x) {
            if (!inArch(x, y, 13, 1)) continue;
            int delta = static_cast<int>(Hash(x, y, 8) % 15) - 7;
            if (!inArch(x - 1, y - 1, 13, 1))
                delta += 36;  // lit rim
            else if (!inArch(x + 1, y + 1, 13, 1))
                delta -= 40;  // shaded rim
            // joints between the blocks of the frame
            if ((y == 12 || y == 20) && (x < 8 || x > 21)) delta -= 45;
            tile.Set(x, y, Shade(stone, delta));
        }
    // The door leaf: vertical planks, lighter to the left where the light comes from.
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x) {
            if (!inArch(x, y, 8, 6)) continue;
            int delta = (15 - x) * 2 + static_cast<int>(Hash(x, y, 9) % 9) - 4;
            if ((x - 7) % 4 == 0) delta -= 38;
            if (!inArch(x, y - 1, 8, 6)) delta -= 30;  // the frame's shadow on the door
            tile.Set(x, y, Shade(door, delta));
        }
    // Two iron bands and a brass handle.
    for (int x = 7; x < 23; ++x) {
        tile.Set(x, 13, Shade({60, 62, 66}, (15 - x) * 2));
        tile.Set(x, 24, Shade({60, 62, 66}, (15 - x) * 2));
    }
    tile.Set(19, 18, {255, 230, 110});
    tile.Set(20, 18, {220, 170, 50});
    tile.Set(19, 19, {200, 150, 40});
    tile.Set(20, 19, {140, 100, 20});
    return tile;
}

TRgbPicture DrawPlayerTile() {
    TRgbPicture tile = DrawEmptyTile();
    const TRgb overall{52, 104, 220}, skin{255, 212, 168}, boot{92, 58, 36};
    // Body in overalls, the arms held out a little, hands and boots.
    for (int y = 19; y < 27; ++y)
        for (int x = 9; x < 21; ++x) tile.Set(x, y, Shade(overall, (14 - x) * 5 - (y > 24 ? 20 : 0)));
    for (int y = 19; y < 24; ++y) {
        tile.Set(7, y, Shade(overall, 25));
        tile.Set(8, y, Shade(overall, 10));
        tile.Set(21, y, Shade(overall, -25));
        tile.Set(22, y, Shade(overall, -40));
    }
    for (int x : {7, 8, 21, 22}) tile.Set(x, 24, Shade(skin, x < 15 ? 0 : -40));
    for (int x : {12, 17}) tile.Set(x, 20, {255, 220, 80});  // buttons of the straps
    for (int x = 9; x < 21; ++x)
        if (x < 14 || x > 15) {
            tile.Set(x, 27, Shade(boot, x < 15 ? 10 : -10));
            tile.Set(x, 28, Shade(boot, -30));
        }
    // Head: a round, well lit face under a yellow helmet with a lamp.
    DrawBall(tile, 60, 48, 34, skin, 62, 0);
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x) {
            const int cover = EllipseCoverage(x, y, 60, 42, 38, 32);
            if (cover > 0 && y <= 9)
                tile.Set(x, y, Mix(tile.At(x, y), Shade({245, 200, 30}, (14 - x) * 3 - (9 - y)), cover));
        }
    for (int x = 5; x < 25; ++x) tile.Set(x, 10, Shade({205, 160, 20}, (14 - x) * 2));
    for (int x = 13; x < 17; ++x) tile.Set(x, 4, {255, 255, 210});
    tile.Set(14, 3, {255, 255, 240});
    tile.Set(15, 3, {255, 255, 240});
    // Eyes with a glint, rosy cheeks and a wide smile.
    for (int ex : {11, 17}) {
        tile.Set(ex, 12, {255, 255, 255});
        tile.Set(ex + 1, 12, {30, 30, 50});
        tile.Set(ex, 13, {30, 30, 50});
        tile.Set(ex + 1, 13, {30, 30, 50});
    }
    tile.Set(9, 15, {245, 150, 140});
    tile.Set(20, 15, {225, 135, 125});
    const int smile[][2] = {{11, 15}, {12, 16}, {13, 17}, {14, 17}, {15, 17}, {16, 17}, {17, 16}, {18, 15}};
    for (const auto& p : smile) tile.Set(p[0], p[1], {160, 50, 50});
    return tile;
}

std::vector<TTile> DrawTiles() {
    return {
        {"B1.bmp", DrawEmptyTile()},   {"B2.bmp", DrawEarthTile()},    {"my.bmp", DrawPlayerTile()},
        {"BL.bmp", DrawWallTile()},    {"sn.bmp", DrawReservedTile()}, {"Ex.bmp", DrawExitTile()},
        {"zo.bmp", DrawBoulderTile()}, {"in.bmp", DrawInfotronTile()},
    };
}

}  // namespace grimstol
