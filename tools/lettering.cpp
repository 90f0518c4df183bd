// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "tools/lettering.h"

#include <algorithm>
#include <vector>

#include "tools/glyphs.h"
#include "tools/raster.h"

namespace grimstol {

namespace {

// The ink of the line along one axis, for a scale s: from min(s*v - w/2) to max(s*v + w/2) over
// every vertex v of every stroke with its width w. Bisection finds the scale whose ink spans
// `span` pixels; it only adds and multiplies, so it gives the same result everywhere.
struct TAxis {
    std::vector<double> Values;
    std::vector<double> Widths;

    double Low(double s) const {
        double low = 1e300;
        for (std::size_t i = 0; i < Values.size(); ++i) low = std::min(low, s * Values[i] - Widths[i] / 2);
        return low;
    }
    double High(double s) const {
        double high = -1e300;
        for (std::size_t i = 0; i < Values.size(); ++i) high = std::max(high, s * Values[i] + Widths[i] / 2);
        return high;
    }
    double ScaleFor(double span) const {
        double lo = 0, hi = 100;
        for (int i = 0; i < 80; ++i) {
            const double mid = (lo + hi) / 2;
            (High(mid) - Low(mid) < span ? lo : hi) = mid;
        }
        return lo;
    }
};

}  // namespace

void DrawLettering(TIndexedPicture& picture, std::u32string_view text, TBox box, double strokeWidth, double gap,
                   std::uint8_t colour) {
    std::vector<TStroke> strokes;
    double pen = 0;
    for (char32_t letter : text) {
        TGlyph glyph = GlyphFor(letter);
        double left = 1e300, right = -1e300;
        for (const TStroke& s : glyph)
            for (const TPoint& p : s.Points) {
                left = std::min(left, p.X);
                right = std::max(right, p.X);
            }
        for (TStroke& s : glyph) {
            for (TPoint& p : s.Points) p.X += pen - left;
            if (s.Width == 0) s.Width = strokeWidth;
            strokes.push_back(s);
        }
        pen += right - left + gap;
    }

    TAxis across, down;
    for (const TStroke& s : strokes)
        for (const TPoint& p : s.Points) {
            across.Values.push_back(p.X);
            across.Widths.push_back(s.Width);
            down.Values.push_back(p.Y);
            down.Widths.push_back(s.Width);
        }
    // Ink from the box's left edge to the far edge of its right pixel.
    const double sx = across.ScaleFor(box.Right + 1 - box.Left);
    const double sy = down.ScaleFor(box.Bottom + 1 - box.Top);
    const double ox = box.Left - across.Low(sx);
    const double oy = box.Top - down.Low(sy);

    TMask mask(picture.Width, picture.Height);
    for (TStroke& s : strokes) {
        for (TPoint& p : s.Points) p = {ox + sx * p.X, oy + sy * p.Y};
        AddStroke(mask, s.Points, s.Width);
    }
    Paint(picture, mask, colour);
}

}  // namespace grimstol
