// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// Frames: the board drawn from the tile pictures, the limits, the status fields.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <functional>

#include "harness.h"
#include "tests/support/board_text.h"
#include "ui/frame.h"

namespace grimstol {
namespace {

// Checks what one tick of Timer1 leaves on the window. A test shapes the board with StartLevelOn,
// which also stops the timers, then changes State or the picture files, calls DoTimer by hand and
// compares grabbed pixels or status texts. Tiles is declared before Window, so the picture folder
// is the working directory before the form exists and stays so until the form is gone. State
// refers to the state inside Window, so a change made through it is what the next tick works on.
struct TFrames : ::testing::Test {
    TTileFolder Tiles;
    TWindowFixture Window;
    TForm1& Form = *Window.Form;
    TGameState& State = Window.State;

    // Relative to the board's corner, as in the image from GrabBoard; BoardLeft is not added, so
    // the rectangle does not fit a grab of the whole window.
    QRect Cell(int row, int col) const { return QRect(col * TileSize, row * TileSize, TileSize, TileSize); }

    // What the cell shows: the plain colour of its picture with its white corner.
    static ::testing::AssertionResult ShowsTile(const QImage& board, QRect cell, const QColor& colour) {
        // Three pixels are enough because PlainTile fills one colour and whitens only (0, 0). The
        // white corner proves the picture starts at the cell's corner, and the last pixel proves
        // it reaches the far end; bottomRight() of a QRect still lies inside it.
        const QColor corner = board.pixelColor(cell.topLeft());
        const QColor inside = board.pixelColor(cell.topLeft() + QPoint(1, 0));
        const QColor last = board.pixelColor(cell.bottomRight());
        if (corner == Qt::white && inside == colour && last == colour) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "cell at " << cell.x() << "," << cell.y() << " shows " << inside.name().toStdString()
               << " instead of " << colour.name().toStdString();
    }
};

TEST_F(TFrames, FirstFrameReplacesTheWelcomePictureWithTheBoard) {
    Window.StartLevelOn({
        ".#PW*Eov",
        "########",
        "W*W*W*W*",
    });
    State.Board.At(10, 0) = ctReserved;
    Form.Image3->SetVisible(true);  // lies over the board, as after a crush
    Form.Timer1->DoTimer();

    const QImage board = Window.GrabBoard();
    for (int row = 0; row < BoardRows; ++row) {
        for (int col = 0; col < BoardCols; ++col) {
            // The code is read after the tick, so the expected picture follows the board as the
            // frame left it.
            const char* file = TilePictureFile(State.Board.At(row, col));
            ASSERT_NE(file, nullptr);
            // An ASSERT stops at the first wrong cell instead of reporting hundreds of them, and
            // prints the board once.
            ASSERT_TRUE(ShowsTile(board, Cell(row, col), TTileFolder::ColourOf(file))) << State.Board;
        }
    }
    // Resting and falling boulders look alike.
    EXPECT_EQ(board.pixelColor(Cell(0, 6).center()), board.pixelColor(Cell(0, 7).center()));
}

TEST_F(TFrames, PictureShownAfterAFrameLiesOverTheBoardUntilTheNextFrame) {
    Window.StartLevelOn({"P"}, '.');
    Form.Timer1->DoTimer();
    Form.SetWelcomeVisible(true);
    // QImage equality covers size and format as well as pixels, so the picture is converted to the
    // format Grab returns. Equality also means that the picture covers the board exactly.
    EXPECT_EQ(Window.GrabBoard(), Form.Image3->Picture().convertToFormat(QImage::Format_RGB32));

    Form.Timer1->DoTimer();
    EXPECT_TRUE(ShowsTile(Window.GrabBoard(), Cell(5, 5), TTileFolder::ColourOf("B1.bmp")));
}

// Showing or hiding a picture over the board repaints its part of the window: the window's
// colour, and the picture while it is shown, until the next frame draws the board over it.
TEST_F(TFrames, ShowingOrHidingAPictureClearsItsPartUntilTheNextFrame) {
    // Visibility goes through the form's own setter, while Image serves to read the place and the
    // picture.
    struct TPictureCase {
        const char* What;
        TImage* Image;
        std::function<void(bool visible)> SetVisible;
    };
    const TPictureCase cases[] = {
        {"explosion", Form.Image2, [&](bool visible) { Form.SetExplosionVisible(visible); }},
        {"welcome", Form.Image3, [&](bool visible) { Form.SetWelcomeVisible(visible); }},
    };
    Window.StartLevelOn({""}, '.');  // every cell empty
    Form.PlaceExplosion(6, 8);       // the picture's corner at the cell (5, 7)
    const QColor empty = TTileFolder::ColourOf("B1.bmp");
    const QColor windowColour = Form.palette().window().color();
    for (const TPictureCase& picture : cases) {
        SCOPED_TRACE(picture.What);
        // Each case starts with its picture hidden and a fresh frame drawn, so what is seen next
        // comes from SetVisible(true) alone.
        picture.SetVisible(false);
        Form.Timer1->DoTimer();
        const QRect place = picture.Image->geometry();
        // The last cell, row 19 and column 29, stands for the board the picture leaves alone. The
        // welcome picture covers the whole board, so it has no such part and the outside checks
        // are skipped for it.
        const QRect outside(BoardLeft + 29 * TileSize, 19 * TileSize, TileSize, TileSize);
        const bool coversTheBoard = place.intersects(outside);
        // Looks at every pixel, unlike ShowsTile, because a leftover scrap of the board could lie
        // anywhere in the place.
        const auto onlyColour = [&](const QImage& shown, const QColor& colour) {
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (shown.pixelColor(x, y) != colour)
                        return ::testing::AssertionFailure()
                               << "pixel " << x << "," << y << " shows " << shown.pixelColor(x, y).name().toStdString();
            return ::testing::AssertionSuccess();
        };

        picture.SetVisible(true);
        const QImage drawn = picture.Image->Picture().convertToFormat(QImage::Format_RGB32);
        // The expected image is cut from the picture's top left corner to the size of the control,
        // so a picture larger than its control is compared only where it can show.
        EXPECT_EQ(Window.Grab(place), drawn.copy(0, 0, place.width(), place.height()));
        if (!coversTheBoard) {
            EXPECT_TRUE(ShowsTile(Window.Grab(outside), QRect(0, 0, TileSize, TileSize), empty));
        }

        Form.Timer1->DoTimer();  // the board lies over the picture again
        // A grab starts at (0, 0) of its own image, hence the rectangle. The tile lines up because
        // the corner of the place is also the corner of a cell.
        EXPECT_TRUE(ShowsTile(Window.Grab(place), QRect(0, 0, TileSize, TileSize), empty));

        picture.SetVisible(false);
        EXPECT_TRUE(onlyColour(Window.Grab(place), windowColour));
        if (!coversTheBoard) {
            EXPECT_TRUE(ShowsTile(Window.Grab(outside), QRect(0, 0, TileSize, TileSize), empty));
        }

        Form.Timer1->DoTimer();
        EXPECT_TRUE(ShowsTile(Window.Grab(place), QRect(0, 0, TileSize, TileSize), empty));
    }
}

// What the platform has the window repaint (another window taken away from over it, the window
// shown again) reaches the screen as the window's colour until the next frame, not as the board
// Qt keeps in its backing store; the rest of the board stays.
TEST_F(TFrames, ExposeTakesAwayTheBoardItRepaintsUntilTheNextFrame) {
    Window.StartLevelOn({"P"}, '.');
    Form.Timer1->DoTimer();
    // GrabScreen reads the backing store instead of rendering the form anew as Grab does, so
    // pending repaints have to be handled first.
    QApplication::processEvents();
    const QColor empty = TTileFolder::ColourOf("B1.bmp");
    const QColor windowColour = Form.palette().window().color();
    const QRect board(BoardLeft, 0, BoardCols * TileSize, BoardRows * TileSize);
    // Leaves out row 0, where the player stands, so that the rest is empty cells of one colour.
    const QRect belowThePlayer = board.adjusted(0, TileSize, 0, 0);
    // White is let through because each tile has a white corner pixel. Where the window's colour
    // is expected, leftover board is still found by the blue around those corners.
    const auto shows = [&](const QRect& rect, const QColor& colour) {
        const QImage shown = Window.GrabScreen(rect);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixelColor(x, y) != colour && shown.pixelColor(x, y) != Qt::white)
                    return ::testing::AssertionFailure()
                           << "pixel " << x << "," << y << " of " << rect.x() << "," << rect.y() << " shows "
                           << shown.pixelColor(x, y).name().toStdString();
        return ::testing::AssertionSuccess();
    };
    ASSERT_TRUE(shows(belowThePlayer, empty));

    // Starts 7 pixels right of and 5 below the corner of cell (2, 3), so the exposed part cuts
    // through tiles and a repaint rounded to whole cells would be noticed.
    const QRect covered(CellLeft(3) + 7, CellTop(2) + 5, 100, 70);
    const QRect other(CellLeft(12), CellTop(9), 40, 20);
    // Two separate rectangles in one region: if their common bounding rectangle were repainted,
    // the strips right of and below the first one would lose the board too.
    Window.Expose(QRegion(covered) + other);
    EXPECT_TRUE(shows(covered, windowColour));
    EXPECT_TRUE(shows(other, windowColour));
    // Strips one pixel wide on the four sides. QRect::right() is left + width - 1, so with a width
    // of 100 right() + 1 is left + 100, the first column outside.
    for (const QRect& around : {QRect(covered.left() - 1, covered.top(), 1, covered.height()),
                                QRect(covered.right() + 1, covered.top(), 1, covered.height()),
                                QRect(covered.left(), covered.top() - 1, covered.width(), 1),
                                QRect(covered.left(), covered.bottom() + 1, covered.width(), 1)})
        EXPECT_TRUE(shows(around, empty)) << "next to the exposed part";
    EXPECT_TRUE(shows(QRect(CellLeft(20), CellTop(15), 90, 90), empty));

    Form.Timer1->DoTimer();
    QApplication::processEvents();
    EXPECT_TRUE(shows(belowThePlayer, empty));

    // Shown again, the window comes onto the screen whole: nothing of the board is left.
    Form.hide();
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    QApplication::processEvents();
    EXPECT_TRUE(shows(board, windowColour));
}

TEST_F(TFrames, ExplosionPictureShowsItsFirst89RowsAndColumns) {
    Window.StartLevelOn({"P"}, '.');
    Form.Timer1->DoTimer();
    const QRect place(CellLeft(7), CellTop(5), 89, 89);
    Form.PlaceExplosion(6, 8);
    Form.SetExplosionVisible(true);
    // One pixel more each way gives 90 by 90, so column 89 and row 89, counted from 0, are the
    // first that must not show the picture.
    const QImage shown = Window.Grab(place.adjusted(0, 0, 1, 1));
    const QImage picture = Form.Image2->Picture().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.copy(0, 0, 89, 89), picture.copy(0, 0, 89, 89));
    // This can tell board from picture only while no pixel in the picture's column 89 or row 89
    // has the colour the board shows at that spot.
    for (int i = 0; i < 90; ++i) {
        EXPECT_NE(shown.pixelColor(89, i), picture.pixelColor(89, i)) << i;
        EXPECT_NE(shown.pixelColor(i, 89), picture.pixelColor(i, 89)) << i;
    }
}

TEST_F(TFrames, CodeWithoutAFileDrawsThePictureLoadedLast) {
    Window.StartLevelOn({"", "", "*m"}, '#');
    State.Board.At(0, 0) = ctLandedMarker;  // before any picture was loaded: draws nothing
    State.Board.At(4, 7) = 42;
    // Cells are drawn row by row from the left, so this is the last one and its picture is the one
    // still loaded when the frame ends.
    State.Board.At(BoardRows - 1, BoardCols - 1) = ctInfotron;
    Form.Timer1->DoTimer();
    const QImage board = Window.GrabBoard();
    // The cell at (2, 1) comes right after the '*' at (2, 0) and repeats in.bmp; code 42 at (4, 7)
    // comes after the '#' at (4, 6) and repeats B2.bmp.
    EXPECT_TRUE(ShowsTile(board, Cell(2, 1), TTileFolder::ColourOf("in.bmp")));
    EXPECT_TRUE(ShowsTile(board, Cell(4, 7), TTileFolder::ColourOf("B2.bmp")));
    EXPECT_EQ(board.pixelColor(Cell(0, 0).center()), Form.palette().window().color());

    // The next frame starts with the picture the last cell left.
    Form.Timer1->DoTimer();
    EXPECT_TRUE(ShowsTile(Window.GrabBoard(), Cell(0, 0), TTileFolder::ColourOf("in.bmp")));
}

// Texts holds the expected fields in the order Edit2, Edit3, Edit4, Edit5, LabeledEdit1. The first
// is MoveLimit - MovesUsed; the others are TimeLeft, Score, Level and InfotronsNeeded as they are.
struct TStatusCase {
    const char* What;
    std::int32_t MoveLimit, MovesUsed, TimeLeft, Score, Level, InfotronsNeeded;
    const char* Texts[5];
};

TEST_F(TFrames, StatusFieldsShowTheValuesInDecimal) {
    // In the third case 30 - (-1470) gives 1500. In the last, 2147483647 - (-1) wraps round to
    // -2147483648. The lowest score is written as a subtraction because 2147483648 does not fit a
    // 32-bit int.
    const TStatusCase cases[] = {
        {"a level under way", 30, 7, 15, 120, 3, 4, {"23", "15", "120", "3", "4"}},
        {"a negative score", 30, 0, 20, -10, 1, 11, {"30", "20", "-10", "1", "11"}},
        {"no separators", 30, -1470, 1500, 1500, 1000, 0, {"1500", "1500", "1500", "1000", "0"}},
        {"the ends of the range",
         2147483647,
         -1,
         0,
         -2147483647 - 1,
         2147483647,
         -5,
         {"-2147483648", "0", "-2147483648", "2147483647", "-5"}},
    };
    Window.StartLevelOn({"P"});
    for (const TStatusCase& status : cases) {
        SCOPED_TRACE(status.What);
        State.MoveLimit = status.MoveLimit;
        State.MovesUsed = status.MovesUsed;
        // Not below 0 in any case: a frame that finds -1 here loses the level, as the next test
        // shows, and that changes the score.
        State.TimeLeft = status.TimeLeft;
        State.Score = status.Score;
        State.Level = status.Level;
        State.InfotronsNeeded = status.InfotronsNeeded;
        Form.Timer1->DoTimer();
        const QStringList shown = {Form.Edit2->Text(), Form.Edit3->Text(), Form.Edit4->Text(), Form.Edit5->Text(),
                                   Form.LabeledEdit1->Text()};
        EXPECT_EQ(shown, QStringList(std::begin(status.Texts), std::end(status.Texts)));
    }
}

TEST_F(TFrames, FrameThatLosesShowsTheValuesAfterTheLoss) {
    Window.StartLevelOn({"P"});
    State.Score = 30;
    State.MovesUsed = 3;
    State.TimeLeft = -1;
    // Has to exist before the tick, since the box opens and is answered inside DoTimer.
    TBoxAnswerer answerer;
    Form.Timer1->DoTimer();
    ASSERT_EQ(answerer.Seen.size(), 1u);
    // The fields are filled after the loss is worked out: the score is already charged and the
    // moves used are back at 0, while the time still stands at -1.
    EXPECT_EQ(Form.Edit3->Text(), "-1");
    EXPECT_EQ(Form.Edit2->Text(), "30");  // MoveLimit of level 1, nothing used
    EXPECT_EQ(Form.Edit4->Text(), "19");  // 30 - (10 + 1)
    // StartLevelOn had already stopped Timer1, so this asks that the loss does not switch it on.
    EXPECT_FALSE(Form.Timer1->Enabled());
    EXPECT_TRUE(Form.Image3->isVisible());
}

TEST_F(TFrames, MissingPictureStopsTheFrameAtItsFirstCellAndIsShownOnce) {
    Window.StartLevelOn({"P"}, '.');
    Form.Timer1->DoTimer();  // everything empty: every cell blue
    const QString statusBefore = Form.Edit4->Text();

    // Row 5 has ten '#' before its first '*', so the cells up to (5, 9) can be drawn and the frame
    // fails at (5, 10). Later cells keep the blue of the frame before.
    State.Board = BoardFromText({"", "", "", "", "", "##########*#*"}, '#');
    State.Score = 999;
    State.TimeLeft = -100;  // would lose, if the limits were checked
    Tiles.Remove("in.bmp");
    // Two answers: one for the first report and one for the report after the file has come back
    // and gone again.
    TBoxAnswerer answerer({anOk, anOk});
    // Runs while the box is open, so these ticks are nested inside the outer DoTimer and fail on
    // the same file.
    answerer.WhileOpen = [&] {
        // Frames go on ticking under the box; their failures are not shown again.
        Form.Timer1->DoTimer();
        Form.Timer1->DoTimer();
    };
    Form.Timer1->DoTimer();
    ASSERT_EQ(answerer.Seen.size(), 1u);
    EXPECT_EQ(answerer.Seen[0].Text, "Cannot open file in.bmp");
    EXPECT_EQ(answerer.Seen[0].Title, Application->Title());

    const QImage board = Window.GrabBoard();
    EXPECT_TRUE(ShowsTile(board, Cell(5, 9), TTileFolder::ColourOf("B2.bmp")));
    EXPECT_TRUE(ShowsTile(board, Cell(5, 10), TTileFolder::ColourOf("B1.bmp")));
    EXPECT_TRUE(ShowsTile(board, Cell(19, 29), TTileFolder::ColourOf("B1.bmp")));
    // The failed frame gets neither to the status fields, so 999 is not shown, nor to the limits,
    // so a TimeLeft of -100 does not end the level.
    EXPECT_EQ(Form.Edit4->Text(), statusBefore);
    EXPECT_EQ(State.LevelOver, 0);

    // Closed, the same failure is not shown again until a frame has run whole.
    Form.Timer1->DoTimer();
    EXPECT_EQ(answerer.Seen.size(), 1u);

    Tiles.Restore("in.bmp");
    // A whole frame checks the limits again; left at -100 the time would lose the level and open
    // another box.
    State.TimeLeft = 10;
    Form.Timer1->DoTimer();
    EXPECT_EQ(answerer.Seen.size(), 1u);
    EXPECT_TRUE(ShowsTile(Window.GrabBoard(), Cell(5, 10), TTileFolder::ColourOf("in.bmp")));
    EXPECT_EQ(Form.Edit4->Text(), "999");

    // Gone again after that whole frame: reported again.
    Tiles.Remove("in.bmp");
    Form.Timer1->DoTimer();
    EXPECT_EQ(answerer.Seen.size(), 2u);
}

TEST_F(TFrames, BrokenPictureIsReportedAsNotValid) {
    Window.StartLevelOn({"P"}, '.');
    Form.Timer1->DoTimer();
    // The bare name resolves to the folder of Tiles, which is the working directory. The frame
    // before has already loaded the good file, so the next one also has to notice the change.
    QFile broken(QStringLiteral("B1.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // BM is the signature a BMP file starts with, so the file has to be rejected for what follows
    // it.
    broken.write("BM not a picture");
    broken.close();
    TBoxAnswerer answerer;
    Form.Timer1->DoTimer();
    ASSERT_EQ(answerer.Seen.size(), 1u);
    EXPECT_EQ(answerer.Seen[0].Text, "Bitmap image is not valid");
}

TEST_F(TFrames, SteadyFramesOpenNoFileAndChangedFilesAreSeen) {
    Window.StartLevelOn({"P*"}, '#');
    Form.Timer1->DoTimer();
    const auto opened = Form.TilePictures.FilesOpened();
    // One opening for each different picture, however many cells use it.
    EXPECT_EQ(opened, 3u);  // my.bmp, in.bmp, B2.bmp
    Form.Timer1->DoTimer();
    EXPECT_EQ(Form.TilePictures.FilesOpened(), opened);

    // The count above shows that steady frames open nothing, so this checks that a loaded picture
    // is still replaced once its file changes.
    Tiles.Replace("in.bmp", PlainTile(Qt::red));
    Form.Timer1->DoTimer();
    EXPECT_TRUE(ShowsTile(Window.GrabBoard(), Cell(0, 1), Qt::red));
}

TEST_F(TFrames, PicturesAreTakenFromTheWorkingDirectory) {
    Window.StartLevelOn({"P"}, '#');
    Form.Timer1->DoTimer();
    // As a local it is destroyed before the fixture's Tiles, so each folder puts back the
    // directory it found, in reverse order.
    TTileFolder other;  // a second folder, now the working directory
    other.Replace("B2.bmp", PlainTile(Qt::darkMagenta));
    Form.Timer1->DoTimer();
    EXPECT_TRUE(ShowsTile(Window.GrabBoard(), Cell(3, 3), Qt::darkMagenta));
}

// Pictures are drawn at their own size: a larger one spills past the board's last column and
// row, where nothing covers it; a smaller one leaves a strip of what the cell showed before.
TEST_F(TFrames, PicturesOfAnotherSizeDrawAtTheirOwnSize) {
    // Gives all rows in full. The three '*' lie at the right edge, at the bottom edge and in the
    // middle, where cells drawn later surround it on the right and below.
    std::vector<std::string> rows(BoardRows, std::string(BoardCols, '#'));
    rows[0][29] = '*';
    rows[19][5] = '*';
    rows[10][10] = '*';
    Window.StartLevelOn(rows);
    const QColor earth = TTileFolder::ColourOf("B2.bmp");
    Form.Timer1->DoTimer();

    const QColor large(200, 30, 90);
    Tiles.Replace("in.bmp", PlainTile(large, 32));
    Form.Timer1->DoTimer();
    // A picture of 32 pixels reaches 2 past a cell of 30, hence strips 2 wide. The white corner
    // pixel lies inside the cell, so the spill has a single colour.
    const QImage right = Window.Grab(QRect(BoardLeft + BoardCols * TileSize, 0, 2, 32));
    const QImage below = Window.Grab(QRect(BoardLeft + 5 * TileSize, BoardRows * TileSize, 32, 2));
    for (const QImage* spill : {&right, &below})
        for (int y = 0; y < spill->height(); ++y)
            for (int x = 0; x < spill->width(); ++x)
                ASSERT_EQ(spill->pixelColor(x, y), large) << "spill pixel " << x << "," << y;
    QImage board = Window.GrabBoard();
    EXPECT_EQ(board.pixelColor(Cell(1, 29).topLeft() + QPoint(1, 0)), earth) << "later cells cover the spill";
    EXPECT_EQ(board.pixelColor(Cell(10, 11).topLeft() + QPoint(1, 1)), earth);

    const QColor small(20, 180, 60);
    Tiles.Replace("in.bmp", PlainTile(small, 28));
    Form.Timer1->DoTimer();
    // A QImage is a snapshot, so the board has to be grabbed again after the tick.
    board = Window.GrabBoard();
    const QRect cell = Cell(10, 10);
    EXPECT_EQ(board.pixelColor(cell.topLeft() + QPoint(1, 1)), small);
    // A 28-pixel picture leaves columns 28 and 29 and rows 28 and 29 of the cell undrawn; (28, 5)
    // and (5, 29) lie in them and still show the 32-pixel picture.
    EXPECT_EQ(board.pixelColor(cell.topLeft() + QPoint(28, 5)), large) << "the strip keeps the last frame";
    EXPECT_EQ(board.pixelColor(cell.topLeft() + QPoint(5, 29)), large);
}

}  // namespace
}  // namespace grimstol
