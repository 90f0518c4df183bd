// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "tests/support/bitmap_bytes.h"

#include <cstdlib>

namespace grimstol::test {

namespace {

// The low byte goes first whatever the host's byte order, and bits above the sixteenth are
// dropped: 0x12345 is stored as the bytes 45 23.
void Append16(QByteArray& b, std::uint32_t v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

void Append32(QByteArray& b, std::uint32_t v) {
    Append16(b, v & 0xFFFF);
    Append16(b, v >> 16);
}

// Builds the info header and palette first, because the file header in front of them has to state
// where the pixels begin and how long the whole file is. Layout values are written as given,
// without checks, so a test can describe a header that makes no sense.
QByteArray Headers(const TBitmapLayout& s, std::uint32_t dataSize) {
    QByteArray info;
    // The 12-byte header has 16-bit dimensions and no compression, data size or colour count, so
    // those layout fields leave no trace in it and a larger width or height loses its upper bits.
    if (s.infoSize == 12) {
        Append32(info, 12);
        Append16(info, static_cast<std::uint16_t>(s.width));
        Append16(info, static_cast<std::uint16_t>(s.height));
        Append16(info, 1);
        Append16(info, s.bpp);
    } else {
        Append32(info, s.infoSize);
        Append32(info, static_cast<std::uint32_t>(s.width));
        Append32(info, static_cast<std::uint32_t>(s.height));
        Append16(info, 1);
        Append16(info, s.bpp);
        Append32(info, s.compression);
        Append32(info, dataSize);
        Append32(info, 2835);  // 72 dpi
        Append32(info, 2835);
        Append32(info, static_cast<std::uint32_t>(s.palette.size()));
        Append32(info, 0);
        // Here the four masks are part of the header: 40 bytes so far, 16 of masks, 4 of colour
        // space and 48 of zeros make 108, and 16 more make 124. With a 40-byte header, three masks
        // follow it instead, and only for compression 3.
        if (s.infoSize >= 108) {
            for (std::uint32_t m : s.masks) Append32(info, m);
            Append32(info, 0x73524742);  // 'sRGB'
            info.append(48, '\0');       // end points and gamma
            if (s.infoSize == 124) info.append(16, '\0');
        } else if (s.compression == 3) {
            for (int i = 0; i < 3; ++i) Append32(info, s.masks[i]);
        }
    }
    // Entries are stored blue, green, red, with a zero fourth byte except after the 12-byte
    // header, whose entries are three bytes long.
    for (QRgb c : s.palette) {
        info.append(static_cast<char>(qBlue(c)));
        info.append(static_cast<char>(qGreen(c)));
        info.append(static_cast<char>(qRed(c)));
        if (s.infoSize != 12) info.append('\0');
    }
    QByteArray file("BM");
    // The file header takes 14 bytes, so a 40-byte header with a palette of two colours puts the
    // pixels at 14 + 40 + 8 = 62.
    const auto offset = static_cast<std::uint32_t>(14 + info.size());
    Append32(file, offset + dataSize);
    Append32(file, 0);
    Append32(file, offset);
    return file + info;
}

}  // namespace

QByteArray BuildBitmap(const TBitmapLayout& s, const TPixelFn& pixel) {
    const int rows = std::abs(s.height);
    // Rows are padded to a multiple of four bytes: three pixels of 24 bits are 72 bits, (72 + 31)
    // / 32 gives 3 words, hence 12 bytes.
    const int rowSize = (s.width * s.bpp + 31) / 32 * 4;
    QByteArray data(static_cast<qsizetype>(rowSize) * rows, '\0');
    for (int stored = 0; stored < rows; ++stored) {
        // The callback is given y from the top in either storage order. With height 3 the first
        // stored row is y = 2, with height -3 it is y = 0.
        const int y = s.height > 0 ? rows - 1 - stored : stored;
        char* row = data.data() + static_cast<qsizetype>(stored) * rowSize;
        for (int x = 0; x < s.width; ++x) {
            const std::uint32_t v = pixel(x, y);
            switch (s.bpp) {
            case 1:
                // The leftmost pixel takes the highest bit. Pixels sharing a byte are combined
                // with OR, which relies on the data starting out as zeros.
                row[x / 8] = static_cast<char>(static_cast<std::uint32_t>(row[x / 8]) | ((v & 1) << (7 - x % 8)));
                break;
            case 4:
                row[x / 2] = static_cast<char>(static_cast<std::uint32_t>(row[x / 2]) | ((v & 0xF) << (x % 2 ? 0 : 4)));
                break;
            default:
                for (int k = 0; k < s.bpp / 8; ++k) row[x * (s.bpp / 8) + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
            }
        }
    }
    return Headers(s, static_cast<std::uint32_t>(data.size())) + data;
}

// The runs go in untouched, neither padded nor checked against the dimensions, and the layout must
// name the compression itself, since nothing here sets it.
QByteArray BuildRleBitmap(const TBitmapLayout& s, const QByteArray& runs) {
    return Headers(s, static_cast<std::uint32_t>(runs.size())) + runs;
}

// Overwrites bytes in place, low byte first, so both positions must already exist in the array.
void Put16(QByteArray& bytes, int offset, std::uint16_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

void Put32(QByteArray& bytes, int offset, std::uint32_t value) {
    Put16(bytes, offset, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace grimstol::test
