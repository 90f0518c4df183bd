// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <string>

#include "tools/picture.h"

namespace grimstol {

// The sizes of the desktop's icon theme that the game ships.
inline constexpr int IconSizes[] = {16, 32, 48, 64, 128, 256};

// The infotron tile as a square icon with rounded corners, `size` pixels wide: each pixel is the
// exact area average of the tile pixels it covers, in whole numbers.
TRgbaPicture DrawIcon(int size);

// The same icon as SVG: one rectangle, one pixel high, per run of equal tile pixels in a row,
// clipped to the same rounded corners.
std::string DrawIconSvg();

}  // namespace grimstol
