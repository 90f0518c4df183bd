// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include <gtest/gtest.h>

#include <QImage>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

#include "tests/tools/picture_files.h"
#include "tools/icon.h"

namespace grimstol {

namespace {

constexpr int Tile = 30;

QImage InfotronTile() {
    QImage image;
    image.loadFromData(ReadWholeFile(AssetPath("in.bmp")), "BMP");
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// Each size decodes (libpng checks every chunk's CRC and the zlib stream), is square with rounded
// transparent corners, and shows the infotron tile: wherever an icon pixel lies over tile pixels of
// one colour, it has exactly that colour.
TEST(Icon, EachSizeIsTheInfotronTileWithRoundedCorners) {
    const QImage tile = InfotronTile();
    ASSERT_EQ(tile.size(), QSize(Tile, Tile));
    for (int size : IconSizes) {
        SCOPED_TRACE(size);
        const QString name = QStringLiteral("grimstol-%1.png").arg(size);
        QImage icon;
        ASSERT_TRUE(icon.loadFromData(ReadWholeFile(AssetPath(name)), "PNG"));
        ASSERT_EQ(icon.size(), QSize(size, size));
        ASSERT_TRUE(icon.hasAlphaChannel());
        icon = icon.convertToFormat(QImage::Format_ARGB32);
        for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
            EXPECT_EQ(qAlpha(icon.pixel(corner)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, 0)), 255);
        EXPECT_EQ(qAlpha(icon.pixel(0, size / 2)), 255);
        int uniform = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // The tile pixels under icon pixel (x, y): [x * 30 / size, ((x + 1) * 30 - 1) / size].
                const int x0 = x * Tile / size, x1 = ((x + 1) * Tile - 1) / size;
                const int y0 = y * Tile / size, y1 = ((y + 1) * Tile - 1) / size;
                const QRgb first = tile.pixel(x0, y0);
                bool same = true;
                for (int sy = y0; sy <= y1 && same; ++sy)
                    for (int sx = x0; sx <= x1 && same; ++sx) same = tile.pixel(sx, sy) == first;
                if (!same || qAlpha(icon.pixel(x, y)) == 0) continue;
                ++uniform;
                ASSERT_EQ(icon.pixel(x, y) | 0xFF000000u, first) << "at " << x << ", " << y;
            }
        EXPECT_GT(uniform, size * size / 8);  // the check above saw enough of the icon
    }
}

// The scalable icon covers the 30 x 30 tile once, row by row, in the tile's own colours.
TEST(Icon, ScalableIconRepeatsTheTilePixelByPixel) {
    const QImage tile = InfotronTile();
    QXmlStreamReader svg(ReadWholeFile(AssetPath("grimstol.svg")));
    std::vector<QRgb> drawn(Tile * Tile, 0);
    std::vector<int> times(Tile * Tile, 0);
    bool sawRoot = false, sawClip = false;
    while (!svg.atEnd()) {
        if (svg.readNext() != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = svg.attributes();
        if (svg.name() == QLatin1String("svg")) {
            sawRoot = true;
            EXPECT_EQ(a.value("viewBox"), QLatin1String("0 0 30 30"));
        } else if (svg.name() == QLatin1String("clipPath")) {
            sawClip = true;
            svg.skipCurrentElement();
        } else if (svg.name() == QLatin1String("rect")) {
            const int x = a.value("x").toInt(), y = a.value("y").toInt(), w = a.value("width").toInt();
            ASSERT_EQ(a.value("height"), QLatin1String("1"));
            ASSERT_TRUE(x >= 0 && w > 0 && x + w <= Tile && y >= 0 && y < Tile) << x << " " << y << " " << w;
            const QString fill = a.value("fill").toString();
            ASSERT_EQ(fill.size(), 7);
            const QRgb colour = 0xFF000000u | fill.mid(1).toUInt(nullptr, 16);
            for (int i = x; i < x + w; ++i) {
                drawn[static_cast<std::size_t>(y * Tile + i)] = colour;
                ++times[static_cast<std::size_t>(y * Tile + i)];
            }
        }
    }
    ASSERT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    EXPECT_TRUE(sawRoot);
    EXPECT_TRUE(sawClip);
    EXPECT_TRUE(std::all_of(times.begin(), times.end(), [](int t) { return t == 1; }));
    for (int y = 0; y < Tile; ++y)
        for (int x = 0; x < Tile; ++x)
            ASSERT_EQ(drawn[static_cast<std::size_t>(y * Tile + x)], tile.pixel(x, y)) << "at " << x << ", " << y;
}

}  // namespace grimstol
