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

// A shaded ball on the tile; `colour` at full light, highlight added above 850.
void DrawBall(TRgbPicture& tile, int cx, int cy, int r, TRgb colour, std::uint32_t grainSeed) {
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x) {
            const int cover = EllipseCoverage(x, y, cx, cy, r, r);
            if (cover == 0) continue;
            const int dx = 4 * x + 2 - cx, dy = 4 * y + 2 - cy;
            const int light = std::clamp(SphereLight(std::clamp(dx, -r, r), std::clamp(dy, -r, r), r), -1000, 1000);
            int percent = 28 + std::max(light, 0) * 72 / 1000;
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
    DrawBall(tile, 60, 58, 52, {196, 194, 188}, 7);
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
    const TRgb stone{150, 146, 138}, door{40, 150, 70}, plank{30, 112, 52};
    // The stone frame with an arched top.
    for (int y = 1; y < TileSize; ++y)
        for (int x = 3; x < TileSize - 3; ++x) {
            const bool arch = y < 12 && EllipseCoverage(x, y, 60, 48, 48, 44) < 128;
            if (arch) continue;
            int delta = static_cast<int>(Hash(x, y, 8) % 13) - 6;
            if (x == 3 || y == 1) delta += 30;
            if (x == TileSize - 4) delta -= 30;
            tile.Set(x, y, Shade(stone, delta));
        }
    // The door leaf inside the frame, planks running down.
    for (int y = 5; y < TileSize; ++y)
        for (int x = 7; x < TileSize - 7; ++x) {
            const bool arch = y < 14 && EllipseCoverage(x, y, 60, 56, 32, 36) < 128;
            if (arch) continue;
            TRgb c = (x - 7) % 4 == 3 ? plank : Shade(door, static_cast<int>(Hash(x, y, 9) % 9) - 4);
            if (x == 7) c = Shade(c, 35);
            tile.Set(x, y, c);
        }
    // The handle and the threshold.
    tile.Set(19, 18, {250, 220, 90});
    tile.Set(19, 19, {190, 150, 40});
    for (int x = 3; x < TileSize - 3; ++x) tile.Set(x, TileSize - 1, {90, 88, 84});
    return tile;
}

TRgbPicture DrawPlayerTile() {
    TRgbPicture tile = DrawEmptyTile();
    const TRgb overall{50, 100, 210}, boot{70, 45, 30};
    // Body, arms and boots.
    for (int y = 18; y < 27; ++y)
        for (int x = 9; x < 21; ++x) tile.Set(x, y, Shade(overall, x < 12 ? 30 : x > 17 ? -30 : 0));
    for (int y = 18; y < 24; ++y) {
        tile.Set(7, y, Shade(overall, 20));
        tile.Set(8, y, overall);
        tile.Set(21, y, overall);
        tile.Set(22, y, Shade(overall, -30));
    }
    for (int x : {7, 8, 21, 22}) tile.Set(x, 24, {236, 190, 150});
    for (int x = 9; x < 21; ++x)
        if (x < 14 || x > 15) {
            tile.Set(x, 27, boot);
            tile.Set(x, 28, Shade(boot, -20));
        }
    // Head: a shaded face under a yellow helmet with a lamp.
    DrawBall(tile, 60, 46, 32, {250, 205, 160}, 0);
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x) {
            const int cover = EllipseCoverage(x, y, 60, 40, 36, 30);
            if (cover > 0 && y <= 9) tile.Set(x, y, Mix(tile.At(x, y), Shade({240, 200, 30}, (15 - x) * 3), cover));
        }
    for (int x = 6; x < 24; ++x) tile.Set(x, 10, {200, 160, 20});
    tile.Set(14, 5, {255, 255, 220});
    tile.Set(15, 5, {255, 255, 220});
    // Eyes with a glint, and a smile.
    for (int ex : {11, 18}) {
        tile.Set(ex, 12, {30, 30, 40});
        tile.Set(ex, 13, {30, 30, 40});
    }
    const int smile[][2] = {{11, 16}, {12, 17}, {13, 17}, {14, 17}, {15, 17}, {16, 17}, {17, 17}, {18, 16}};
    for (const auto& s : smile) tile.Set(s[0], s[1], {150, 60, 50});
    return tile;
}

std::vector<TTile> DrawTiles() {
    return {
        {"B1.bmp", DrawEmptyTile()},  {"B2.bmp", DrawEarthTile()},    {"my.bmp", DrawPlayerTile()},
        {"BL.bmp", DrawWallTile()},   {"sn.bmp", DrawReservedTile()}, {"Ex.bmp", DrawExitTile()},
        {"zo.bmp", DrawBoulderTile()}, {"in.bmp", DrawInfotronTile()},
    };
}

}  // namespace grimstol
