// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/picture.h"

#include "platform/errors.h"
#include "platform/picturecache.h"

#include "tests/support/bitmap_bytes.h"
#include "tests/support/fifo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace grimstol {
namespace {

using test::TBitmapLayout;

// The one message expected of every rejected picture, whatever the reason for the rejection. The
// tests compare it whole.
const QString NotValid = "Bitmap image is not valid";

// Gives the message of the rejection, or nullopt when the bytes decode. Only EInvalidGraphic is
// caught: an exception of an unrelated type leaves the function and fails the test instead of
// passing for a rejection.
std::optional<QString> DecodeError(const QByteArray& bytes) {
    try {
        (void)DecodeBitmap(bytes);
    } catch (const EInvalidGraphic& e) {
        return e.Message();
    }
    return std::nullopt;
}

// A small picture with a different colour in each corner, so a flipped or
// shifted decode shows.
constexpr QRgb TopLeft = 0xFF102030, TopRight = 0xFF405060, BottomLeft = 0xFF708090, BottomRight = 0xFFA0B0C0,
               Middle = 0xFFFFFFFF;

// The order of the tests matters where corners coincide: in a 1 x 1 picture the only pixel is all
// four corners and gets TopLeft, which the one-pixel test relies on.
QRgb CornerColor(int x, int y, int w, int h) {
    if (x == 0 && y == 0) return TopLeft;
    if (x == w - 1 && y == 0) return TopRight;
    if (x == 0 && y == h - 1) return BottomLeft;
    if (x == w - 1 && y == h - 1) return BottomRight;
    return Middle;
}

// The order of the palette is fixed by CornerBitmap, which writes index 0 for Middle and 1 to 4
// for the corners. At 1 bit only the first two entries can be addressed, so the table is cut to
// Middle and TopLeft.
TBitmapLayout Paletted(std::uint16_t bpp, int w, int h) {
    TBitmapLayout s;
    s.width = w;
    s.height = h;
    s.bpp = bpp;
    s.palette = {Middle, TopLeft, TopRight, BottomLeft, BottomRight};
    if (bpp == 1) s.palette.resize(2);
    return s;
}

// The corner picture in any layout: palette indices up to 8 bits, 5-5-5 at 16 and 8-8-8 above,
// which are also what the colour masks of a bit-field layout must say.
QByteArray CornerBitmap(const TBitmapLayout& s) {
    // A top-down layout carries a negative height, but the corner positions need the real number
    // of rows.
    const int w = s.width, h = std::abs(s.height);
    return test::BuildBitmap(s, [&](int x, int y) -> std::uint32_t {
        const QRgb c = CornerColor(x, y, w, h);
        switch (s.bpp) {
        case 4:
        case 8: return c == TopLeft ? 1 : c == TopRight ? 2 : c == BottomLeft ? 3 : c == BottomRight ? 4 : 0;
        case 16:  // 5-5-5
            // Each channel keeps its upper five bits. TopLeft, 0x102030, becomes 2, 4 and 6,
            // packed as 2 * 1024 + 4 * 32 + 6 = 0x0886.
            return static_cast<std::uint32_t>(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3));
        // The alpha byte is cleared, so a plain 32-bit file has zero in its fourth byte.
        // ExpectCorners still wants an opaque image, so that byte must not be taken for
        // transparency.
        default: return c & 0xFFFFFF;
        }
    });
}

// A heightSign of -1 stores the height as negative, which in a BMP means that the top row comes
// first. Above 8 bits the pixels hold colours and not indices, so the palette is left out.
QByteArray CornerBitmap(std::uint16_t bpp, int w = 5, int h = 3, int heightSign = 1) {
    TBitmapLayout s = Paletted(bpp, w, h * heightSign);
    if (bpp > 8) s.palette.clear();
    return CornerBitmap(s);
}

// What is left of a colour after a trip through 5-5-5. The corner colours have channels that are
// multiples of 16 and come back unchanged; only Middle moves, from 0xFF to 0xF8 in each channel.
QRgb Reduce555(QRgb c) {
    auto five = [](int v) { return v & 0xF8; };  // Qt scales 5 bits up by shifting
    return qRgb(five(qRed(c)), five(qGreen(c)), five(qBlue(c)));
}

// Needs a picture at least two pixels each way and larger than 2 x 2, so that (1, 1) exists and is
// not a corner. The size is asserted first because the pixel reads below depend on it; a failure
// there leaves only this helper, and the calling test goes on.
void ExpectCorners(const QImage& image, int w, int h, bool reduced = false) {
    ASSERT_EQ(image.size(), QSize(w, h));
    EXPECT_FALSE(image.hasAlphaChannel());
    auto expect = [&](QRgb c) { return reduced ? Reduce555(c) : c; };
    EXPECT_EQ(image.pixel(0, 0), expect(TopLeft));
    EXPECT_EQ(image.pixel(w - 1, 0), expect(TopRight));
    EXPECT_EQ(image.pixel(0, h - 1), expect(BottomLeft));
    EXPECT_EQ(image.pixel(w - 1, h - 1), expect(BottomRight));
    EXPECT_EQ(image.pixel(1, 1), expect(Middle));
}

TEST(DecodeBitmap, DecodesEachPixelDepthTheRightWayUp) {
    // With a width of 5, the rows at 4, 8, 16 and 24 bits do not fill a multiple of four bytes, so
    // the padding of BMP rows is crossed too. One bit is absent because five colours do not fit in
    // it; it has a test of its own.
    for (std::uint16_t bpp : std::initializer_list<std::uint16_t>{4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bpp);
        ExpectCorners(DecodeBitmap(CornerBitmap(bpp)), 5, 3, bpp == 16);
        SCOPED_TRACE("top-down");
        ExpectCorners(DecodeBitmap(CornerBitmap(bpp, 5, 3, -1)), 5, 3, bpp == 16);
    }
}

TEST(DecodeBitmap, DecodesOneBitAndTheOldHeader) {
    // Nine pixels at one bit need a second byte in each row, and column 8 is its first bit. The
    // columns alternate between index 0, white, and index 1, black, so column 7 is black and
    // column 8 white.
    TBitmapLayout mono = Paletted(1, 9, 2);
    mono.palette = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
    const QImage m =
        DecodeBitmap(test::BuildBitmap(mono, [](int x, int) { return static_cast<std::uint32_t>(x % 2); }));
    ASSERT_EQ(m.size(), QSize(9, 2));
    EXPECT_EQ(m.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(m.pixel(8, 1), qRgb(255, 255, 255));
    EXPECT_EQ(m.pixel(7, 1), qRgb(0, 0, 0));

    TBitmapLayout old = Paletted(8, 5, 3);
    old.infoSize = 12;
    // The added entries are only filler: the picture uses indices 0 and 1, which still stand for
    // Middle and TopLeft.
    old.palette.resize(256);  // the old header has no colour count: always a full table
    const QImage o = DecodeBitmap(
        test::BuildBitmap(old, [](int x, int y) { return std::uint32_t(CornerColor(x, y, 5, 3) == TopLeft ? 1 : 0); }));
    ASSERT_EQ(o.size(), QSize(5, 3));
    EXPECT_EQ(o.pixel(0, 0), TopLeft);
    EXPECT_EQ(o.pixel(4, 2), Middle);
}

TEST(DecodeBitmap, KeepsAlphaFromABitFieldHeader) {
    TBitmapLayout s;
    s.width = 2;
    s.height = 1;
    s.bpp = 32;
    // Compression 3 means that the file names its own colour masks. The 124-byte header has room
    // for a fourth one, for alpha, and that mask is what makes the result keep transparency,
    // unlike the plain 32-bit pictures above.
    s.compression = 3;
    s.infoSize = 124;
    s.masks[0] = 0x00FF0000;
    s.masks[1] = 0x0000FF00;
    s.masks[2] = 0x000000FF;
    s.masks[3] = 0xFF000000;
    const QImage image =
        DecodeBitmap(test::BuildBitmap(s, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0x00000000u; }));
    EXPECT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0);
}

TEST(DecodeBitmap, ReadsWhatQtWrites) {
    QImage source(7, 4, QImage::Format_RGB32);
    source.fill(qRgb(1, 2, 3));
    // One pixel differs, in the bottom right corner, so a picture read upside down or mirrored
    // would not compare equal. QImage equality also covers the format, so the decoder has to
    // return Format_RGB32 here.
    source.setPixel(6, 3, qRgb(200, 100, 50));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(source.save(&buffer, "BMP"));
    EXPECT_EQ(DecodeBitmap(bytes), source);
}

TEST(DecodeBitmap, DecodesRunLengthPictures) {
    TBitmapLayout s = Paletted(8, 4, 2);
    // Compression 1 is run-length coding of 8-bit indices: a count and an index, or a zero
    // followed by a code for the end of a row or of the picture.
    s.compression = 1;
    // Bottom row: four of colour 1; top row: two of 2, two of 3; end.
    const QByteArray runs("\x04\x01\x00\x00\x02\x02\x02\x03\x00\x01", 10);
    const QImage image = DecodeBitmap(test::BuildRleBitmap(s, runs));
    ASSERT_EQ(image.size(), QSize(4, 2));
    // The names stand for palette entries here, not for places: index 1 is TopLeft and fills the
    // bottom row, since the rows are stored from the bottom up.
    EXPECT_EQ(image.pixel(0, 1), TopLeft);
    EXPECT_EQ(image.pixel(0, 0), TopRight);
    EXPECT_EQ(image.pixel(3, 0), BottomLeft);
}

TEST(DecodeBitmap, DecodesOnePixelAndALargeCompletePicture) {
    const QImage one = DecodeBitmap(CornerBitmap(24, 1, 1));
    EXPECT_EQ(one.size(), QSize(1, 1));
    EXPECT_EQ(one.pixel(0, 0), TopLeft);

    // 4096 x 4096 at 24 bits is 48 MiB of pixels, and half the pixel count of the largest picture
    // that the run-length test below accepts. It shows that the guards against huge claims do not
    // turn away a big file that is complete.
    ExpectCorners(DecodeBitmap(CornerBitmap(24, 4096, 4096)), 4096, 4096);
}

// Each of these is a complete, valid file with one field broken.
TEST(DecodeBitmap, RejectsNonsenseHeaders) {
    const QByteArray good = CornerBitmap(8);
    // The unchanged file must decode, otherwise the rejections below could come from something
    // other than the broken field.
    ASSERT_EQ(DecodeError(good), std::nullopt);
    const struct {
        const char* what;
        // The byte position of the field to overwrite. wide tells whether the field takes four
        // bytes or two; a wrong choice would damage the neighbouring field or leave half of the
        // old value. The magic 0x4142 goes in low byte first, so that file begins with "BA"
        // instead of "BM".
        int at;
        std::uint32_t value;
        bool wide;
    } cases[] = {
        {"magic", 0, 0x4142, false},
        {"info header size", test::at::InfoSize, 20, true},
        {"zero width", test::at::Width, 0, true},
        {"negative width", test::at::Width, 0xFFFFFFFF, true},
        {"zero height", test::at::Height, 0, true},
        {"most negative height", test::at::Height, 0x80000000, true},
        {"two planes", test::at::Planes, 2, false},
        {"3 bits per pixel", test::at::Bpp, 3, false},
        {"64 bits per pixel", test::at::Bpp, 64, false},
        {"JPEG inside", test::at::Compression, 4, true},
        {"RLE4 on 8 bits", test::at::Compression, 2, true},
        {"bit fields on 8 bits", test::at::Compression, 3, true},
        {"300 colours", test::at::ColorsUsed, 300, true},
        {"pixel offset past the end", test::at::PixelOffset, 100000, true},
        {"width 100000", test::at::Width, 100000, true},
        {"height 40000", test::at::Height, 40000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the good file, so exactly one field is wrong at a time. Some
        // values aim at arithmetic: 0xFFFFFFFF is -1 as a signed width, and the height 0x80000000
        // has no positive counterpart in 32 bits.
        QByteArray bad = good;
        if (c.wide)
            test::Put32(bad, c.at, c.value);
        else
            test::Put16(bad, c.at, static_cast<std::uint16_t>(c.value));
        EXPECT_EQ(DecodeError(bad), NotValid);
    }
}

TEST(DecodeBitmap, RejectsAHugeClaimWithoutAllocatingIt) {
    // 100000 x 100000 x 24 bits would be 30 GB; the file has 64 bytes.
    QByteArray bytes = CornerBitmap(24, 2, 2);
    // Only the two sizes change; the file keeps the pixel data of a 2 x 2 picture. The claim must
    // be turned down by comparing numbers, before any memory is asked for.
    test::Put32(bytes, test::at::Width, 100000);
    test::Put32(bytes, test::at::Height, 100000);
    EXPECT_EQ(DecodeError(bytes), NotValid);

    // Same for run-length data, which Qt would expand into a full image.
    TBitmapLayout rle = Paletted(8, 100000, 100000);
    rle.compression = 1;
    // The two bytes are just the code for the end of the picture. The length of run-length data
    // does not follow from width and height as it does for plain rows, so this case needs a check
    // of its own.
    EXPECT_EQ(DecodeError(test::BuildRleBitmap(rle, QByteArray("\x00\x01", 2))), NotValid);
    // 3000 x 3000 is 9 million pixels, below the limit of about 33.5 million. But a run covers at
    // most 255 pixels, so filling one row takes 12 runs, or 24 bytes, and the whole picture 72000
    // bytes.
    rle.width = rle.height = 3000;  // within limits, yet two bytes cannot describe it
    EXPECT_EQ(DecodeError(test::BuildRleBitmap(rle, QByteArray("\x00\x01", 2))), NotValid);

    // Runs that do cover every pixel: a small file for a big picture. Drawn, it takes 32 bits a
    // pixel, which is what the limit counts: 8192 x 4096 is the largest allowed.
    auto fullRuns = [](int width, int height) {
        QByteArray runs;
        for (int row = 0; row < height; ++row) {
            // A count is one byte, so a row is split into runs of at most 255. A width of 8192
            // gives 32 full runs and one of 32, which with the end of the row makes 68 bytes for
            // 8192 pixels.
            for (int left = width; left > 0; left -= 255)
                runs.append(static_cast<char>(std::min(left, 255))).append('\x01');
            runs.append(2, '\0');  // end of the row
        }
        return runs.append("\x00\x01", 2);
    };
    // Both sides of the limit: 8192 x 4096 at four bytes a pixel is exactly 128 MiB, and one more
    // row goes over it. The runs are complete in both cases, so only the size can decide.
    for (const auto& [width, height, allowed] : {std::tuple{8192, 4096, true}, std::tuple{8192, 4097, false}}) {
        rle.width = width;
        rle.height = height;
        EXPECT_EQ(DecodeError(test::BuildRleBitmap(rle, fullRuns(width, height))),
                  allowed ? std::nullopt : std::optional(NotValid))
            << width << " x " << height;
    }
}

// Qt on its own would return a half-blank picture for a short file. A file cut by a few bytes
// must fail whatever lies between the headers and the pixels: a colour table, or the colour
// masks that follow a 40-byte header of bit fields; and also where the pixel offset points into
// the headers, which Qt reads as "right after them", so only the length of what lies there
// tells where the pixels start.
TEST(DecodeBitmap, RejectsEveryCutOfAFile) {
    const struct {
        const char* What;
        // Bits per pixel. Together with InfoSize and BitFields it settles what stands between the
        // headers and the pixels: a colour table, masks, or nothing.
        std::uint16_t Bpp;
        std::uint32_t InfoSize;
        bool BitFields;
        bool OffsetAfterInfo;  // the pixel offset points just past the info header
    } layouts[] = {
        {"1 bit", 1, 40, false, false},
        {"4 bits", 4, 40, false, false},
        {"8 bits", 8, 40, false, false},
        {"8 bits, offset into the colour table", 8, 40, false, true},
        {"8 bits, old header", 8, 12, false, false},
        {"16 bits", 16, 40, false, false},
        {"24 bits", 24, 40, false, false},
        {"32 bits", 32, 40, false, false},
        {"16 bits, masks after the header", 16, 40, true, false},
        {"32 bits, masks after the header", 32, 40, true, false},
        {"16 bits, masks after the header, offset onto them", 16, 40, true, true},
        {"32 bits, masks after the header, offset onto them", 32, 40, true, true},
        {"16 bits, masks in a V4 header", 16, 108, true, false},
        {"32 bits, masks in a V4 header", 32, 108, true, false},
        {"16 bits, masks in a V5 header", 16, 124, true, false},
        {"32 bits, masks in a V5 header", 32, 124, true, false},
        {"24 bits, V5 header", 24, 124, false, false},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.What);
        // Small on purpose, since the file is decoded again for every shorter length. Six pixels
        // at 24 bits take 18 bytes, padded to 20, so even a cut that loses nothing but padding has
        // to be rejected.
        TBitmapLayout s = Paletted(l.Bpp, 6, 4);
        if (l.Bpp > 8) s.palette.clear();
        if (l.InfoSize == 12) s.palette.resize(256);  // the old header has no colour count
        s.infoSize = l.InfoSize;
        if (l.BitFields) {
            s.compression = 3;
            // The masks must describe the packing CornerBitmap uses, with red in bits 10 to 14 at
            // 16 bits, or the corners would come out in other colours.
            if (l.Bpp == 16)
                s.masks[0] = 0x7C00, s.masks[1] = 0x03E0, s.masks[2] = 0x001F;
            else
                s.masks[0] = 0xFF0000, s.masks[1] = 0x00FF00, s.masks[2] = 0x0000FF;
        }
        // Kept with its own pixel offset as the reference for the variant below, whose offset is
        // overwritten.
        const QByteArray built = CornerBitmap(s);
        QByteArray whole = built;
        // The file header takes 14 bytes, so after a 40-byte info header the offset becomes 54.
        // That is where the colour table or the masks begin; with three masks of four bytes the
        // pixels really start at 66.
        if (l.OffsetAfterInfo) test::Put32(whole, test::at::PixelOffset, 14 + l.InfoSize);
        // The uncut file must be accepted and read correctly before the cuts mean anything. After
        // that every length from 0 up to one byte short of the whole is tried.
        ASSERT_EQ(DecodeError(whole), std::nullopt);
        ASSERT_EQ(DecodeBitmap(whole), DecodeBitmap(built)) << "the offset into the headers reads the same pixels";
        if (l.Bpp > 1) ExpectCorners(DecodeBitmap(whole), 6, 4, l.Bpp == 16);  // one bit has no room for corners
        for (qsizetype size = 0; size < whole.size(); ++size)
            EXPECT_EQ(DecodeError(whole.left(size)), NotValid) << "cut to " << size << " of " << whole.size();
    }
}

TEST(DecodeBitmap, RejectsOtherFormatsWithoutSniffing) {
    QImage png(3, 3, QImage::Format_RGB32);
    png.fill(Qt::red);
    QByteArray pngBytes;
    QBuffer buffer(&pngBytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(png.save(&buffer, "PNG"));
    ASSERT_FALSE(QImage::fromData(pngBytes).isNull());  // Qt itself would take it

    EXPECT_EQ(DecodeError(pngBytes), NotValid);
    // Text without the magic, the magic with nothing after it, and no bytes at all: the checks on
    // the header must not read past the end of such short input.
    EXPECT_EQ(DecodeError("Just some text, renamed.\n"), NotValid);
    EXPECT_EQ(DecodeError("BM"), NotValid);
    EXPECT_EQ(DecodeError(QByteArray()), NotValid);
}

// Runs each test inside a temporary folder of its own, so the tests can use bare relative names.
// The current directory belongs to the whole process, so it is put back afterwards and these tests
// cannot share a process with others running at the same moment.
class TBitmapFiles : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time QTemporaryDir removes it.
    void TearDown() override { QDir::setCurrent(previous_); }

    // The name is relative to the current directory. The file is closed when the function returns,
    // so its bytes are in place for the load that follows.
    static void Write(const QString& name, const QByteArray& bytes) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The message of the error of kind E that loading the file raises.
    template <class E>
    static QString ErrorOf(const QString& name, const char* none) {
        // An exception that is not an E passes through and fails the test, so a file that was
        // opened and then found to be a bad picture is not mistaken for one that could not be
        // opened. A load that succeeds returns the text in none, which makes the mismatch
        // readable.
        try {
            (void)LoadBitmapFile(name);
        } catch (const E& e) {
            return e.Message();
        }
        return none;
    }
    static QString OpenError(const QString& name) { return ErrorOf<EFOpenError>(name, "no EFOpenError"); }
    static QString DecodeFileError(const QString& name) { return ErrorOf<EInvalidGraphic>(name, "no EInvalidGraphic"); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

TEST_F(TBitmapFiles, LoadsByNameFromTheCurrentDirectory) {
    Write("in.bmp", CornerBitmap(24));
    ExpectCorners(LoadBitmapFile("in.bmp"), 5, 3);
    ASSERT_TRUE(QDir().mkdir("sub"));
    Write("sub/tile.bmp", CornerBitmap(8));
    // The detour through ".." works only because the folder exists: the system follows the path
    // step by step.
    ExpectCorners(LoadBitmapFile("sub/../sub/tile.bmp"), 5, 3);
}

// Whatever the file's depth, the cache hands out the drawing format with the file's pixels, alpha
// dropped.
TEST_F(TBitmapFiles, TheCacheGivesEveryDepthInTheDrawingFormat) {
    TPictureCache cache;
    for (const std::uint16_t bpp : {std::uint16_t{1}, std::uint16_t{4}, std::uint16_t{8}, std::uint16_t{16},
                                    std::uint16_t{24}, std::uint16_t{32}}) {
        SCOPED_TRACE(bpp);
        // A name of its own for each depth, so every Load asks this cache for a file it has not
        // been given before.
        const QString name = QStringLiteral("d%1.bmp").arg(bpp);
        // One bit cannot hold the five colours of the corner picture, so a chequered pattern of
        // two colours takes its place.
        TBitmapLayout mono = Paletted(1, 5, 3);
        mono.palette = {TopLeft, Middle};
        Write(name, bpp == 1 ? test::BuildBitmap(mono, [](int x, int y) { return static_cast<unsigned>((x + y) % 2); })
                             : CornerBitmap(bpp));
        const QImage& loaded = cache.Load(name.toLatin1().constData());
        EXPECT_EQ(loaded.format(), DrawingFormat);
        // QImage equality compares formats as well as pixels, so together with the line above this
        // holds DrawingFormat to Format_RGB32.
        EXPECT_EQ(loaded, LoadBitmapFile(name).convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(TBitmapFiles, NamesTheFileExactlyAsGivenWhenItCannotBeOpened) {
    // The folder is new and empty, so none of these files exists. The message must repeat the name
    // as it was passed, without tidying "nowhere/.." away, and for an empty name it ends in the
    // space.
    EXPECT_EQ(OpenError("in.bmp"), "Cannot open file in.bmp");
    EXPECT_EQ(OpenError("./nowhere/../in.bmp"), "Cannot open file ./nowhere/../in.bmp");
    EXPECT_EQ(OpenError(QString::fromUtf8("стена.bmp")), QString::fromUtf8("Cannot open file стена.bmp"));
    EXPECT_EQ(OpenError(""), "Cannot open file ");

    // On Linux a folder can be opened for reading, so a successful open alone does not show that
    // there is a file to read.
    ASSERT_TRUE(QDir().mkdir("folder.bmp"));
    EXPECT_EQ(OpenError("folder.bmp"), "Cannot open file folder.bmp");

    ASSERT_EQ(symlink("gone.bmp", "dangling.bmp"), 0);
    EXPECT_EQ(OpenError("dangling.bmp"), "Cannot open file dangling.bmp");
}

// Useful only as a difference between two calls: listing the folder may itself take a descriptor,
// which then appears in both counts.
int OpenDescriptors() {
    return static_cast<int>(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::System).size());
}

// Whatever stands in place of the tile at the moment it is opened, the load
// answers at once and reads only a regular file: opening a FIFO would wait
// for a writer, reading /dev/zero would never stop, /dev/null would be an
// empty picture.
TEST_F(TBitmapFiles, NeitherWaitsForNorReadsWhatIsNotARegularFile) {
    const QByteArray picture = CornerBitmap(24);
    std::vector<int> held;  // descriptors a case keeps open until it ends
    // Each case starts in an empty folder holding a FIFO named "pipe".
    const struct {
        const char* what;
        std::function<void()> put;
    } cases[] = {
        {"a FIFO", [] { ASSERT_EQ(rename("pipe", "tile.bmp"), 0); }},
        {"a FIFO swapped in for a tile read before",
         [&] {
             Write("tile.bmp", picture);
             ExpectCorners(LoadBitmapFile("tile.bmp"), 5, 3);
             // A second hard link keeps the picture alive under another name, because the rename
             // on the next line takes "tile.bmp" away from it. The end of the loop uses it to put
             // the tile back.
             ASSERT_EQ(link("tile.bmp", "kept.bmp"), 0);
             ASSERT_EQ(rename("pipe", "tile.bmp"), 0);
         }},
        {"a FIFO that holds a whole picture",
         [&] {
             const int fd = open("pipe", O_RDWR | O_CLOEXEC);  // Linux opens a FIFO so without waiting
             ASSERT_GE(fd, 0);
             // Held open because a FIFO loses its contents once nobody has it open. With a writer
             // present and a valid picture inside, neither waiting nor bad content can cause the
             // refusal, only the kind of file.
             held.push_back(fd);
             ASSERT_EQ(write(fd, picture.constData(), static_cast<std::size_t>(picture.size())), picture.size());
             ASSERT_EQ(rename("pipe", "tile.bmp"), 0);
         }},
        {"a FIFO behind a symbolic link", [] { ASSERT_EQ(symlink("pipe", "tile.bmp"), 0); }},
        {"/dev/zero behind a symbolic link", [] { ASSERT_EQ(symlink("/dev/zero", "tile.bmp"), 0); }},
        {"/dev/null behind a symbolic link", [] { ASSERT_EQ(symlink("/dev/null", "tile.bmp"), 0); }},
        {"a listening socket",
         [&] {
             const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
             ASSERT_GE(fd, 0);
             held.push_back(fd);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strcpy(address.sun_path, "tile.bmp");
             // Binding creates the socket's entry in the current folder, so "tile.bmp" exists but
             // is not a regular file.
             ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             ASSERT_EQ(listen(fd, 1), 0);
         }},
        {"a folder", [] { ASSERT_TRUE(QDir().mkdir("tile.bmp")); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = QString::number(n++);
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(QDir::setCurrent(folder));
        {
            // Lives only to the end of this block, so the FIFO's helper is gone before the
            // restored tile is loaded.
            test::TFifoWithoutWriter fifo("pipe");
            ASSERT_TRUE(fifo.Made());
            c.put();
            // Counted after the case is set up, so descriptors in held are part of both counts.
            // They are closed only after the second count for the same reason.
            const int descriptors = OpenDescriptors();
            EXPECT_EQ(OpenError("tile.bmp"), "Cannot open file tile.bmp");
            EXPECT_FALSE(fifo.ReaderWaited()) << "the open waited for a writer";
            EXPECT_EQ(OpenDescriptors(), descriptors) << "a descriptor was left open";
            for (int fd : held) close(fd);
            held.clear();
        }
        // The swapped tile, put back, loads again.
        if (QFile::exists("kept.bmp")) {
            ASSERT_EQ(rename("kept.bmp", "tile.bmp"), 0);
            ExpectCorners(LoadBitmapFile("tile.bmp"), 5, 3);
        }
        ASSERT_TRUE(QDir::setCurrent(".."));
    }
}

TEST_F(TBitmapFiles, NamesAnUnreadableFile) {
    Write("locked.bmp", CornerBitmap(24));
    // No permission bits are left. Removing the file later needs rights on its folder, not on the
    // file, so the clean-up still works.
    ASSERT_TRUE(QFile::setPermissions("locked.bmp", QFileDevice::Permissions()));
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
    EXPECT_EQ(OpenError("locked.bmp"), "Cannot open file locked.bmp");
}

TEST_F(TBitmapFiles, BadContentIsAnInvalidPictureNotAnOpenError) {
    Write("empty.bmp", {});
    Write("text.bmp", "This is not a picture.\n");
    // One byte short. A row of 30 pixels takes 90 bytes, padded to 92, so what is missing is only
    // padding, and the file must still be refused.
    Write("short.bmp", CornerBitmap(24, 30, 30).chopped(1));
    QByteArray huge = CornerBitmap(24, 2, 2);
    test::Put32(huge, test::at::Width, 100000);
    test::Put32(huge, test::at::Height, 100000);
    Write("huge.bmp", huge);
    // A valid picture followed by more than any allowed picture can need.
    {
        QFile big("big.bmp");
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_EQ(big.write(CornerBitmap(24)), CornerBitmap(24).size());
        // Extends the file to 200 MiB, beyond the 128 MiB of pixels in the largest picture
        // accepted above. The picture at its start is valid, so the length alone must cause the
        // refusal.
        ASSERT_TRUE(big.resize(qint64{200} << 20));
    }
    for (const char* name : {"empty.bmp", "text.bmp", "short.bmp", "huge.bmp", "big.bmp"})
        EXPECT_EQ(DecodeFileError(name), NotValid) << name;
}

// Builds a length byte, the name, a four-byte count and the bitmap; with "TBitmap" that is 12
// bytes before the picture. Length and count are passed separately from the data they describe, so
// a test can make them disagree.
QByteArray Record(char nameLength, const QByteArray& name, std::uint32_t count, const QByteArray& bmp) {
    QByteArray r(1, nameLength);
    r += name;
    r += QByteArray(4, '\0');
    test::Put32(r, static_cast<int>(r.size()) - 4, count);
    return r + bmp;
}

TEST(DecodePictureRecord, DecodesTheStoredBitmap) {
    const QByteArray bmp = CornerBitmap(24);
    ExpectCorners(DecodePictureRecord(Record(7, "TBitmap", static_cast<std::uint32_t>(bmp.size()), bmp)), 5, 3);
}

TEST(DecodePictureRecord, RejectsAnyOtherRecord) {
    const QByteArray bmp = CornerBitmap(24);
    // The true length of the bitmap, from which the wrong counts are made. A count of 0xFFFFFFFF
    // would wrap if added to the 12 bytes before it in 32 bits, giving 11. In the last case the
    // count of 4 is right, so only decoding "abcd" can fail.
    const auto n = static_cast<std::uint32_t>(bmp.size());
    const struct {
        const char* what;
        QByteArray record;
    } cases[] = {
        {"empty", QByteArray()},
        {"header only", Record(7, "TBitmap", 0, {})},
        {"length byte 6", Record(6, "TBitmap", n, bmp)},
        {"length byte 8", Record(8, "TBitmap", n, bmp)},
        {"other class", Record(7, "TBitmaq", n, bmp)},
        {"other case", Record(7, "tbitmap", n, bmp)},
        {"other graphic", Record(10, "TJPEGImage", n, bmp)},
        {"count one larger", Record(7, "TBitmap", n + 1, bmp)},
        {"count one smaller", Record(7, "TBitmap", n - 1, bmp)},
        {"count far larger", Record(7, "TBitmap", 0xFFFFFFFF, bmp)},
        {"data cut short", Record(7, "TBitmap", n, bmp.chopped(1))},
        {"bad bitmap inside", Record(7, "TBitmap", 4, "abcd")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            (void)DecodePictureRecord(c.record);
            // Reports the acceptance without leaving the loop, so the remaining records are still
            // tried. A broken record must give the same message as a broken bitmap.
            ADD_FAILURE() << "accepted";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), NotValid);
        }
    }
}

}  // namespace
}  // namespace grimstol
