// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/picture.h"

#include "platform/errors.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace grimstol {

namespace {

// Far beyond any tile, still small enough that the 32-bit copy stays at
// 128 MB. 4096 x 4096 fits with room to spare.
constexpr std::int64_t MaxSide = 32768;
constexpr std::int64_t MaxPixels = std::int64_t{1} << 25;

constexpr qsizetype FileHeaderSize = 14;
// Covers the largest picture allowed at 32 bits per pixel, with headers.
constexpr qint64 MaxFileSize = MaxPixels * 4 + (1 << 20);

enum : std::uint32_t { CompressNone = 0, CompressRle8 = 1, CompressRle4 = 2, CompressBitFields = 3 };

[[noreturn]] void Invalid() { throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid")); }

// Little-endian fields; callers have checked the size.
std::uint32_t Byte(const QByteArray& b, qsizetype at) { return static_cast<std::uint8_t>(b.at(at)); }

std::uint16_t U16(const QByteArray& b, qsizetype at) {
    return static_cast<std::uint16_t>(Byte(b, at) | Byte(b, at + 1) << 8);
}

std::uint32_t U32(const QByteArray& b, qsizetype at) { return U16(b, at) | std::uint32_t{U16(b, at + 2)} << 16; }

// Qt's reader takes whatever a header claims: it allocates the full image
// before reading a pixel and silently leaves a short file's missing rows
// blank. So the header is checked against the bytes first, in 64-bit
// arithmetic, and anything inconsistent is refused before Qt sees it.
void CheckHeader(const QByteArray& b) {
    const std::int64_t size = b.size();
    if (size < FileHeaderSize + 4 || b[0] != 'B' || b[1] != 'M') Invalid();
    const std::int64_t offset = U32(b, 10);
    const std::int64_t infoSize = U32(b, 14);
    if (infoSize != 12 && infoSize != 40 && infoSize != 108 && infoSize != 124) Invalid();
    if (size < FileHeaderSize + infoSize) Invalid();

    std::int64_t width, height, planes, bpp, compression = CompressNone, colorsUsed = 0;
    std::int64_t entrySize = 4;
    if (infoSize == 12) {  // the old OS/2 header, 16-bit fields
        width = static_cast<std::int16_t>(U16(b, 18));
        height = static_cast<std::int16_t>(U16(b, 20));
        planes = U16(b, 22);
        bpp = U16(b, 24);
        entrySize = 3;
    } else {
        width = static_cast<std::int32_t>(U32(b, 18));
        height = static_cast<std::int32_t>(U32(b, 22));
        planes = U16(b, 26);
        bpp = U16(b, 28);
        compression = U32(b, 30);
        colorsUsed = U32(b, 46);
    }

    if (planes != 1) Invalid();
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) Invalid();
    const bool rle = (compression == CompressRle8 && bpp == 8) || (compression == CompressRle4 && bpp == 4);
    const bool bitFields = compression == CompressBitFields && (bpp == 16 || bpp == 32);
    if (compression != CompressNone && !rle && !bitFields) Invalid();

    // A negative height is a top-down picture; run-length data is always
    // bottom-up.
    const std::int64_t rows = height < 0 ? -height : height;
    if (width <= 0 || height == 0 || (rle && height < 0)) Invalid();
    if (width > MaxSide || rows > MaxSide || width * rows > MaxPixels) Invalid();

    // Colour masks follow a 40-byte header; later headers hold them inside.
    std::int64_t tableEnd = FileHeaderSize + infoSize;
    if (infoSize == 40 && bitFields) tableEnd += 12;
    if (bpp <= 8) {
        const std::int64_t colors = colorsUsed != 0 ? colorsUsed : std::int64_t{1} << bpp;
        if (colors > 256) Invalid();
        tableEnd += colors * entrySize;
    }
    if (tableEnd >= size || offset > size) Invalid();

    // Like Qt, an offset pointing into the headers means "right after them".
    const std::int64_t pixelStart = std::max(offset, tableEnd);
    const std::int64_t data = size - pixelStart;
    if (rle) {
        // A run covers at most 255 pixels of one row in two bytes; data too
        // short to cover every pixel leaves most of the picture undefined.
        const std::int64_t runsPerRow = (width + 254) / 255;
        if (data < rows * runsPerRow * 2) Invalid();
    } else {
        const std::int64_t rowSize = (width * bpp + 31) / 32 * 4;
        if (data < rowSize * rows) Invalid();
    }
}

// Closes the descriptor it holds.
struct TDescriptor {
    explicit TDescriptor(int fd) : Fd(fd) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor() {
        if (Fd >= 0) ::close(Fd);
    }
    const int Fd;
};

// Reads the file to its end, or to one byte past MaxFileSize, whichever
// comes first; `size` is what fstat said, which a file that grows meanwhile
// (or a file of /proc, which says 0) outgrows. False on a read error. The
// descriptor stays open: its owner closes it.
bool ReadAll(int fd, qint64 size, QByteArray& bytes) {
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) return false;
    bytes.resize(static_cast<qsizetype>(std::min(size, MaxFileSize) + 1));
    qsizetype have = 0;
    while (have <= MaxFileSize) {
        if (have == bytes.size()) bytes.resize(static_cast<qsizetype>(std::min(qint64{have} * 2, MaxFileSize + 1)));
        const qint64 got = file.read(bytes.data() + have, bytes.size() - have);
        if (got < 0) return false;
        if (got == 0) break;
        have += static_cast<qsizetype>(got);
    }
    bytes.truncate(have);
    return true;
}

}  // namespace

QImage DecodeBitmap(const QByteArray& bytes) {
    CheckHeader(bytes);

    QByteArray copy = bytes;  // shared, not copied: QBuffer only reads it
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // Only the BMP reader, whatever the bytes look like.
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull()) Invalid();
    // As Qt reads it: an indexed picture stays indexed, a quarter of its 32-bit size. Those who
    // draw from it convert it once (the picture cache; a shown image).
    return image;
}

QImage LoadBitmapFile(const QString& fileName) {
    const auto cannotOpen = [&] { return EFOpenError(QStringLiteral("Cannot open file ") + fileName); };
    // Whatever the name stands for at this moment is opened without waiting
    // (a FIFO would wait for a writer), and what was opened is then looked
    // at: only a regular file is read. A look by name before the open could
    // see a file that is no longer there when the open comes.
    const TDescriptor file(
        ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Fd < 0) throw cannotOpen();
    struct stat info {};
    if (::fstat(file.Fd, &info) != 0 || !S_ISREG(info.st_mode)) throw cannotOpen();
    // Larger than any picture within the limits; do not read it all.
    if (info.st_size > MaxFileSize) Invalid();
    QByteArray bytes;
    if (!ReadAll(file.Fd, info.st_size, bytes)) throw cannotOpen();
    if (bytes.size() > MaxFileSize) Invalid();
    return DecodeBitmap(bytes);
}

QImage DecodePictureRecord(const QByteArray& record) {
    static constexpr char ClassName[] = "TBitmap";
    constexpr qsizetype NameSize = sizeof ClassName - 1;
    constexpr qsizetype Head = 1 + NameSize + 4;
    if (record.size() < Head || record[0] != NameSize || record.mid(1, NameSize) != QByteArrayView(ClassName, NameSize))
        Invalid();
    const std::int64_t count = U32(record, 1 + NameSize);
    if (count != record.size() - Head) Invalid();
    // The bitmap where it lies in the record: read, not copied.
    return DecodeBitmap(QByteArray::fromRawData(record.constData() + Head, record.size() - Head));
}

}  // namespace grimstol
