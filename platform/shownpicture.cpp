// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/shownpicture.h"

#include "platform/picturecache.h"

#include <QPainter>

#include <cstdint>

namespace grimstol {

namespace {

// Rows are looked at in bands this high; in a band, columns that differ from the colour and lie
// closer than Gap to each other share a strip, so that a strip is worth its copy.
constexpr int Band = 16;
constexpr int Gap = 32;

// Marks the columns in which a row of the band differs from the picture's top-left pixel: a plain
// pass over each row, which the compiler turns into vector compares.
template <class TPixel>
void MarkDiffering(const QImage& source, int top, int bottom, std::vector<std::uint8_t>& column) {
    const TPixel colour = *reinterpret_cast<const TPixel*>(source.constScanLine(0));
    for (int y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const TPixel*>(source.constScanLine(y));
        for (std::size_t x = 0; x < column.size(); ++x) column[x] |= static_cast<std::uint8_t>(row[x] != colour);
    }
}

}  // namespace

TShownPicture::TShownPicture(const QImage& picture) : size_(picture.size()) {
    if (picture.isNull()) return;
    if (picture.hasAlphaChannel()) {
        // Blended over what lies below: held whole.
        strips_.push_back({QPoint(0, 0), picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)});
        return;
    }
    // An indexed picture is looked at by its indices; any other in the drawing format.
    const bool indexed = picture.format() == QImage::Format_Indexed8;
    const QImage source = indexed ? picture : InDrawingFormat(picture);
    const int width = source.width();
    filled_ = true;
    colour_ = source.pixel(0, 0);
    std::vector<std::uint8_t> column(static_cast<std::size_t>(width));
    for (int top = 0; top < source.height(); top += Band) {
        const int bottom = std::min(top + Band, source.height());
        std::fill(column.begin(), column.end(), std::uint8_t{0});
        if (indexed)
            MarkDiffering<std::uint8_t>(source, top, bottom, column);
        else
            MarkDiffering<QRgb>(source, top, bottom, column);
        for (int x = 0; x < width;) {
            if (!column[static_cast<std::size_t>(x)]) {
                ++x;
                continue;
            }
            int end = x + 1;  // past the last differing column of the strip
            for (int next = end; next < width && next < end + Gap; ++next)
                if (column[static_cast<std::size_t>(next)]) end = next + 1;
            const QRect rect(x, top, end - x, bottom - top);
            strips_.push_back({rect.topLeft(), InDrawingFormat(source.copy(rect))});
            x = end;
        }
    }
}

void TShownPicture::Paint(QPainter& painter, const QRect& clip) const {
    const QRect shown = clip & QRect(QPoint(0, 0), size_);
    if (shown.isEmpty()) return;
    if (filled_) painter.fillRect(shown, QColor::fromRgb(colour_));
    for (const TStrip& strip : strips_) {
        const QRect part = shown & QRect(strip.At, strip.Rows.size());
        if (!part.isEmpty()) painter.drawImage(part.topLeft(), strip.Rows, part.translated(-strip.At));
    }
}

}  // namespace grimstol
