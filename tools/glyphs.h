// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <vector>

#include "tools/raster.h"

namespace grimstol {

// One stroke of a letter, in letter units: the capital height is 100, y grows downwards.
struct TStroke {
    std::vector<TPoint> Points;
    double Width = 0;  // in pixels; 0 takes the width of the line of text
};

using TGlyph = std::vector<TStroke>;

// The stroke letters we draw: А В Е И П Р С Т У, G I L M O R S T and "!". An unknown letter is empty.
TGlyph GlyphFor(char32_t letter);

}  // namespace grimstol
