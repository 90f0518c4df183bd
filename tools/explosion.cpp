// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "tools/embedded.h"
#include "tools/palette.h"
#include "tools/raster.h"

namespace grimstol {

namespace {

constexpr int Size = 90;
constexpr double Middle = 44.5;  // the centre of pixel (44, 44)

void FillRect(TIndexedPicture& picture, int left, int top, int right, int bottom, std::uint8_t colour) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) picture.Set(x, y, colour);
}

}  // namespace

TIndexedPicture DrawExplosion() {
    TIndexedPicture picture(Size, Size, vcLime);

    // The cross; the star drawn over it breaks both bars in the middle.
    FillRect(picture, 42, 4, 46, Size - 1, vcAqua);
    FillRect(picture, 0, 42, Size - 1, 45, vcAqua);

    // Sparks near the corners, 5 pixels in from the edges.
    TMask sparks(Size, Size);
    for (double c : {12.5, Size - 12.5})
        for (double d : {12.5, Size - 12.5}) AddDisc(sparks, {c, d}, 7.5);
    Paint(picture, sparks, vcRed);

    // A four-pointed star, its tips towards the corners, its inner corners on the axes.
    const double tip = 25, waist = 15;
    const std::vector<TPoint> star = {
        {Middle - tip, Middle - tip}, {Middle, Middle - waist}, {Middle + tip, Middle - tip}, {Middle + waist, Middle},
        {Middle + tip, Middle + tip}, {Middle, Middle + waist}, {Middle - tip, Middle + tip}, {Middle - waist, Middle},
    };
    TMask body(Size, Size);
    AddPolygon(body, star);
    Paint(picture, body, vcFuchsia);
    std::vector<TPoint> outline = star;
    outline.push_back(star.front());
    TMask edge(Size, Size);
    AddStroke(edge, outline, 2);
    Paint(picture, edge, vcYellow);

    TMask dots(Size, Size);
    for (double dx : {-1.0, 1.0})
        for (double dy : {-1.0, 1.0}) AddDisc(dots, {Middle + dx * 17, Middle + dy * 17}, 1.8);
    Paint(picture, dots, vcRed);

    // The yellow disc at the centre, cut into eight sectors.
    TMask disc(Size, Size);
    AddDisc(disc, {Middle, Middle}, 15.5);
    Paint(picture, disc, vcYellow);
    TMask spokes(Size, Size);
    const double r = 15;
    AddStroke(spokes, {{Middle - r, Middle}, {Middle + r, Middle}}, 1);
    AddStroke(spokes, {{Middle, Middle - r}, {Middle, Middle + r}}, 1);
    const double d = r * 0.7071;
    AddStroke(spokes, {{Middle - d, Middle - d}, {Middle + d, Middle + d}}, 1);
    AddStroke(spokes, {{Middle - d, Middle + d}, {Middle + d, Middle - d}}, 1);
    Paint(picture, spokes, vcRed);

    // Every tenth pixel of the top row and the left column.
    for (int i = 9; i < Size; i += 10) {
        picture.Set(i, 0, vcRed);
        picture.Set(0, i, vcRed);
    }
    return picture;
}

}  // namespace grimstol
