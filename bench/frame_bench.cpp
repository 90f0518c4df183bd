// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// The frame against its floor, timed in one run: the same 600 cached pictures drawn by Qt's painter
// into an image, and the plain way of reading every file. The ratios are printed at the end, from the
// medians when the run has repetitions.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QWidget>

#include "bench/ratio_reporter.h"
#include "game/state.h"
#include "platform/picturecache.h"
#include "ui/frame.h"
#include "ui/unit1.h"

namespace grimstol {
namespace {

// The board in the client area.
QRect BoardRect() { return {BoardLeft, 0, BoardCols * TileSize, BoardRows * TileSize}; }

// A window in the middle of a level at Level 20 (walls, boulders, exits and infotrons), with
// its timers stopped so that only the measured frames run, and one frame drawn.
struct TLevelWindow {
    TGameState State;
    TRandomSource Random;
    TForm1 Form{State, Random};

    TLevelWindow() {
        Form.DoCreate();
        Form.show();
        State.Level = 20;
        Form.N3->Click();
        for (TTimer* timer : {Form.Timer1, Form.Timer2, Form.Timer3, Form.Timer4}) timer->SetEnabled(false);
        Form.Timer1Timer(nullptr);  // the first frame of a level decodes its tiles
        QApplication::processEvents();
    }

    // A board on which every cell shows another picture than on the level's board.
    TBoard EveryCellOther() const {
        TBoard other = State.Board;
        for (std::int32_t& cell : other.Cells) cell = cell == ctEarth ? ctEmpty : ctEarth;
        return other;
    }
};

// The floor, Qt's own way: the level's 600 pictures, decoded once, drawn with QPainter::drawImage
// into an image of the board at the screen's pixel ratio; with the argument 1 the image is also
// shown by a window of its own and repainted.
class TFloorWindow : public QWidget {
public:
    QImage Buffer;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, Buffer);
    }
};

void BM_Floor(benchmark::State& bench) {
    TLevelWindow level;
    const bool repaint = bench.range(0) != 0;
    TPictureCache pictures;
    TFloorWindow window;
    window.resize(BoardRect().size());
    if (repaint) window.show();
    QApplication::processEvents();
    const qreal ratio = window.devicePixelRatioF();
    window.Buffer = QImage(BoardRect().size() * ratio, QImage::Format_RGB32);
    window.Buffer.setDevicePixelRatio(ratio);
    const QImage* cells[BoardCells];
    for (int i = 0; i < BoardCells; ++i)
        cells[i] = &pictures.Load(TilePictureFile(level.State.Board.Cells[static_cast<std::size_t>(i)]));
    for (auto _ : bench) {
        {
            QPainter painter(&window.Buffer);
            for (int i = 0; i < BoardCells; ++i)
                painter.drawImage(TileSize * (i % BoardCols), TileSize * (i / BoardCols), *cells[i]);
        }
        if (repaint) {
            window.update();
            QApplication::processEvents();
        }
    }
}
BENCHMARK(BM_Floor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The plain way: every cell's file read with QImage(file) and drawn into the buffer.
void BM_FloorReadingEveryFile(benchmark::State& bench) {
    TLevelWindow level;
    QImage buffer(BoardRect().size(), QImage::Format_RGB32);
    for (auto _ : bench) {
        QPainter painter(&buffer);
        for (int i = 0; i < BoardCells; ++i)
            painter.drawImage(
                TileSize * (i % BoardCols), TileSize * (i / BoardCols),
                QImage(QString::fromLatin1(TilePictureFile(level.State.Board.Cells[static_cast<std::size_t>(i)]))));
    }
}
BENCHMARK(BM_FloorReadingEveryFile)->Unit(benchmark::kMicrosecond);

// The game's frames: 600 cells, the limits checked, the status fields written; with the
// argument 1 also the window's repaint that follows.
enum TChange { chNothing, chOneCell, chEveryCell, chRepainted };

void RunFrames(benchmark::State& bench, TChange change) {
    TLevelWindow level;
    const bool repaint = bench.range(0) != 0;
    TBoard boards[2] = {level.State.Board, level.EveryCellOther()};
    std::int32_t& cell = level.State.Board.At(10, 15);
    const std::int32_t codes[2] = {cell, cell == ctEarth ? ctEmpty : ctEarth};
    const std::uint64_t openedBefore = level.Form.TilePictures.FilesOpened();
    const std::uint64_t copiedBefore = level.Form.Canvas()->PixelsRepainted();
    int turn = 0;
    for (auto _ : bench) {
        turn ^= 1;
        switch (change) {
        case chNothing: break;
        case chOneCell: cell = codes[turn]; break;
        case chEveryCell: level.State.Board = boards[turn]; break;
        case chRepainted: level.Form.Canvas()->Forget(BoardRect()); break;  // as a box or picture would
        }
        level.Form.Timer1Timer(nullptr);
        if (repaint) QApplication::processEvents();
    }
    bench.counters["files_opened"] = static_cast<double>(level.Form.TilePictures.FilesOpened() - openedBefore);
    bench.counters["repainted_per_frame"] = benchmark::Counter(
        static_cast<double>(level.Form.Canvas()->PixelsRepainted() - copiedBefore), benchmark::Counter::kAvgIterations);
}

void BM_FrameNothingChanged(benchmark::State& bench) { RunFrames(bench, chNothing); }
void BM_FrameOneCellChanged(benchmark::State& bench) { RunFrames(bench, chOneCell); }
void BM_FrameEveryCellChanged(benchmark::State& bench) { RunFrames(bench, chEveryCell); }
void BM_FrameAfterRepaint(benchmark::State& bench) { RunFrames(bench, chRepainted); }
BENCHMARK(BM_FrameNothingChanged)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOneCellChanged)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameEveryCellChanged)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameAfterRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grimstol

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QDir::setCurrent(QStringLiteral(GRIMSTOL_ASSETS_DIR));  // the tile pictures are looked up here
    benchmark::Initialize(&argc, argv);
    using grimstol::TRatioReporter;
    TRatioReporter reporter(
        TRatioReporter::TClock::Cpu,
        {
            {"full frame, drawing only / floor", "BM_FrameEveryCellChanged/0", "BM_Floor/0"},
            {"full frame with repaint / floor with repaint", "BM_FrameEveryCellChanged/1", "BM_Floor/1"},
            {"frame after a repaint, with repaint / floor with repaint", "BM_FrameAfterRepaint/1", "BM_Floor/1"},
            {"reading every file / full frame", "BM_FloorReadingEveryFile", "BM_FrameEveryCellChanged/0"},
            {"one cell changed / full frame", "BM_FrameOneCellChanged/0", "BM_FrameEveryCellChanged/0"},
            {"one cell changed / full frame, with repaint", "BM_FrameOneCellChanged/1", "BM_FrameEveryCellChanged/1"},
            {"nothing changed / full frame", "BM_FrameNothingChanged/0", "BM_FrameEveryCellChanged/0"},
            {"nothing changed / full frame, with repaint", "BM_FrameNothingChanged/1", "BM_FrameEveryCellChanged/1"},
        });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
