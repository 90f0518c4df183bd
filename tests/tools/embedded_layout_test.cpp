// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include <gtest/gtest.h>

#include <array>

#include "tests/tools/picture_files.h"

namespace grimstol {

namespace {

// Checks the stored bytes of the two embedded pictures: a 12-byte record prefix, then a 4-bit BMP
// file with a 16-colour table. Each case gives the expected sizes, and the parameterised tests run
// once per case. They check the headers and colour table, then the padding of the rows, and
// finally that Qt decodes the pixels to the colours the raw bytes select. The offsets in the tests
// count from the start of the BMP file, once the prefix is cut off.
struct TEmbeddedCase {
    const char* File;
    int Width, Height;
    // All in bytes, each built on the one before. For 900 pixels, two to a byte, a row takes 450
    // bytes, rounded up to a multiple of four: 452. Times 600 rows is 271200, plus 118 bytes of
    // headers and colours is 271318, plus the prefix is 271330.
    int RowSize, ImageSize, FileSize, RecordSize;
};

constexpr TEmbeddedCase EmbeddedCases[] = {
    {"welcome.picture", 900, 600, 452, 271200, 271318, 271330},
    {"explosion.picture", 90, 90, 48, 4320, 4438, 4450},
};

// The 16 standard colours in the Windows table order, as red, green, blue.
constexpr std::array<std::array<int, 3>, 16> StandardColours = {{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {128, 128, 128},
    {192, 192, 192},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TEmbeddedCase; failures then show the file name instead of raw bytes.
void PrintTo(const TEmbeddedCase& c, std::ostream* out) { *out << c.File; }

class EmbeddedPicture : public testing::TestWithParam<TEmbeddedCase> {};

}  // namespace

TEST_P(EmbeddedPicture, RecordAndBitmapHeadersHoldTheExactLayout) {
    const TEmbeddedCase& c = GetParam();
    const QByteArray record = ReadWholeFile(AssetPath(c.File));
    // Must stop the test on a mismatch, since the fixed offsets below rely on this length.
    ASSERT_EQ(record.size(), c.RecordSize);
    // The first byte counts the seven letters of the name after it; the size of the BMP file
    // follows at offset 8.
    EXPECT_EQ(static_cast<std::uint8_t>(record[0]), 7);
    EXPECT_EQ(record.mid(1, 7), QByteArray("TBitmap"));
    EXPECT_EQ(Le32(record, 8), static_cast<std::uint32_t>(c.FileSize));

    const QByteArray bmp = record.mid(12);
    struct TField {
        const char* Name;
        int At, Bytes;
        std::uint32_t Value;
    };
    // The shift binds tighter than the or, so the signature is 0x4D42, "BM" read low byte first.
    // The pixel offset is 14 + 40 bytes of headers plus 16 colours of 4 bytes: 118.
    const TField fields[] = {
        {"signature", 0, 2, 'B' | 'M' << 8},
        {"file size", 2, 4, static_cast<std::uint32_t>(c.FileSize)},
        {"reserved 1", 6, 2, 0},
        {"reserved 2", 8, 2, 0},
        {"pixel offset", 10, 4, 118},
        {"header size", 14, 4, 40},
        {"width", 18, 4, static_cast<std::uint32_t>(c.Width)},
        {"height", 22, 4, static_cast<std::uint32_t>(c.Height)},
        {"planes", 26, 2, 1},
        {"bits per pixel", 28, 2, 4},
        {"compression", 30, 4, 0},
        {"image size", 34, 4, static_cast<std::uint32_t>(c.ImageSize)},
        {"horizontal resolution", 38, 4, 0},
        {"vertical resolution", 42, 4, 0},
        {"colours used", 46, 4, 16},
        {"important colours", 50, 4, 0},
    };
    for (const TField& f : fields) EXPECT_EQ(f.Bytes == 2 ? Le16(bmp, f.At) : Le32(bmp, f.At), f.Value) << f.Name;
    EXPECT_EQ(c.RowSize * c.Height, c.ImageSize);
    EXPECT_EQ(118 + c.ImageSize, c.FileSize);

    for (int i = 0; i < 16; ++i) {
        const int at = 54 + 4 * i;
        // Entries are stored blue, green, red, zero, hence the reversed order. The casts matter
        // where char is signed: 128 would otherwise read as -128.
        const std::array<int, 3> rgb = {static_cast<std::uint8_t>(bmp[at + 2]), static_cast<std::uint8_t>(bmp[at + 1]),
                                        static_cast<std::uint8_t>(bmp[at])};
        EXPECT_EQ(rgb, StandardColours[static_cast<std::size_t>(i)]) << "colour " << i;
        EXPECT_EQ(bmp[at + 3], 0) << "colour " << i;
    }
}

TEST_P(EmbeddedPicture, EveryRowIsPaddedWithZeroBytes) {
    const TEmbeddedCase& c = GetParam();
    const QByteArray bmp = ReadWholeFile(AssetPath(c.File)).mid(12);
    ASSERT_EQ(bmp.size(), c.FileSize);
    const int used = (c.Width + 1) / 2;
    // Makes sure there is padding to look at, 2 bytes a row for the wide picture and 3 for the
    // small one; otherwise the loop would pass without checking anything.
    ASSERT_LT(used, c.RowSize);
    for (int row = 0; row < c.Height; ++row)
        for (int i = used; i < c.RowSize; ++i)
            ASSERT_EQ(bmp[118 + row * c.RowSize + i], 0) << "row " << row << " byte " << i;
}

// Qt's reader sees the same pixels as the bytes say: left pixel in the high nibble, bottom row first.
TEST_P(EmbeddedPicture, DecodesWithQtToTheColoursOfItsBytes) {
    const TEmbeddedCase& c = GetParam();
    const QByteArray record = ReadWholeFile(AssetPath(c.File));
    const QImage image = DecodeRecord(record);
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(c.Width, c.Height));
    const QByteArray bmp = record.mid(12);
    for (int y = 0; y < c.Height; ++y)
        for (int x = 0; x < c.Width; ++x) {
            // Rows are stored upwards, so y = 0 is read from the last stored row. Pixel x = 5 is
            // in byte 2 of its row, in the low nibble because 5 is odd.
            const auto byte = static_cast<std::uint8_t>(bmp[118 + (c.Height - 1 - y) * c.RowSize + x / 2]);
            const int index = x % 2 == 0 ? byte >> 4 : byte & 0x0F;
            const auto& want = StandardColours[static_cast<std::size_t>(index)];
            const QRgb got = image.pixel(x, y);
            ASSERT_EQ((std::array<int, 3>{qRed(got), qGreen(got), qBlue(got)}), want) << "at " << x << "," << y;
        }
}

// The suffix depends on the width alone, so a further case needs its own name here: GoogleTest
// requires the names to be unique.
INSTANTIATE_TEST_SUITE_P(Both, EmbeddedPicture, testing::ValuesIn(EmbeddedCases),
                         [](const auto& param) { return param.param.Width == 900 ? "Welcome" : "Explosion"; });

}  // namespace grimstol
