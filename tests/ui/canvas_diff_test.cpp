// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// The window's drawing against a plain model of it: every frame redraws every cell from the
// files as they are, a repaint clears what it covers. Random boards and random sequences of
// steps, moves, falls, repaints, pictures shown and hidden, tile files swapped for pictures of
// other sizes, removed, spoilt and restored; after every frame the window's surface and the
// model's are equal pixel for pixel.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/canvas.h"
#include "platform/errors.h"
#include "tests/support/board_text.h"
#include "ui/frame.h"

namespace grimstol {
namespace {

// Makes the rectangle transparent as a repaint leaves it: through a clip region, as the window
// clips its drawing, which at a fractional ratio rounds as a region does, not as a filled rectangle.
void Clear(QPainter& painter, const QRect& rect) {
    painter.save();
    painter.setClipRegion(QRegion(rect));
    painter.fillRect(rect.adjusted(-2, -2, 2, 2), Qt::transparent);
    painter.restore();
}

const char* const TileFiles[] = {"B1.bmp", "B2.bmp", "my.bmp", "BL.bmp", "sn.bmp", "Ex.bmp", "zo.bmp", "in.bmp"};

// What a tile file holds as far as the model knows.
struct TFileModel {
    enum TKind { fkThere, fkAway, fkSpoilt } Kind = fkThere;
    QImage Picture;  // as the surface holds it, when there
};

struct TCanvasDiff : ::testing::Test {
    TTileFolder Tiles;
    TWindowFixture Window;
    TForm1& Form = *Window.Form;
    TGameState& State = Window.State;
    std::mt19937 Random;
    std::map<std::string, TFileModel> Files;
    QImage Model;       // the surface as a full redraw of every cell leaves it
    QImage LastLoaded;  // the model's Image1
    QImage Fresh;       // the window painted afresh
    std::ostringstream Log;

    TCanvasDiff() {
        for (const char* name : TileFiles)
            Files[name] = {TFileModel::fkThere, Surfaced(PlainTile(TTileFolder::ColourOf(name)))};
        Window.StartLevelOn({"P"}, '.');
        Model = QImage(Area().size() * Ratio(), QImage::Format_ARGB32_Premultiplied);
        Model.setDevicePixelRatio(Ratio());
        Model.fill(Qt::transparent);
    }

    QRect Area() const { return Form.Canvas()->Area(); }
    qreal Ratio() const { return Form.devicePixelRatioF(); }
    QRect ShownRect() const { return Area() & Form.rect(); }
    // What the window last handed to the screen.
    QImage Shown() const { return Window.GrabScreen(ShownRect()); }
    static QImage Surfaced(const QImage& picture) {
        return picture.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Random); }

    // The model's frame; returns whether it runs to its end.
    bool ModelFrame() {
        QPainter painter(&Model);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (int row = 0; row < BoardRows; ++row) {
            for (int col = 0; col < BoardCols; ++col) {
                if (const char* file = TilePictureFile(State.Board.At(row, col))) {
                    const TFileModel& model = Files[file];
                    if (model.Kind != TFileModel::fkThere) return false;
                    LastLoaded = model.Picture;
                }
                if (!LastLoaded.isNull())
                    DrawInPlace(painter, QPoint(BoardLeft + TileSize * col, TileSize * row) - Area().topLeft(),
                                LastLoaded);
            }
        }
        return true;
    }

    void ModelRepaint(const QRect& clientRect) {
        QPainter painter(&Model);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        Clear(painter, clientRect.translated(-Area().topLeft()));
    }

    QImage NoisePicture(int width, int height) {
        QImage picture(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) picture.setPixel(x, y, 0xff000000u | (Random() & 0xffffffu));
        return picture;
    }

    int RandomCode() {
        static const std::int32_t codes[] = {
            ctEmpty,   ctEmpty,    ctEarth, ctEarth,          ctEarth,    ctWall,         ctWall, ctBoulder,
            ctBoulder, ctInfotron, ctExit,  ctFallingBoulder, ctReserved, ctLandedMarker, 42,     -1};
        return codes[Below(static_cast<int>(std::size(codes)))];
    }

    void Step() {
        switch (Below(13)) {
        case 0:
        case 1: {  // a step of the player, digging or walking
            const int dr[] = {0, 1, 0, -1}, dc[] = {1, 0, -1, 0};
            const int d = Below(4);
            State.Board.At(State.PlayerRow, State.PlayerCol) = ctEmpty;
            State.PlayerRow = (State.PlayerRow + dr[d] + BoardRows) % BoardRows;
            State.PlayerCol = (State.PlayerCol + dc[d] + BoardCols) % BoardCols;
            State.Board.At(State.PlayerRow, State.PlayerCol) = ctPlayer;
            Log << "move ";
            break;
        }
        case 2: {  // boulders over empty cells fall one row
            for (int row = BoardRows - 2; row >= 0; --row)
                for (int col = 0; col < BoardCols; ++col)
                    if (State.Board.At(row, col) == ctBoulder && State.Board.At(row + 1, col) == ctEmpty) {
                        State.Board.At(row, col) = ctEmpty;
                        State.Board.At(row + 1, col) = ctFallingBoulder;
                    }
            Log << "fall ";
            break;
        }
        case 3: {
            // A few, as in play, or many, as when much falls at once.
            for (int n = 1 + Below(Below(4) == 0 ? 80 : 6); n > 0; --n)
                State.Board.At(Below(BoardRows), Below(BoardCols)) = RandomCode();
            Log << "cells ";
            break;
        }
        case 4: {
            for (std::int32_t& cell : State.Board.Cells) cell = RandomCode();
            Log << "board ";
            break;
        }
        case 5: {  // the window repaints a part of itself, as a closed box makes it
            const QRect rect(Below(1000), Below(640), 1 + Below(300), 1 + Below(300));
            Form.Canvas()->Forget(rect);
            ModelRepaint(rect);
            Log << "repaint(" << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height() << ") ";
            break;
        }
        case 6: {  // the explosion picture shown, hidden or moved over the board
            TImage* image = Form.Image2;
            const QRect before = image->geometry();
            const bool wasShown = image->isVisible();
            if (Below(2) == 0) {
                // Anywhere, not only where a crush puts it.
                image->SetTop(Below(BoardRows * TileSize));
                image->SetLeft(BoardLeft + Below(BoardCols * TileSize));
            } else {
                Form.SetExplosionVisible(!wasShown);
            }
            if (wasShown) ModelRepaint(before);
            if (image->isVisible()) ModelRepaint(image->geometry());
            Log << "explosion(" << image->isVisible() << ") ";
            break;
        }
        case 7: {  // the welcome picture
            const bool shown = !Form.Image3->isVisible();
            Form.SetWelcomeVisible(shown);
            ModelRepaint(Form.Image3->geometry());
            Log << "welcome(" << shown << ") ";
            break;
        }
        case 8:
        case 9: {  // a tile file written afresh, mostly at another size
            const char* name = TileFiles[Below(8)];
            TFileModel& model = Files[name];
            if (model.Kind == TFileModel::fkAway) break;
            const int sizes[] = {30, 30, 1, 28, 29, 31, 32, 45, 61, 90};
            const int width = Below(4) == 0 ? 1 + Below(70) : sizes[Below(10)];
            const int height = Below(4) == 0 ? 1 + Below(70) : width;
            const QImage picture = NoisePicture(width, height);
            Tiles.Replace(name, picture);
            model = {TFileModel::fkThere, Surfaced(picture)};
            Log << name << "=" << width << "x" << height << " ";
            break;
        }
        case 10: {  // removed and brought back
            const char* name = TileFiles[Below(8)];
            TFileModel& model = Files[name];
            if (model.Kind == TFileModel::fkThere) {
                Tiles.Remove(name);
                model.Kind = TFileModel::fkAway;
            } else if (model.Kind == TFileModel::fkAway) {
                Tiles.Restore(name);
                model.Kind = TFileModel::fkThere;
            }
            Log << name << (model.Kind == TFileModel::fkAway ? " away " : " back ");
            break;
        }
        case 11: {  // spoilt in place
            const char* name = TileFiles[Below(8)];
            TFileModel& model = Files[name];
            if (model.Kind != TFileModel::fkThere) break;
            QFile file(QString::fromLatin1(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("BM not a picture");
            model.Kind = TFileModel::fkSpoilt;
            Log << name << " spoilt ";
            break;
        }
        default:
            Log << "nothing ";  // a frame like the one before
            break;
        }
    }

    // Where the surfaces first differ, or empty.
    std::string Difference() const {
        const QImage& surface = Form.Canvas()->Surface();
        if (surface.size() != Model.size() || surface.format() != Model.format()) return "surface size or format";
        for (int y = 0; y < Model.height(); ++y) {
            if (std::memcmp(surface.constScanLine(y), Model.constScanLine(y),
                            static_cast<std::size_t>(Model.width()) * 4) == 0)
                continue;
            for (int x = 0; x < Model.width(); ++x)
                if (surface.pixel(x, y) != Model.pixel(x, y)) {
                    std::ostringstream out;
                    out << "area device pixel " << x << "," << y << ": shown " << std::hex << surface.pixel(x, y)
                        << ", a full redraw leaves " << Model.pixel(x, y);
                    return out.str();
                }
        }
        return {};
    }

    void Run(unsigned seed, int steps) {
        Random.seed(seed);
        QImage startedWith;
        for (std::int32_t& cell : State.Board.Cells) cell = RandomCode();
        for (int step = 0; step < steps; ++step) {
            const std::uint64_t repaintedBefore = Form.Canvas()->PixelsRepainted();
            Log.str({});
            // Mostly one thing happens between two frames, at times a few.
            for (int n = step == 0 ? 0 : Below(3) == 0 ? 2 + Below(3) : 1; n > 0; --n) Step();
            if (HasFatalFailure()) return;
            // Cells before the first one with a file show the picture the last frame ended with.
            const bool idle = Log.str() == "nothing " && LastLoaded == startedWith;
            startedWith = LastLoaded;
            // Within the limits, so that no frame ends the level.
            State.MovesUsed = 0;
            State.TimeLeft = 1000;
            bool ranToItsEnd = true;
            try {
                Form.Timer1Timer(nullptr);
            } catch (const Exception&) {
                ranToItsEnd = false;
            }
            const bool modelRan = ModelFrame();
            ASSERT_EQ(ranToItsEnd, modelRan) << "seed " << seed << ", step " << step << ": " << Log.str();
            const std::string difference = Difference();
            ASSERT_EQ(difference, "") << "seed " << seed << ", step " << step << " after " << Log.str() << "\n"
                                      << State.Board;
            // What reached the screen is what the window paints afresh: every change was repainted.
            QApplication::processEvents();
            if (Fresh.isNull()) {
                Fresh = QImage(ShownRect().size() * Ratio(), QImage::Format_RGB32);
                Fresh.setDevicePixelRatio(Ratio());
            }
            Form.render(&Fresh, QPoint(), QRegion(ShownRect()));
            ASSERT_TRUE(Shown() == Fresh) << "seed " << seed << ", step " << step << " after " << Log.str();
            if (idle) {
                ASSERT_EQ(Form.Canvas()->PixelsRepainted(), repaintedBefore)
                    << "a frame like the last had the window repaint the board; seed " << seed << ", step " << step;
            }
        }
    }
};

// Shown for the first time after a frame, the explosion picture takes away the drawing under it
// and nothing around it.
TEST_F(TCanvasDiff, PictureShownTakesAwayOnlyItsOwnPart) {
    Form.Timer1Timer(nullptr);
    Form.PlaceExplosion(6, 8);
    Form.SetExplosionVisible(true);
    const QRect place = Form.Image2->geometry().translated(-Area().topLeft());
    const QImage surface = Form.Canvas()->Surface();
    const QRect board(0, 0, BoardCols * TileSize, BoardRows * TileSize);
    // Each pixel looked at in the middle of its device pixels.
    const auto device = [&](int logical) { return static_cast<int>(std::floor((logical + 0.5) * Ratio())); };
    for (int y = place.top() - 2; y <= place.bottom() + 2; ++y)
        for (int x = place.left() - 2; x <= place.right() + 2; ++x)
            ASSERT_EQ(qAlpha(surface.pixel(device(x), device(y))) == 0, place.contains(x, y))
                << "area pixel " << x << "," << y;
    ASSERT_TRUE(board.contains(place.adjusted(-2, -2, 2, 2)));
}

TEST_F(TCanvasDiff, SkippingCanvasLeavesWhatAFullRedrawLeaves) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Run(seed, 400);
        if (HasFatalFailure()) return;
    }
}

// The canvas alone, with pictures that overlap a lot: batches at the places of the last one
// with some pictures changed, a few moved, cut short, made longer or laid anew, forgotten
// rectangles, also in the middle of a batch, and drawings outside a batch; after each, the
// surface is what painting every drawing leaves; also on screens of other pixel ratios, whole and
// fractional.

// A window on a screen of the given pixel ratio, as far as drawing on it can tell.
class TWindowAtRatio : public QWidget {
public:
    explicit TWindowAtRatio(qreal ratio) : ratio_(ratio) {}

protected:
    int metric(PaintDeviceMetric metric) const override {
        if (metric == PdmDevicePixelRatio) return static_cast<int>(std::ceil(ratio_));
        if (metric == PdmDevicePixelRatioScaled)
            return static_cast<int>(std::lround(ratio_ * devicePixelRatioFScale()));
        return QWidget::metric(metric);
    }

private:
    qreal ratio_;
};

// Where two images of one size first differ, or empty.
std::string FirstDifference(const QImage& shown, const QImage& expected) {
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != expected.pixel(x, y)) {
                std::ostringstream out;
                out << "device pixel " << x << "," << y << ": " << std::hex << shown.pixel(x, y) << ", expected "
                    << expected.pixel(x, y);
                return out.str();
            }
    return {};
}

void SkipsWhatStaysAtRatio(qreal ratio) {
    TWindowAtRatio window(ratio);
    window.resize(400, 300);
    TCanvas canvas(&window);
    const QRect area(50, 20, 300, 240);
    canvas.SetArea(area);
    ASSERT_EQ(window.devicePixelRatioF(), ratio);
    QImage model(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    model.setDevicePixelRatio(ratio);
    model.fill(Qt::transparent);

    std::mt19937 random(7);
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::vector<QImage> pictures;
    for (int i = 0; i < 8; ++i) {
        QImage picture(1 + below(50), 1 + below(50), QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, 0xff000000u | (random() & 0xffffffu));
        pictures.push_back(picture);
    }
    struct TTurn {
        QPoint At;
        int Picture;
    };
    std::vector<TTurn> turns;
    const auto layAnew = [&] {
        turns.clear();
        // A grid tighter than the pictures, reaching past the area on every side.
        const int step = 10 + below(25);
        for (int y = area.top() - 30; y < area.bottom() + 30; y += step)
            for (int x = area.left() - 30; x < area.right() + 30; x += step) turns.push_back({QPoint(x, y), below(8)});
    };
    layAnew();
    QPainter painter(&model);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int round = 0; round < 500; ++round) {
        std::ostringstream what;
        std::size_t forgetAt = SIZE_MAX;  // before this turn of the batch
        QRect forgetInBatch;
        switch (below(10)) {
        case 0:
            layAnew();
            what << "laid anew";
            break;
        case 1:
            turns.resize(static_cast<std::size_t>(below(static_cast<int>(turns.size()) + 1)));
            what << "cut short";
            break;
        case 2:
            turns.push_back({QPoint(area.left() + below(area.width()), area.top() + below(area.height())), below(8)});
            what << "longer";
            break;
        case 3: {
            const QRect lost(below(400), below(300), 1 + below(150), 1 + below(150));
            canvas.Forget(lost);
            Clear(painter, lost.translated(-area.topLeft()));
            what << "forgot";
            break;
        }
        case 4: {
            const QPoint at(below(400), below(300));
            const QImage& picture = pictures[static_cast<std::size_t>(below(8))];
            canvas.Draw(at.x(), at.y(), picture);
            DrawInPlace(painter, at - area.topLeft(), picture);
            what << "alone";
            break;
        }
        case 5: {
            // Fewer than half the turns, so that the batch still looks for what stays.
            for (int n = 1 + below(3); n > 0 && turns.size() > 1; --n) {
                TTurn& turn = turns[static_cast<std::size_t>(below(static_cast<int>(turns.size())))];
                turn.At += QPoint(below(17) - 8, below(17) - 8);
            }
            what << "a few moved";
            break;
        }
        case 6:
            forgetAt = static_cast<std::size_t>(below(static_cast<int>(turns.size()) + 1));
            forgetInBatch = QRect(below(400), below(300), 1 + below(150), 1 + below(150));
            what << "forgot before turn " << forgetAt << " of " << turns.size();
            break;
        default:
            for (int n = below(4); n > 0 && !turns.empty(); --n)
                turns[static_cast<std::size_t>(below(static_cast<int>(turns.size())))].Picture = below(8);
            what << "changed";
            break;
        }
        {
            TCanvasBatch batch(canvas);
            for (std::size_t i = 0; i <= turns.size(); ++i) {
                if (i == forgetAt) {
                    canvas.Forget(forgetInBatch);
                    Clear(painter, forgetInBatch.translated(-area.topLeft()));
                }
                if (i == turns.size()) break;
                const TTurn& turn = turns[i];
                const QImage& picture = pictures[static_cast<std::size_t>(turn.Picture)];
                canvas.Draw(turn.At.x(), turn.At.y(), picture);
                DrawInPlace(painter, turn.At - area.topLeft(), picture);
            }
        }
        const QImage surface = canvas.Surface();
        ASSERT_EQ(surface.size(), model.size());
        ASSERT_EQ(FirstDifference(surface, model), "") << "round " << round << ", " << what.str();
    }
}

TEST(TCanvasAlone, SkippingCanvasLeavesWhatPaintingEverythingLeaves) {
    for (qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        SkipsWhatStaysAtRatio(ratio);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace grimstol
