// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// Builds BMP files byte by byte, so tests can make both good pictures and
// every kind of broken one.

#include <QByteArray>
#include <QRgb>

#include <cstdint>
#include <functional>
#include <vector>

namespace grimstol::test {

struct TBitmapLayout {
    std::int32_t width = 1;
    std::int32_t height = 1;  // negative: rows stored top-down
    std::uint16_t bpp = 24;
    std::uint32_t compression = 0;
    std::uint32_t infoSize = 40;            // 12, 40, 108 or 124
    std::vector<QRgb> palette;              // for bpp <= 8
    std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha for bit fields
};

// Value of the pixel at (x, y), y counted from the top of the picture: a
// palette index for bpp <= 8, else the raw little-endian pixel word.
using TPixelFn = std::function<std::uint32_t(int x, int y)>;

// A complete uncompressed (or bit-field) file.
QByteArray BuildBitmap(const TBitmapLayout& layout, const TPixelFn& pixel);

// A file whose pixel data is the given run-length bytes.
QByteArray BuildRleBitmap(const TBitmapLayout& layout, const QByteArray& runs);

// Header fields at their offsets, for tests that break one.
namespace at {
constexpr int PixelOffset = 10;
constexpr int InfoSize = 14;
constexpr int Width = 18;
constexpr int Height = 22;
constexpr int Planes = 26;
constexpr int Bpp = 28;
constexpr int Compression = 30;
constexpr int ColorsUsed = 46;
}  // namespace at

void Put16(QByteArray& bytes, int offset, std::uint16_t value);
void Put32(QByteArray& bytes, int offset, std::uint32_t value);

}  // namespace grimstol::test
