// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <string>
#include <vector>

#include "tools/picture.h"

namespace grimstol {

inline constexpr int TileSize = 30;

struct TTile {
    std::string FileName;
    TRgbPicture Picture;
};

// The eight cell pictures, each 30 x 30, under the file names the board view loads.
std::vector<TTile> DrawTiles();

TRgbPicture DrawEmptyTile();
TRgbPicture DrawEarthTile();
TRgbPicture DrawWallTile();
TRgbPicture DrawReservedTile();
TRgbPicture DrawPlayerTile();
TRgbPicture DrawExitTile();
TRgbPicture DrawBoulderTile();
TRgbPicture DrawInfotronTile();

}  // namespace grimstol
