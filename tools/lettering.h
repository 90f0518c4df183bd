// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <string_view>

#include "tools/picture.h"

namespace grimstol {

// A rectangle of whole pixels, both ends included.
struct TBox {
    int Left, Top, Right, Bottom;
};

// Draws a line of stroke letters so that its ink fills `box` exactly (its leftmost, rightmost,
// top and bottom strokes touch the box's edges), `gap` letter units between letters.
void DrawLettering(TIndexedPicture& picture, std::u32string_view text, TBox box, double strokeWidth, double gap,
                   std::uint8_t colour);

}  // namespace grimstol
