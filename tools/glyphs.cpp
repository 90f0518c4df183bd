// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "tools/glyphs.h"

#include <array>

namespace grimstol {

namespace {

// sin of 0, 5, ... 90 degrees times 10^7: a table rather than std::sin, so that every libm
// draws the same curves.
constexpr std::array<long, 19> SineTable = {
    0,       871557,  1736482, 2588190, 3420201, 4226183, 5000000, 5735764, 6427876,  7071068,
    7660444, 8191520, 8660254, 9063078, 9396926, 9659258, 9848078, 9961947, 10000000,
};

// Folds the angle into 0..90 and reads the table, so callers must pass multiples of 5. For 320:
// 140 with sign -1, then 40, entry 8, giving -0.6427876.
double SinDeg(int degrees) {
    // In C++ the remainder of a negative number is not positive; adding 360 turns -90 into 270.
    int a = ((degrees % 360) + 360) % 360;
    double sign = 1;
    if (a >= 180) {
        a -= 180;
        sign = -1;
    }
    if (a > 90) a = 180 - a;
    return sign * static_cast<double>(SineTable[static_cast<std::size_t>(a / 5)]) / 1e7;
}

double CosDeg(int degrees) { return SinDeg(degrees + 90); }

// Builds one stroke: straight pieces and elliptic arcs (0 degrees points right, 90 down).
class TPath {
public:
    TPath& To(double x, double y) {
        Stroke.Points.push_back({x, y});
        return *this;
    }
    // `from` and `to` must differ by a multiple of 5 (or be equal), as the loop ends only on an
    // exact hit. The larger of the two sets the direction, and angles may pass 360 because SinDeg
    // wraps them.
    TPath& Arc(double cx, double cy, double rx, double ry, int from, int to) {
        const int step = to > from ? 5 : -5;
        for (int a = from;; a += step) {
            To(cx + rx * CosDeg(a), cy + ry * SinDeg(a));
            if (a == to) break;
        }
        return *this;
    }
    TPath& Width(double pixels) {
        Stroke.Width = pixels;
        return *this;
    }
    operator TStroke() const { return Stroke; }

private:
    TStroke Stroke;
};

// Bowls of В, Р and R: from (0, top) out round the right and back to (0, bottom).
TStroke Bowl(double top, double bottom, double flat) {
    // Half the height as radius makes the arc begin at (flat, top) and end at (flat, bottom):
    // Bowl(0, 48, 30) has r = 24 and reaches x = 54.
    const double r = (bottom - top) / 2;
    return TPath().To(0, top).To(flat, top).Arc(flat, top + r, r, r, -90, 90).To(0, bottom);
}

}  // namespace

TGlyph GlyphFor(char32_t letter) {
    switch (letter) {
    case U'А': return {TPath().To(0, 100).To(34, 0).To(68, 100), TPath().To(12, 66).To(56, 66)};
    case U'В': return {TPath().To(0, 0).To(0, 100), Bowl(0, 48, 30), Bowl(48, 100, 32)};
    case U'Е': return {TPath().To(54, 0).To(0, 0).To(0, 100).To(54, 100), TPath().To(0, 50).To(44, 50)};
    case U'И': return {TPath().To(0, 0).To(0, 100).To(56, 0).To(56, 100)};
    case U'П': return {TPath().To(0, 100).To(0, 0).To(56, 0).To(56, 100)};
    case U'Р': return {TPath().To(0, 100).To(0, 0), Bowl(0, 52, 30)};
    // Falling angles run over the top, the left and the bottom, which leaves the gap on the right.
    case U'С': return {TPath().Arc(38, 50, 38, 50, 320, 40)};
    case U'Т':
    case U'T': return {TPath().To(0, 0).To(60, 0), TPath().To(30, 0).To(30, 100)};
    case U'У': return {TPath().To(0, 0).To(35, 58), TPath().To(60, 0).To(18, 100)};
    case U'G': return {TPath().Arc(38, 50, 38, 50, 320, 0).To(44, 50)};
    case U'I': return {TPath().To(0, 0).To(24, 0), TPath().To(12, 0).To(12, 100), TPath().To(0, 100).To(24, 100)};
    case U'L': return {TPath().To(0, 0).To(0, 100).To(52, 100)};
    case U'M': return {TPath().To(0, 100).To(0, 0).To(36, 72).To(72, 0).To(72, 100)};
    case U'O': return {TPath().Arc(38, 50, 38, 50, 0, 360)};
    case U'R': return {TPath().To(0, 100).To(0, 0), Bowl(0, 52, 30), TPath().To(22, 52).To(58, 100)};
    // The upper arc ends at (30, 50), where the lower one starts. 505 is 145 plus a full turn, so
    // that the angles rise and the lower arc passes the right side.
    case U'S': return {TPath().Arc(30, 25, 30, 25, 325, 90).Arc(30, 75, 30, 25, 270, 505)};
    // These widths are in pixels and DrawLettering keeps them; the dot is a stroke of one point.
    case U'!': return {TPath().To(0, 4).To(0, 66).Width(13), TPath().To(0, 95).Width(13)};
    default: return {};
    }
}

}  // namespace grimstol
