// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace grimstol {

// Every file the picture maker writes.
const QStringList& PictureFileNames();
QString AssetPath(const QString& name);

// The whole file; empty when it cannot be read.
QByteArray ReadWholeFile(const QString& path);

std::uint32_t Le16(const QByteArray& bytes, int at);
std::uint32_t Le32(const QByteArray& bytes, int at);

// The BMP file inside a stored picture record (after the 12-byte "TBitmap" prefix), decoded.
QImage DecodeRecord(const QByteArray& record);

}  // namespace grimstol
