// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// The board on the screen at the screen's pixel ratio (run again with GRIMSTOL_TEST_SCALE_FACTOR
// at 1.25, 1.5 and 2): after frames, a picture shown and hidden over the board and an expose, what
// the window handed to the screen is, pixel for pixel, a fresh rendering: a window that never drew
// with the same pictures shown, and the tiles painted by Qt's painter into their cells where the
// board still shows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QRegion>

#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "harness.h"
#include "tests/support/board_text.h"
#include "ui/frame.h"

namespace grimstol {
namespace {

const char* const TileFiles[] = {"B1.bmp", "B2.bmp", "my.bmp", "BL.bmp", "sn.bmp", "Ex.bmp", "zo.bmp", "in.bmp"};

struct TScreenAtRatio : ::testing::Test {
    TTileFolder Tiles;
    TWindowFixture Window;
    TForm1& Form = *Window.Form;
    TGameState& State = Window.State;
    // The same window that never drew: what the window shows where the board is gone.
    TGameState TwinState;
    TRandomSource TwinRandom;
    TForm1 Twin{TwinState, TwinRandom};
    const QRect Board{BoardLeft, 0, BoardCols* TileSize, BoardRows* TileSize};
    QRegion Shown;  // where the board still shows, as a plain model of the window keeps it

    TScreenAtRatio() {
        // Every pixel of a tile differs from its neighbours, so a tile scaled or placed a pixel off shows.
        std::mt19937 random(5);
        for (const char* name : TileFiles) {
            QImage tile(TileSize, TileSize, QImage::Format_RGB32);
            for (int y = 0; y < TileSize; ++y)
                for (int x = 0; x < TileSize; ++x) tile.setPixel(x, y, 0xff000000u | (random() & 0xffffffu));
            Tiles.Replace(name, tile);
        }
        Twin.DoCreate();
        Window.StartLevelOn({
            ".#PW*Eov",
            "W*W*W*W*",
            "*#.o",
        });
    }

    qreal Ratio() const { return Form.devicePixelRatioF(); }

    void Frame() {
        Form.Timer1->DoTimer();
        Shown = Board;
    }
    void Repainted(const QRect& clientRect) { Shown -= clientRect; }

    // What the screen should show over the board.
    QImage Fresh() {
        for (TImage* image : {Twin.Image2, Twin.Image3}) {
            const TImage* own = image == Twin.Image2 ? Form.Image2 : Form.Image3;
            image->setGeometry(own->geometry());
            image->setVisible(own->isVisibleTo(&Form));
        }
        QImage fresh(Board.size() * Ratio(), QImage::Format_RGB32);
        fresh.setDevicePixelRatio(Ratio());
        Twin.render(&fresh, QPoint(), QRegion(Board));
        QPainter painter(&fresh);
        painter.setClipRegion(Shown.translated(-Board.topLeft()));
        std::map<std::string, QImage> tiles;
        for (const char* name : TileFiles) tiles[name] = QImage(QString::fromLatin1(name));
        for (int row = 0; row < BoardRows; ++row)
            for (int col = 0; col < BoardCols; ++col)
                DrawInPlace(painter, QPoint(CellLeft(col), CellTop(row)) - Board.topLeft(),
                            tiles[TilePictureFile(State.Board.At(row, col))]);
        painter.end();
        return fresh;
    }

    // Where the screen first differs from a fresh rendering, or empty.
    std::string Difference() {
        QApplication::processEvents();
        const QImage expected = Fresh();
        const QImage shown = Window.GrabScreen(Board);
        std::ostringstream out;
        if (shown.size() != expected.size()) {
            out << "the screen holds " << shown.width() << "x" << shown.height() << " device pixels, not "
                << expected.width() << "x" << expected.height();
            return out.str();
        }
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != expected.pixel(x, y)) {
                    out << "device pixel " << x << "," << y << " of the board (logical " << x / Ratio() << ","
                        << y / Ratio() << ") shows " << std::hex << shown.pixel(x, y) << ", a fresh rendering "
                        << expected.pixel(x, y);
                    return out.str();
                }
        return {};
    }
};

TEST_F(TScreenAtRatio, BoardOnTheScreenIsAFreshRenderingAfterEveryChange) {
    struct TStep {
        const char* What;
        std::function<void()> Do;
    };
    // Places at odd pixels, so that at a fractional ratio their edges fall inside device pixels.
    const QRect exposed(CellLeft(4) + 7, CellTop(3) + 11, 137, 61);
    const TStep steps[] = {
        {"the first frame", [&] { Frame(); }},
        {"a frame after a change",
         [&] {
             State.Board.At(5, 5) = ctBoulder;
             State.Board.At(0, 3) = ctEmpty;
             Frame();
         }},
        {"the explosion shown",
         [&] {
             Form.PlaceExplosion(7, 9);
             Form.SetExplosionVisible(true);
             Repainted(Form.Image2->geometry());
         }},
        {"a frame over it", [&] { Frame(); }},
        {"the explosion hidden",
         [&] {
             Form.SetExplosionVisible(false);
             Repainted(Form.Image2->geometry());
         }},
        {"an expose",
         [&] {
             Window.Expose(exposed);
             Repainted(exposed);
         }},
        {"the explosion shown at the edge",
         [&] {
             Form.PlaceExplosion(BoardRows - 1, BoardCols - 1);
             Form.SetExplosionVisible(true);
             Repainted(Form.Image2->geometry());
         }},
        {"a frame after it", [&] { Frame(); }},
        {"the welcome picture shown",
         [&] {
             Form.SetWelcomeVisible(true);
             Repainted(Form.Image3->geometry());
         }},
        {"an expose over it",
         [&] {
             Window.Expose(exposed);
             Repainted(exposed);
         }},
        {"a frame over the welcome picture", [&] { Frame(); }},
    };
    for (const TStep& step : steps) {
        step.Do();
        ASSERT_EQ(Difference(), "") << "at a ratio of " << Ratio() << ", after " << step.What;
    }
}

}  // namespace
}  // namespace grimstol
