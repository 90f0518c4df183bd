// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <cstdint>
#include <vector>

#include "tools/picture.h"

namespace grimstol {

// A point in pixel units: pixel (x, y) covers [x, x + 1) x [y, y + 1), its centre at (x + .5, y + .5).
struct TPoint {
    double X = 0;
    double Y = 0;
};

// Which pixels of a width x height picture a shape covers (row 0 at the top).
struct TMask {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Covered;

    TMask(int width, int height) : Width(width), Height(height), Covered(static_cast<std::size_t>(width * height), 0) {}
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < Width && y < Height && Covered[static_cast<std::size_t>(y * Width + x)] != 0;
    }
};

// Every pixel whose centre lies within width / 2 of the polyline: a thick line with round ends and
// joins. A single point gives a disc.
void AddStroke(TMask& mask, const std::vector<TPoint>& polyline, double width);

// Every pixel whose centre lies inside the polygon (even-odd rule).
void AddPolygon(TMask& mask, const std::vector<TPoint>& polygon);

// Every pixel whose centre lies within `radius` of `centre`.
void AddDisc(TMask& mask, TPoint centre, double radius);

// Sets every covered pixel to `colour`.
void Paint(TIndexedPicture& picture, const TMask& mask, std::uint8_t colour);

}  // namespace grimstol
