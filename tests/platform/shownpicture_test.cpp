// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/shownpicture.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace grimstol {
namespace {

// The picture painted whole onto a surface, as the plain way (its rows in 32 bits) paints it.
QImage PaintedPlainly(const QImage& picture, const QImage& under, const QRect& clip) {
    QImage surface = under;
    QPainter painter(&surface);
    painter.setClipRect(clip);
    painter.drawImage(0, 0, picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return surface;
}

QImage PaintedShown(const QImage& picture, const QImage& under, const QRect& clip) {
    QImage surface = under;
    QPainter painter(&surface);
    painter.setClipRect(clip);
    TShownPicture(picture).Paint(painter, clip);
    return surface;
}

// Pictures mostly of one colour with others scattered (at the corners, on the edges of the
// bands the picture is looked at in, in runs near and far apart), indexed and in 32 bits, with
// and without alpha, all of one colour, and of odd sizes; painted whole and in parts over a
// surface that is not blank, each is what painting its plain rows leaves, pixel for pixel.
TEST(TShownPicture, PaintsWhatThePlainPictureLeaves) {
    std::mt19937 random(5);
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    struct TCase {
        std::string Name;
        QImage Picture;
    };
    std::vector<TCase> cases;
    for (const QSize size : {QSize(900, 600), QSize(90, 90), QSize(1, 1), QSize(33, 17), QSize(300, 16)}) {
        QImage indexed(size, QImage::Format_Indexed8);
        indexed.setColorTable({qRgb(255, 255, 255), qRgb(0, 128, 0), qRgb(255, 0, 255), qRgb(255, 255, 255)});
        indexed.fill(0);
        const int w = size.width(), h = size.height();
        const QPoint spots[] = {{0, h - 1}, {w - 1, 0}, {w - 1, h - 1}, {w / 2, 15 % h}, {w / 3, 16 % h}};
        for (const QPoint& spot : spots) indexed.setPixel(spot, 1);
        for (int n = w * h / 50; n > 0; --n) indexed.setPixel(below(w), below(h), static_cast<uint>(1 + below(3)));
        cases.push_back({"indexed " + std::to_string(w) + "x" + std::to_string(h), indexed});
        cases.push_back({"32-bit", indexed.convertToFormat(QImage::Format_RGB32)});
        QImage alpha = indexed.convertToFormat(QImage::Format_ARGB32);
        alpha.setPixel(0, 0, qRgba(0, 0, 0, 0));
        if (w > 1) alpha.setPixel(1, 0, qRgba(200, 10, 10, 100));
        cases.push_back({"alpha", alpha});
        QImage plain(size, QImage::Format_RGB32);
        plain.fill(qRgb(1, 2, 3));
        cases.push_back({"one colour", plain});
    }
    cases.push_back({"corner differs", [] {
                         QImage picture(64, 40, QImage::Format_RGB32);
                         picture.fill(qRgb(9, 9, 9));
                         picture.setPixel(0, 0, qRgb(200, 0, 0));
                         return picture;
                     }()});
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        QImage under(test.Picture.width() + 7, test.Picture.height() + 5, QImage::Format_RGB32);
        under.fill(qRgb(10, 200, 30));
        const QRect whole(QPoint(0, 0), under.size());
        ASSERT_EQ(PaintedShown(test.Picture, under, whole), PaintedPlainly(test.Picture, under, whole));
        for (int n = 0; n < 20; ++n) {
            const QRect clip(below(under.width()), below(under.height()), 1 + below(under.width()),
                             1 + below(under.height()));
            ASSERT_EQ(PaintedShown(test.Picture, under, clip), PaintedPlainly(test.Picture, under, clip))
                << clip.x() << "," << clip.y() << " " << clip.width() << "x" << clip.height();
        }
    }
}

}  // namespace
}  // namespace grimstol
