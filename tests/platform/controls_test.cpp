// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// An image given its picture as a decoder.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "platform/controls.h"

namespace grimstol {
namespace {

QImage Filled(QSize size, QRgb colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Decoded once, and not before it is painted or asked for; a picture set meanwhile replaces it
// without its decoder ever running.
TEST(TImage, DecodesAPictureGivenAsADecoderOnceWhenFirstNeeded) {
    int decoded = 0;
    const auto decoder = [&decoded](QRgb colour) {
        return [&decoded, colour] {
            ++decoded;
            return Filled(QSize(4, 3), colour);
        };
    };
    TImage image(nullptr);
    image.SetBounds(0, 0, 4, 3);

    image.SetPicture(decoder(qRgb(200, 0, 0)));
    EXPECT_EQ(decoded, 0);
    EXPECT_EQ(image.grab().toImage().convertToFormat(QImage::Format_RGB32), Filled(QSize(4, 3), qRgb(200, 0, 0)));
    EXPECT_EQ(decoded, 1);
    EXPECT_EQ(image.Picture().size(), QSize(4, 3));
    (void)image.grab();
    EXPECT_EQ(decoded, 1);

    image.SetPicture(decoder(qRgb(0, 0, 200)));
    image.SetPicture(Filled(QSize(2, 2), qRgb(0, 200, 0)));
    EXPECT_EQ(image.Picture(), Filled(QSize(2, 2), qRgb(0, 200, 0)));
    EXPECT_EQ(decoded, 1);

    image.SetPicture(decoder(qRgb(0, 0, 200)));
    EXPECT_EQ(image.Picture(), Filled(QSize(4, 3), qRgb(0, 0, 200)));
    EXPECT_EQ(decoded, 2);
}

}  // namespace
}  // namespace grimstol
