// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// Loading of Windows bitmap pictures.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace grimstol {

// Decodes the bytes of a BMP file. Throws EInvalidGraphic
// "Bitmap image is not valid" for anything that is not a complete, sane
// bitmap. The result is in the format Qt's reader gives (indexed for up to
// 8 bits a pixel); InDrawingFormat makes it fast to draw.
QImage DecodeBitmap(const QByteArray& bytes);

// Opens the file by the name as given (relative names against the current
// directory) and decodes it. Never waits: what the name stands for is opened
// without blocking and only read when it is a regular file. Throws
// EFOpenError "Cannot open file <name>" when it cannot be opened, is not a
// regular file or cannot be read, else as DecodeBitmap.
QImage LoadBitmapFile(const QString& fileName);

// Decodes a stored picture record: a length byte 7, the class name "TBitmap",
// a 32-bit little-endian byte count and a BMP of exactly that many bytes.
// Anything else throws EInvalidGraphic.
QImage DecodePictureRecord(const QByteArray& record);

}  // namespace grimstol
