// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "tools/pngfile.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace grimstol {

namespace {

void PutBe32(TBytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const TBytes& data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return b << 16 | a;
}

void PutChunk(TBytes& out, std::string_view type, const TBytes& data) {
    PutBe32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, Crc32(out.data() + start, out.size() - start));
}

// Deflate's bit stream: values go in from the lowest bit, Huffman codes from their highest.
class TBitWriter {
public:
    explicit TBitWriter(TBytes& out) : out_(out) {}
    void Bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) Bit((value >> i) & 1u);
    }
    void Code(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1u);
    }
    void Flush() {
        if (used_ != 0) out_.push_back(current_);
        current_ = 0;
        used_ = 0;
    }

private:
    void Bit(std::uint32_t bit) {
        current_ = static_cast<std::uint8_t>(current_ | bit << used_);
        if (++used_ == 8) Flush();
    }
    TBytes& out_;
    std::uint8_t current_ = 0;
    int used_ = 0;
};

// The fixed Huffman code of a literal/length symbol.
void PutSymbol(TBitWriter& bits, int symbol) {
    if (symbol < 144)
        bits.Code(0x30u + static_cast<std::uint32_t>(symbol), 8);
    else if (symbol < 256)
        bits.Code(0x190u + static_cast<std::uint32_t>(symbol - 144), 9);
    else if (symbol < 280)
        bits.Code(static_cast<std::uint32_t>(symbol - 256), 7);
    else
        bits.Code(0xC0u + static_cast<std::uint32_t>(symbol - 280), 8);
}

// A copy of the byte just written, `length` (3..258) times: distance 1.
void PutRepeat(TBitWriter& bits, int length) {
    static constexpr int base[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int extra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    int code = 28;
    while (base[code] > length) --code;
    PutSymbol(bits, 257 + code);
    bits.Bits(static_cast<std::uint32_t>(length - base[code]), extra[code]);
    bits.Code(0, 5);  // distance code 0: one byte back
}

// A zlib stream of one fixed-Huffman block whose only matches are runs of one byte; the
// filtered rows of an icon are mostly such runs.
TBytes Deflate(const TBytes& data) {
    TBytes out = {0x78, 0x01};
    TBitWriter bits(out);
    bits.Bits(1, 1);  // the last block
    bits.Bits(1, 2);  // fixed Huffman codes
    std::size_t i = 0;
    while (i < data.size()) {
        PutSymbol(bits, data[i]);
        std::size_t run = 0;
        while (i + 1 + run < data.size() && data[i + 1 + run] == data[i]) ++run;
        i += 1;
        while (run >= 3) {
            const int length = run > 258 ? 258 : static_cast<int>(run);
            // Never leave a tail of one or two that no match can carry.
            const int take =
                (run - static_cast<std::size_t>(length) == 1 || run - static_cast<std::size_t>(length) == 2)
                    ? length - 3
                    : length;
            PutRepeat(bits, take);
            i += static_cast<std::size_t>(take);
            run -= static_cast<std::size_t>(take);
        }
        for (; run > 0; --run, ++i) PutSymbol(bits, data[i]);
    }
    PutSymbol(bits, 256);
    bits.Flush();
    PutBe32(out, Adler32(data));
    return out;
}

}  // namespace

TBytes EncodePng(const TRgbaPicture& picture) {
    const int width = picture.Colour.Width, height = picture.Colour.Height;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // Each row filtered by "Up" when it repeats the row above (all zeros), else by "Sub".
    TBytes raw, previous(stride, 0), row(stride);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const TRgb c = picture.Colour.At(x, y);
            const std::size_t at = static_cast<std::size_t>(x) * 4;
            row[at] = c.R;
            row[at + 1] = c.G;
            row[at + 2] = c.B;
            row[at + 3] = picture.Alpha[static_cast<std::size_t>(y * width + x)];
        }
        const bool up = y > 0 && row == previous;
        raw.push_back(up ? 2 : 1);
        for (std::size_t i = 0; i < stride; ++i)
            raw.push_back(up ? 0 : static_cast<std::uint8_t>(row[i] - (i >= 4 ? row[i - 4] : 0)));
        previous = row;
    }
    TBytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    TBytes header;
    PutBe32(header, static_cast<std::uint32_t>(width));
    PutBe32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", Deflate(raw));
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace grimstol
