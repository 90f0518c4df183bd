// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// Reads the board out of a screenshot: prints its 20 rows, one character per
// cell, by matching each cell against the tile pictures exactly.
//   boardshot SHOT LEFT TOP TILEDIR
// LEFT, TOP: where the board's top-left corner lies in the screenshot.
// '.' empty, '#' earth, 'P' player, 'W' wall, 'R' reserved, 'E' exit,
// 'o' boulder, '*' infotron, '?' anything else.

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Pixel for pixel; QImage's own comparison also counts the colour space,
// which a screenshot has and a bitmap file has not.
bool SamePixels(const QImage& shot, int left, int top, const QImage& tile) {
    if (left < 0 || top < 0 || left + tile.width() > shot.width() || top + tile.height() > shot.height()) return false;
    for (int y = 0; y < tile.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(shot.constScanLine(top + y)) + left;
        const auto* b = reinterpret_cast<const QRgb*>(tile.constScanLine(y));
        if (std::memcmp(a, b, sizeof(QRgb) * static_cast<std::size_t>(tile.width())) != 0) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: boardshot SHOT LEFT TOP TILEDIR\n");
        return 2;
    }
    const QImage shot = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    const int left = QString::fromLatin1(argv[2]).toInt();
    const int top = QString::fromLatin1(argv[3]).toInt();
    const QDir tiles(QString::fromLocal8Bit(argv[4]));
    if (shot.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const std::pair<const char*, char> files[] = {{"B1.bmp", '.'}, {"B2.bmp", '#'}, {"my.bmp", 'P'}, {"BL.bmp", 'W'},
                                                  {"sn.bmp", 'R'}, {"Ex.bmp", 'E'}, {"zo.bmp", 'o'}, {"in.bmp", '*'}};
    std::vector<std::pair<QImage, char>> pictures;
    for (const auto& [file, mark] : files) {
        QImage picture(tiles.filePath(QLatin1String(file)));
        if (picture.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", file);
            return 2;
        }
        pictures.emplace_back(picture.convertToFormat(QImage::Format_RGB32), mark);
    }
    for (int row = 0; row < 20; ++row) {
        for (int col = 0; col < 30; ++col) {
            char mark = '?';
            for (const auto& [picture, code] : pictures) {
                if (SamePixels(shot, left + col * 30, top + row * 30, picture)) {
                    mark = code;
                    break;
                }
            }
            std::putchar(mark);
        }
        std::putchar('\n');
    }
    return 0;
}
