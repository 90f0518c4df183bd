// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "tests/tools/picture_files.h"

#include <QFile>

#include "tools/icon.h"

namespace grimstol {

// Gives the picture tests their file names, paths, raw bytes, little-endian numbers and decoded
// images. Failures travel as empty values: an unreadable file becomes an empty array, and
// DecodeRecord turns that into a null image, so callers have to check.
const QStringList& PictureFileNames() {
    static const QStringList names = [] {
        QStringList all = {"B1.bmp", "B2.bmp", "my.bmp", "BL.bmp",          "sn.bmp",
                           "Ex.bmp", "zo.bmp", "in.bmp", "welcome.picture", "explosion.picture"};
        for (int size : IconSizes) all << QStringLiteral("grimstol-%1.png").arg(size);
        all << QStringLiteral("grimstol.svg");
        return all;
    }();
    return names;
}

QString AssetPath(const QString& name) { return QStringLiteral(GRIMSTOL_ASSETS_DIR "/") + name; }

QByteArray ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The caller must make sure that at + 1 is inside the array. Going through uint8_t keeps bytes
// from 0x80 up from being sign-extended: 0x80 0x01 gives 0x0180.
std::uint32_t Le16(const QByteArray& bytes, int at) {
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1]))
                                                      << 8;
}

std::uint32_t Le32(const QByteArray& bytes, int at) { return Le16(bytes, at) | Le16(bytes, at + 2) << 16; }

QImage DecodeRecord(const QByteArray& record) {
    QImage image;
    image.loadFromData(record.mid(12), "BMP");
    return image;
}

}  // namespace grimstol
