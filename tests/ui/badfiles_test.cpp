// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// Tile files gone bad during play: the frame stops with the file's error at
// the first cell that needs it, or draws an odd-sized picture at its own
// size; either way the game goes on and mends once the file is good again.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "harness.h"
#include "platform/application.h"
#include "tests/support/bitmap_bytes.h"
#include "tests/support/board_text.h"
#include "tests/support/fifo.h"
#include "ui/frame.h"

namespace grimstol {
namespace {

QByteArray BitmapBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

QByteArray GoodTileBytes(const char* file) { return BitmapBytes(PlainTile(TTileFolder::ColourOf(file))); }

// In place of the file, as an editor saves: a new file renamed over it.
void WriteOver(const char* file, const QByteArray& bytes) {
    const QString name = QString::fromLatin1(file);
    QFile fresh(name + QStringLiteral(".new"));
    ASSERT_TRUE(fresh.open(QIODevice::WriteOnly));
    ASSERT_EQ(fresh.write(bytes), bytes.size());
    fresh.close();
    QFile::remove(name);
    ASSERT_TRUE(QFile::rename(fresh.fileName(), name));
}

const QColor OnePixelColour(255, 0, 0);
const QRgb HugeColours[2] = {qRgb(255, 0, 0), qRgb(0, 0, 255)};

// 4096 x 4096 at one bit a pixel, a checkerboard of single pixels: drawn at
// any other size it would not look like one.
const QByteArray& HugeBitmap() {
    static const QByteArray bytes = [] {
        test::TBitmapLayout layout;
        layout.width = layout.height = 4096;
        layout.bpp = 1;
        layout.palette = {HugeColours[0], HugeColours[1]};
        return test::BuildBitmap(layout, [](int x, int y) { return static_cast<std::uint32_t>((x + y) & 1); });
    }();
    return bytes;
}

QImage HugeCorner() {
    QImage corner(TileSize, TileSize, QImage::Format_RGB32);
    for (int y = 0; y < TileSize; ++y)
        for (int x = 0; x < TileSize; ++x) corner.setPixel(x, y, HugeColours[(x + y) & 1]);
    return corner;
}

enum TOutcome { ocCannotOpen, ocNotValid, ocOnePixel, ocHuge };

// The FIFO of the case that swaps one in, while the case runs.
std::unique_ptr<test::TFifoWithoutWriter> SwappedInFifo;

struct TBadFile {
    const char* Name;
    std::function<void(const char* file)> Spoil;
    TOutcome Outcome;
};

void PrintTo(const TBadFile& bad, std::ostream* out) { *out << bad.Name; }

const TBadFile BadFiles[] = {
    {"Missing", [](const char* file) { ASSERT_TRUE(QFile::remove(QLatin1String(file))); }, ocCannotOpen},
    {"AFolder",
     [](const char* file) {
         ASSERT_TRUE(QFile::remove(QLatin1String(file)));
         ASSERT_TRUE(QDir().mkdir(QLatin1String(file)));
     },
     ocCannotOpen},
    // Swapped in as a hostile hand does during play: a FIFO whose writer never comes.
    {"AFifo",
     [](const char* file) {
         SwappedInFifo = std::make_unique<test::TFifoWithoutWriter>(QLatin1String(file));
         ASSERT_TRUE(SwappedInFifo->Made());
     },
     ocCannotOpen},
    {"Empty", [](const char* file) { WriteOver(file, QByteArray()); }, ocNotValid},
    {"PixelDataCut",
     [](const char* file) {
         const QByteArray good = GoodTileBytes(file);
         WriteOver(file, good.left(good.size() / 2));
     },
     ocNotValid},
    {"TextRenamed", [](const char* file) { WriteOver(file, "Не картинка, а письмо.\r\n"); }, ocNotValid},
    {"PngRenamed",
     [](const char* file) {
         QByteArray png;
         QBuffer buffer(&png);
         buffer.open(QIODevice::WriteOnly);
         PlainTile(TTileFolder::ColourOf(file)).save(&buffer, "PNG");
         WriteOver(file, png);
     },
     ocNotValid},
    {"Claims100000Square",
     [](const char* file) {
         QByteArray bytes = GoodTileBytes(file);
         test::Put32(bytes, test::at::Width, 100000);
         test::Put32(bytes, test::at::Height, 100000);
         WriteOver(file, bytes);
     },
     ocNotValid},
    {"OnePixel",
     [](const char* file) {
         QImage pixel(1, 1, QImage::Format_RGB32);
         pixel.fill(OnePixelColour);
         WriteOver(file, BitmapBytes(pixel));
     },
     ocOnePixel},
    {"Huge", [](const char* file) { WriteOver(file, HugeBitmap()); }, ocHuge},
};

// The good picture back in place of whatever is there.
void Mend(const char* file) {
    const QString name = QString::fromLatin1(file);
    if (QFileInfo(name).isDir()) {
        ASSERT_TRUE(QDir().rmdir(name));
    }
    WriteOver(file, GoodTileBytes(file));
}

// Walls, with a few cells of each kind the test spoils, in drawing order
// zo.bmp first, then B2.bmp, then in.bmp; the last cell is a boulder.
std::vector<std::string> SpoiltBoard() {
    std::vector<std::string> rows(BoardRows, std::string(BoardCols, 'W'));
    rows[3][17] = 'o';
    rows[6][4] = '#';
    rows[8][8] = '*';
    rows[10][2] = 'v';
    rows[12][20] = 'P';
    rows[12][21] = '.';
    rows[15][25] = '#';
    rows[15][26] = '*';
    rows[19][0] = '#';
    rows[19][29] = 'o';
    return rows;
}

bool Needs(std::int32_t code, const char* file) {
    const char* needed = TilePictureFile(code);
    return needed && std::strcmp(needed, file) == 0;
}

using TCase = std::tuple<const char*, TBadFile>;

struct TBadFiles : ::testing::TestWithParam<TCase> {
    TTileFolder Tiles;
    TWindowFixture Window;
    TForm1& Form = *Window.Form;
    TGameState& State = Window.State;
    const char* File = std::get<0>(GetParam());
    const TBadFile& Bad = std::get<1>(GetParam());

    void TearDown() override {
        if (SwappedInFifo) {
            EXPECT_FALSE(SwappedInFifo->ReaderWaited()) << "a frame waited for the FIFO's writer";
        }
        SwappedInFifo.reset();
    }

    static QRect Cell(int index) {
        return QRect(index % BoardCols * TileSize, index / BoardCols * TileSize, TileSize, TileSize);
    }
    static QImage Tile(std::int32_t code) { return PlainTile(TTileFolder::ColourOf(TilePictureFile(code))); }
    std::int32_t Code(int index) const { return State.Board.Cells[static_cast<std::size_t>(index)]; }

    int FirstCellNeedingTheFile() const {
        for (int i = 0; i < BoardCells; ++i)
            if (Needs(Code(i), File)) return i;
        return -1;
    }

    // Every cell as expected, or the first that is not.
    ::testing::AssertionResult BoardShows(const std::function<QImage(int index)>& expected) const {
        const QImage board = Window.GrabBoard();
        for (int i = 0; i < BoardCells; ++i) {
            if (board.copy(Cell(i)) != expected(i))
                return ::testing::AssertionFailure() << "cell " << i / BoardCols << "," << i % BoardCols << "\n"
                                                     << State.Board;
        }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult BoardShowsItsTiles() const {
        return BoardShows([&](int i) { return Tile(Code(i)); });
    }
};

TEST_P(TBadFiles, FrameStopsOrDrawsAtOwnSizeThenTheGameGoesOnAndMends) {
    // A first board, drawn whole with good pictures of every file (so they are
    // known before they go bad): that is what the window shows.
    Window.StartLevelOn({"P"}, '.');
    State.Board.At(BoardRows - 1, BoardCols - 3) = ctInfotron;
    State.Board.At(BoardRows - 1, BoardCols - 2) = ctEarth;
    State.Board.At(BoardRows - 1, BoardCols - 1) = ctBoulder;
    Form.Timer1->DoTimer();
    const TBoard earlier = State.Board;
    const auto before = [&](int i) { return Tile(earlier.Cells[static_cast<std::size_t>(i)]); };
    const QStringList statusBefore = Window.Status();

    const TGameState shaped = StateWithBoard(SpoiltBoard(), 'W');
    State.Board = shaped.Board;
    State.PlayerRow = shaped.PlayerRow;
    State.PlayerCol = shaped.PlayerCol;
    State.Score = 4321;
    State.InfotronsNeeded = 2;
    const bool fails = Bad.Outcome == ocCannotOpen || Bad.Outcome == ocNotValid;
    State.TimeLeft = fails ? -1 : 10;  // a limit check would lose the level
    const int first = FirstCellNeedingTheFile();
    ASSERT_GT(first, 0);
    Bad.Spoil(File);

    bool errorBoxOpenUnder = false;
    TBoxAnswerer answerer({anOk, anOk});
    answerer.WhileOpen = [&] {
        errorBoxOpenUnder = Application->ErrorBoxOpen();
        // Frames go on under the box; they fail again and are not shown again.
        Form.Timer1->DoTimer();
        Form.Timer1->DoTimer();
    };
    Form.Timer1->DoTimer();

    if (fails) {
        const QString error = Bad.Outcome == ocCannotOpen ? QStringLiteral("Cannot open file ") + File
                                                          : QStringLiteral("Bitmap image is not valid");
        ASSERT_EQ(answerer.Texts(), QStringList{error});
        EXPECT_TRUE(errorBoxOpenUnder);
        // Drawn up to the cell that needs the file; from there on the first level's board.
        EXPECT_TRUE(BoardShows([&](int i) { return i < first ? Tile(Code(i)) : before(i); }));
        EXPECT_EQ(Form.Image1->Picture(), Tile(Code(first - 1)));
        EXPECT_EQ(Window.Status(), statusBefore);
        EXPECT_EQ(State.LevelOver, 0);

        Form.Timer1->DoTimer();
        EXPECT_EQ(answerer.Texts(), QStringList{error}) << "not shown again before a frame has run whole";
    } else {
        EXPECT_TRUE(answerer.Seen.empty());
        EXPECT_TRUE(BoardShows([&](int i) {
            const std::int32_t code = Code(i);
            if (!Needs(code, File)) return Tile(code);
            if (Bad.Outcome == ocHuge) return HugeCorner();  // the rest is covered by the cells after it
            QImage cell = before(i);                         // one pixel over what was there
            cell.setPixelColor(0, 0, OnePixelColour);
            return cell;
        }));
        EXPECT_EQ(Window.Status(), Window.StatusOfState());
    }

    // The game still answers its keys.
    Window.SendKey(Qt::Key_Right);
    EXPECT_EQ(State.PlayerCol, 21);
    EXPECT_EQ(State.Board.At(12, 21), ctPlayer);

    Mend(File);
    State.TimeLeft = 10;
    Form.Timer1->DoTimer();
    EXPECT_EQ(answerer.Texts().size(), fails ? 1 : 0);
    EXPECT_TRUE(BoardShowsItsTiles());
    EXPECT_EQ(Window.Status(), Window.StatusOfState());

    if (fails) {
        // Spoilt again after a whole frame: reported again.
        Bad.Spoil(File);
        Form.Timer1->DoTimer();
        EXPECT_EQ(answerer.Texts().size(), 2);
    }
}

const char* const SpoiltFiles[] = {"zo.bmp", "B2.bmp", "in.bmp"};

INSTANTIATE_TEST_SUITE_P(TileFiles, TBadFiles,
                         ::testing::Combine(::testing::ValuesIn(SpoiltFiles), ::testing::ValuesIn(BadFiles)),
                         [](const ::testing::TestParamInfo<TCase>& param) {
                             std::string file = std::get<0>(param.param);
                             file.resize(file.find('.'));
                             return file + '_' + std::get<1>(param.param).Name;
                         });

}  // namespace
}  // namespace grimstol
