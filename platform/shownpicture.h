// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// A picture held for showing: the colour of its top-left pixel, and strips of rows in the
// drawing format only where the picture differs from that colour. A picture that is mostly one
// colour (the welcome picture is mostly white) is held in a fraction of the memory of its whole
// rows and draws as fast: a fill and a few copies of opaque rows.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

#include <vector>

class QPainter;

namespace grimstol {

class TShownPicture {
public:
    TShownPicture() = default;
    explicit TShownPicture(const QImage& picture);

    bool IsNull() const { return size_.isEmpty(); }
    QSize Size() const { return size_; }

    // Paints the part of the picture that lies in clip, with its top-left corner at (0, 0).
    void Paint(QPainter& painter, const QRect& clip) const;

private:
    struct TStrip {
        QPoint At;
        QImage Rows;
    };
    QSize size_;
    bool filled_ = false;  // whether the colour is painted under the strips; not for a picture with alpha
    QRgb colour_ = 0;
    std::vector<TStrip> strips_;
};

}  // namespace grimstol
