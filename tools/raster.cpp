// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "tools/raster.h"

#include <algorithm>
#include <cmath>

namespace grimstol {

// Shapes are tested in integer sixteenths of a pixel, so the same pixels come out on every machine.
namespace {

// Turns discs, thick lines and polygons into a mask of covered pixels, then paints that mask onto
// a picture in one colour. Points are rounded to a fixed grid first, and a pixel is covered or not
// by its centre alone, so edges are hard. Adding a shape never clears a pixel, so several can be
// gathered in one mask before Paint.
constexpr std::int64_t Sub = 16;

std::int64_t Fixed(double v) { return std::llround(v * Sub); }
std::int64_t Centre(int pixel) { return pixel * Sub + Sub / 2; }

struct TFixedPoint {
    std::int64_t X, Y;
};

TFixedPoint Fixed(TPoint p) { return {Fixed(p.X), Fixed(p.Y)}; }

void Cover(TMask& mask, int x, int y) {
    if (x >= 0 && y >= 0 && x < mask.Width && y < mask.Height)
        mask.Covered[static_cast<std::size_t>(y * mask.Width + x)] = 1;
}

// t is the projection of the point onto a-b, scaled by len2: at or below 0 the nearest point is a,
// from len2 on it is b. The r2 passed in is in squared sixteenths.
bool NearSegment(std::int64_t px, std::int64_t py, TFixedPoint a, TFixedPoint b, std::int64_t r2) {
    const std::int64_t dx = b.X - a.X, dy = b.Y - a.Y;
    const std::int64_t ax = px - a.X, ay = py - a.Y;
    const std::int64_t len2 = dx * dx + dy * dy;
    const std::int64_t t = ax * dx + ay * dy;
    if (len2 == 0 || t <= 0) return ax * ax + ay * ay <= r2;
    if (t >= len2) {
        const std::int64_t bx = px - b.X, by = py - b.Y;
        return bx * bx + by * by <= r2;
    }
    // The distance to the line is |cross| / sqrt(len2); squaring both sides avoids the root and
    // the division. With a (0, 0), b (160, 0), point (80, 24) and radius 32, 14745600 <= 26214400,
    // so it is covered.
    const std::int64_t cross = ax * dy - ay * dx;
    return cross * cross <= r2 * len2;
}

}  // namespace

void AddStroke(TMask& mask, const std::vector<TPoint>& polyline, double width) {
    if (polyline.empty()) return;
    const std::int64_t r = Fixed(width / 2);
    const std::int64_t r2 = r * r;
    for (std::size_t i = 0; i < polyline.size(); ++i) {
        const TFixedPoint a = Fixed(polyline[i]);
        // The last point is paired with itself, which is what makes a lone point a disc.
        const TFixedPoint b = Fixed(polyline[i + 1 < polyline.size() ? i + 1 : i]);
        // The division truncates towards zero, so the box is widened by one pixel each way to lose
        // none.
        const int x0 = static_cast<int>((std::min(a.X, b.X) - r) / Sub) - 1;
        const int x1 = static_cast<int>((std::max(a.X, b.X) + r) / Sub) + 1;
        const int y0 = static_cast<int>((std::min(a.Y, b.Y) - r) / Sub) - 1;
        const int y1 = static_cast<int>((std::max(a.Y, b.Y) + r) / Sub) + 1;
        for (int y = std::max(y0, 0); y <= std::min(y1, mask.Height - 1); ++y)
            for (int x = std::max(x0, 0); x <= std::min(x1, mask.Width - 1); ++x)
                if (NearSegment(Centre(x), Centre(y), a, b, r2)) Cover(mask, x, y);
    }
}

void AddPolygon(TMask& mask, const std::vector<TPoint>& polygon) {
    std::vector<TFixedPoint> p;
    for (const TPoint& q : polygon) p.push_back(Fixed(q));
    for (int y = 0; y < mask.Height; ++y) {
        const std::int64_t py = Centre(y);
        for (int x = 0; x < mask.Width; ++x) {
            const std::int64_t px = Centre(x);
            bool inside = false;
            // Starting j at the last corner includes the closing edge.
            for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
                const TFixedPoint a = p[i], b = p[j];
                // A corner exactly at py counts as below, so two edges meeting there are not
                // miscounted; level edges drop out too.
                if ((a.Y > py) == (b.Y > py)) continue;
                // px < a.X + (py - a.Y) * (b.X - a.X) / (b.Y - a.Y), without dividing
                const std::int64_t lhs = (px - a.X) * (b.Y - a.Y);
                const std::int64_t rhs = (py - a.Y) * (b.X - a.X);
                // Multiplying by a negative b.Y - a.Y reverses the inequality.
                if (b.Y > a.Y ? lhs < rhs : lhs > rhs) inside = !inside;
            }
            if (inside) Cover(mask, x, y);
        }
    }
}

void AddDisc(TMask& mask, TPoint centre, double radius) { AddStroke(mask, {centre}, 2 * radius); }

void Paint(TIndexedPicture& picture, const TMask& mask, std::uint8_t colour) {
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            if (mask.At(x, y)) picture.Set(x, y, colour);
}

}  // namespace grimstol
