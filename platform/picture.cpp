#include "platform/picture.h"

#include "platform/errors.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace grimstol {

namespace {

[[noreturn]] void Invalid()
{
    throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
}

} // namespace

QImage DecodeBitmap(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull())
        Invalid();
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

QImage LoadBitmapFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file ") + fileName);
    return DecodeBitmap(file.readAll());
}

QImage DecodePictureRecord(const QByteArray& record)
{
    Q_UNUSED(record);
    Invalid();
}

} // namespace grimstol
