// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include <gtest/gtest.h>

#include "tests/tools/picture_files.h"

namespace grimstol {

namespace {

// Checks the eight board tiles at three levels: the exact bytes of the BMP files, the number of
// pixels in which any two tiles differ, and the mean colours of three of them. Tile decodes a file
// for the pixel checks, and MeanColour reduces a tile to one colour whose Luma and red-blue
// difference stand for brightness and hue.
const char* const TileFiles[] = {"B1.bmp", "B2.bmp", "my.bmp", "BL.bmp", "sn.bmp", "Ex.bmp", "zo.bmp", "in.bmp"};

QImage Tile(const char* file) {
    QImage image;
    image.loadFromData(ReadWholeFile(AssetPath(file)), "BMP");
    return image.convertToFormat(QImage::Format_RGB32);
}

// Luma weighs the channels in thousandths that add up to 1000, so it stays within 0 to 255 and a
// grey keeps its own value.
struct TMean {
    int R = 0, G = 0, B = 0;
    int Luma() const { return (299 * R + 587 * G + 114 * B) / 1000; }
};

// Needs an image with at least one pixel, since the pixel count is the divisor. The means are
// rounded down.
TMean MeanColour(const QImage& image) {
    long r = 0, g = 0, b = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            r += qRed(c), g += qGreen(c), b += qBlue(c);
        }
    const long n = image.width() * image.height();
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

}  // namespace

// Plain 24-bit files that any viewer opens: 40-byte header, bottom row first, rows of 92 bytes.
TEST(Tiles, AreThirtyByThirtyTrueColourBitmaps) {
    for (const char* file : TileFiles) {
        SCOPED_TRACE(file);
        const QByteArray bmp = ReadWholeFile(AssetPath(file));
        // 30 pixels of 3 bytes make 90, padded to 92 so that rows start on a multiple of four.
        // With 54 bytes of headers the file has 2814.
        ASSERT_EQ(bmp.size(), 54 + 92 * 30);
        EXPECT_EQ(bmp.left(2), QByteArray("BM"));
        EXPECT_EQ(Le32(bmp, 2), 2814u);
        EXPECT_EQ(Le32(bmp, 10), 54u);
        EXPECT_EQ(Le32(bmp, 14), 40u);
        EXPECT_EQ(Le32(bmp, 18), 30u);
        EXPECT_EQ(Le32(bmp, 22), 30u);
        EXPECT_EQ(Le16(bmp, 26), 1u);
        EXPECT_EQ(Le16(bmp, 28), 24u);
        EXPECT_EQ(Le32(bmp, 30), 0u);
        EXPECT_EQ(Le32(bmp, 34), 92u * 30);
        for (int row = 0; row < 30; ++row) {
            // The two padding bytes after the 90 bytes of pixels.
            EXPECT_EQ(bmp[54 + row * 92 + 90], 0);
            EXPECT_EQ(bmp[54 + row * 92 + 91], 0);
        }
        const QImage image = Tile(file);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(30, 30));
    }
}

TEST(Tiles, DifferFromEachOther) {
    // Starting j after i compares each pair once and no tile with itself.
    for (std::size_t i = 0; i < std::size(TileFiles); ++i)
        for (std::size_t j = i + 1; j < std::size(TileFiles); ++j) {
            const QImage a = Tile(TileFiles[i]), b = Tile(TileFiles[j]);
            int differing = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 30; ++x) differing += a.pixel(x, y) != b.pixel(x, y);
            // Objects share the empty ground, so only a part of their pixels differ.
            EXPECT_GT(differing, 100) << TileFiles[i] << " vs " << TileFiles[j];
        }
}

// Empty space, earth and wall make up most of a board: dark void, brown earth, grey wall.
TEST(Tiles, EmptyEarthAndWallAreToldApartByBrightnessAndHue) {
    const TMean empty = MeanColour(Tile("B1.bmp")), earth = MeanColour(Tile("B2.bmp")),
                wall = MeanColour(Tile("BL.bmp"));
    EXPECT_LT(empty.Luma(), 40);
    EXPECT_GT(earth.Luma(), empty.Luma() + 40);
    EXPECT_GT(wall.Luma(), empty.Luma() + 40);
    EXPECT_GT(earth.R - earth.B, 40) << "earth is brown";
    EXPECT_LT(std::abs(wall.R - wall.B), 20) << "wall is grey";
    // The two limits above do not secure this gap: differences of 41 for earth and 19 for wall
    // would pass both, yet lie only 22 apart.
    EXPECT_GT((earth.R - earth.B) - (wall.R - wall.B), 40);
}

}  // namespace grimstol
