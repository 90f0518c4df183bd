// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "tools/bmpfile.h"

#include <string_view>

#include "tools/palette.h"

namespace grimstol {

namespace {

// Builds BMP files in memory by appending bytes to a vector, with numbers written low byte first
// whatever the machine's own byte order. Both encoders write the headers first, then the pixel
// rows from the bottom up, each padded to the row size that the headers were computed from.
// EncodePictureRecord then wraps a finished file for storage and does not look inside it.
void Put16(TBytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(TBytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;

// Rows are padded to whole 32-bit words.
std::uint32_t RowSize(int width, int bitsPerPixel) {
    // Rounds the bits up to whole words: 90 pixels at 4 bits are 360 bits, (360 + 31) / 32 = 12
    // words, so 48 bytes.
    return (static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(bitsPerPixel) + 31) / 32 * 4;
}

void PutHeaders(TBytes& out, int width, int height, int bitsPerPixel, std::uint32_t colours) {
    // Each colour table entry takes 4 bytes, so 16 colours put the pixels at 14 + 40 + 64 = 118,
    // and none at 54.
    const std::uint32_t offset = FileHeaderSize + InfoHeaderSize + 4 * colours;
    const std::uint32_t imageSize = RowSize(width, bitsPerPixel) * static_cast<std::uint32_t>(height);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageSize);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, offset);
    Put32(out, InfoHeaderSize);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));  // positive: bottom row first
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bitsPerPixel));
    Put32(out, 0);  // no compression
    Put32(out, imageSize);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, colours);
    Put32(out, 0);
}

}  // namespace

TBytes EncodeBmp4(const TIndexedPicture& picture) {
    TBytes out;
    PutHeaders(out, picture.Width, picture.Height, 4, 16);
    // The entries go out blue first with a zero fourth byte. The palette must hold 16 of them to
    // match the count in the headers.
    for (const TRgb& c : VgaPalette) {
        out.push_back(c.B);
        out.push_back(c.G);
        out.push_back(c.R);
        out.push_back(0);
    }
    const std::uint32_t rowSize = RowSize(picture.Width, 4);
    for (int y = picture.Height - 1; y >= 0; --y) {
        // Starts at zero because pixels are OR-ed in, which also leaves the padding zero.
        TBytes row(rowSize, 0);
        for (int x = 0; x < picture.Width; ++x) {
            const std::uint8_t index = picture.At(x, y) & 0x0Fu;
            // Two pixels share a byte, the left one in the high half: indices 3 and 12 give 0x3C.
            row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

TBytes EncodeBmp24(const TRgbPicture& picture) {
    TBytes out;
    PutHeaders(out, picture.Width, picture.Height, 24, 0);
    const std::uint32_t rowSize = RowSize(picture.Width, 24);
    for (int y = picture.Height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < picture.Width; ++x) {
            const TRgb c = picture.At(x, y);
            out.push_back(c.B);
            out.push_back(c.G);
            out.push_back(c.R);
        }
        // Pads the row with zeros: 3 pixels fill 9 bytes and grow to 12.
        out.resize(start + rowSize, 0);
    }
    return out;
}

TBytes EncodePictureRecord(const TBytes& bmpFile) {
    constexpr std::string_view className = "TBitmap";
    TBytes out;
    out.reserve(1 + className.size() + 4 + bmpFile.size());
    // The length byte precedes the name and no terminator follows, so the file starts 1 + 7 + 4 =
    // 12 bytes in.
    out.push_back(static_cast<std::uint8_t>(className.size()));
    for (char c : className) out.push_back(static_cast<std::uint8_t>(c));
    Put32(out, static_cast<std::uint32_t>(bmpFile.size()));
    out.insert(out.end(), bmpFile.begin(), bmpFile.end());
    return out;
}

}  // namespace grimstol
