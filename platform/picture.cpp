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

// What Qt may allocate for one picture, in MB, counted at 32 bits a pixel: 2^25 pixels, far
// beyond any tile (4096 x 4096 fits with room to spare). Set here, not left to Qt's default,
// which other versions change.
constexpr int AllocationLimitMb = 128;

constexpr qsizetype FileHeaderSize = 14;
// Covers the largest uncompressed picture Qt may allocate, with headers.
constexpr qint64 MaxFileSize = qint64{AllocationLimitMb + 1} << 20;

enum : std::uint32_t { CompressNone = 0, CompressRle8 = 1, CompressRle4 = 2, CompressBitFields = 3 };

[[noreturn]] void Invalid() { throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid")); }

// Little-endian fields; callers have checked the size.
std::uint32_t Byte(const QByteArray& b, qsizetype at) { return static_cast<std::uint8_t>(b.at(at)); }

std::uint16_t U16(const QByteArray& b, qsizetype at) {
    return static_cast<std::uint16_t>(Byte(b, at) | Byte(b, at + 1) << 8);
}

std::uint32_t U32(const QByteArray& b, qsizetype at) { return U16(b, at) | std::uint32_t{U16(b, at + 2)} << 16; }

// The fields of the headers that say what the file must hold, in 64-bit arithmetic.
struct THeader {
    std::int64_t PixelOffset = 0, InfoSize = 0;
    std::int64_t Width = 0, Height = 0, Planes = 0, Bpp = 0;
    std::int64_t Compression = CompressNone, ColorsUsed = 0;
    std::int64_t EntrySize = 4;  // of a colour table entry
};

// The headers as the file has them: only their own length is checked here.
THeader ReadHeader(const QByteArray& b) {
    if (b.size() < FileHeaderSize + 4 || b[0] != 'B' || b[1] != 'M') Invalid();
    THeader h;
    h.PixelOffset = U32(b, 10);
    h.InfoSize = U32(b, 14);
    if (h.InfoSize != 12 && h.InfoSize != 40 && h.InfoSize != 108 && h.InfoSize != 124) Invalid();
    if (b.size() < FileHeaderSize + h.InfoSize) Invalid();
    if (h.InfoSize == 12) {  // the old OS/2 header, 16-bit fields
        h.Width = static_cast<std::int16_t>(U16(b, 18));
        h.Height = static_cast<std::int16_t>(U16(b, 20));
        h.Planes = U16(b, 22);
        h.Bpp = U16(b, 24);
        h.EntrySize = 3;
    } else {
        h.Width = static_cast<std::int32_t>(U32(b, 18));
        h.Height = static_cast<std::int32_t>(U32(b, 22));
        h.Planes = U16(b, 26);
        h.Bpp = U16(b, 28);
        h.Compression = U32(b, 30);
        h.ColorsUsed = U32(b, 46);
    }
    return h;
}

bool IsRle(const THeader& h) {
    return (h.Compression == CompressRle8 && h.Bpp == 8) || (h.Compression == CompressRle4 && h.Bpp == 4);
}

bool IsBitFields(const THeader& h) { return h.Compression == CompressBitFields && (h.Bpp == 16 || h.Bpp == 32); }

// Where the headers, the colour masks and the colour table end.
std::int64_t TableEnd(const THeader& h) {
    std::int64_t end = FileHeaderSize + h.InfoSize;
    // Colour masks follow a 40-byte header; the larger headers hold them inside.
    if (h.InfoSize == 40 && IsBitFields(h)) end += 12;
    if (h.Bpp <= 8) {
        const std::int64_t colors = h.ColorsUsed != 0 ? h.ColorsUsed : std::int64_t{1} << h.Bpp;
        if (colors > 256) Invalid();
        end += colors * h.EntrySize;
    }
    return end;
}

// Qt's reader takes whatever a header claims and silently leaves a short file's missing rows
// blank; so the header is checked against the file's length before Qt sees it. What Qt would
// allocate for it is left to Qt's limit.
void CheckHeader(const THeader& h, std::int64_t size) {
    if (h.Planes != 1) Invalid();
    if (h.Bpp != 1 && h.Bpp != 4 && h.Bpp != 8 && h.Bpp != 16 && h.Bpp != 24 && h.Bpp != 32) Invalid();
    const bool rle = IsRle(h);
    if (h.Compression != CompressNone && !rle && !IsBitFields(h)) Invalid();
    // A negative height is a top-down picture; run-length data is always bottom-up.
    if (h.Width <= 0 || h.Height == 0 || (rle && h.Height < 0)) Invalid();

    const std::int64_t tableEnd = TableEnd(h);
    if (tableEnd >= size || h.PixelOffset > size) Invalid();
    // Like Qt, an offset pointing into the headers means "right after them".
    const std::int64_t data = size - std::max(h.PixelOffset, tableEnd);
    const std::int64_t rows = h.Height < 0 ? -h.Height : h.Height;
    // A run covers at most 255 pixels of one row in two bytes; data too short to cover every
    // pixel leaves most of the picture undefined. Divided, since rows times a row can pass 2^63.
    const std::int64_t perRow = rle ? (h.Width + 254) / 255 * 2 : (h.Width * h.Bpp + 31) / 32 * 4;
    if (data / rows < perRow) Invalid();
}

// Reads the file to its end, or to one byte past MaxFileSize, whichever comes first; `size` is
// what fstat said, which a file that grows meanwhile (or a file of /proc, which says 0)
// outgrows. False on a read error.
bool ReadAll(QFile& file, qint64 size, QByteArray& bytes) {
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
    CheckHeader(ReadHeader(bytes), bytes.size());

    QByteArray copy = bytes;  // shared, not copied: QBuffer only reads it
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // Only the BMP reader, whatever the bytes look like.
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    QImageReader::setAllocationLimit(AllocationLimitMb);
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
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw cannotOpen();
    QFile file;  // owns the descriptor once it has taken it
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw cannotOpen();
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) throw cannotOpen();
    // Larger than any picture within the limits; do not read it all.
    if (info.st_size > MaxFileSize) Invalid();
    QByteArray bytes;
    if (!ReadAll(file, info.st_size, bytes)) throw cannotOpen();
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
