// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// Reads the board out of a screenshot: prints its 20 rows, one character per
// cell, by matching each cell against the tile pictures exactly.
//   boardshot SHOT LEFT TOP TILEDIR [SCALE]
// LEFT, TOP: where the board's top-left corner lies in the screenshot. SCALE: how many screen
// pixels wide and high each pixel of a tile is drawn (1 unless given; 2 on a doubled screen).
// '.' empty, '#' earth, 'P' player, 'W' wall, 'R' reserved, 'E' exit,
// 'o' boulder, '*' infotron, '?' anything else.

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Pixel for pixel, each tile pixel a square of SCALE x SCALE screen pixels; QImage's own
// comparison also counts the colour space, which a screenshot has and a bitmap file has not.
bool SamePixels(const QImage& shot, int left, int top, const QImage& tile, int scale) {
    const int width = tile.width() * scale, height = tile.height() * scale;
    if (left < 0 || top < 0 || left + width > shot.width() || top + height > shot.height()) return false;
    for (int y = 0; y < height; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(shot.constScanLine(top + y)) + left;
        const auto* b = reinterpret_cast<const QRgb*>(tile.constScanLine(y / scale));
        for (int x = 0; x < width; ++x)
            if (a[x] != b[x / scale]) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int scale = argc == 6 ? QString::fromLatin1(argv[5]).toInt() : 1;
    if ((argc != 5 && argc != 6) || scale < 1) {
        std::fprintf(stderr, "usage: boardshot SHOT LEFT TOP TILEDIR [SCALE]\n");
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
                if (SamePixels(shot, left + col * 30 * scale, top + row * 30 * scale, picture, scale)) {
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
