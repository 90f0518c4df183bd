// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

#include <cstdlib>

#include "game/flow.h"
#include "game/wrap.h"
#include "platform/convert.h"
#include "platform/picture.h"
#include "ui/frame.h"
#include "ui/unit1.h"

namespace grimstol {
namespace {

// A window in the middle of a level at Level 20 (walls, boulders, exits and infotrons), with
// its timers stopped so that only the measured frames run.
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
        QApplication::processEvents();
    }
};

// What a frame costs with the tiles kept decoded: 600 cells drawn, the limits checked and the
// status fields written; with the argument 1 also the window's repaint that follows.
void BM_FrameCachedTiles(benchmark::State& bench) {
    TLevelWindow level;
    const bool repaint = bench.range(0) != 0;
    level.Form.Timer1Timer(nullptr);  // the first frame of a level decodes its tiles
    const std::uint64_t openedBefore = level.Form.TilePictures.FilesOpened();
    for (auto _ : bench) {
        level.Form.Timer1Timer(nullptr);
        if (repaint) QApplication::processEvents();
    }
    bench.counters["files_opened"] = static_cast<double>(level.Form.TilePictures.FilesOpened() - openedBefore);
}
BENCHMARK(BM_FrameCachedTiles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same frame opening and decoding the file of every one of the 600 cells.
void BM_FrameOpeningEveryFile(benchmark::State& bench) {
    TLevelWindow level;
    const bool repaint = bench.range(0) != 0;
    TForm1& form = level.Form;
    for (auto _ : bench) {
        {
            TCanvasBatch batch(*form.Canvas());
            for (int row = 0; row < BoardRows; ++row)
                for (int col = 0; col < BoardCols; ++col) {
                    if (const char* file = TilePictureFile(level.State.Board.At(row, col)))
                        form.Image1->SetPicture(LoadBitmapFile(QString::fromLatin1(file)));
                    form.Canvas()->Draw(BoardLeft + TileSize * col, TileSize * row, form.Image1->Picture());
                }
        }
        CheckLimits(level.State, form);
        form.Edit2->SetText(IntToStr(WrapSub(level.State.MoveLimit, level.State.MovesUsed)));
        form.Edit3->SetText(IntToStr(level.State.TimeLeft));
        form.Edit4->SetText(IntToStr(level.State.Score));
        form.Edit5->SetText(IntToStr(level.State.Level));
        form.LabeledEdit1->SetText(IntToStr(level.State.InfotronsNeeded));
        if (repaint) QApplication::processEvents();
    }
}
BENCHMARK(BM_FrameOpeningEveryFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grimstol

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QDir::setCurrent(QStringLiteral(GRIMSTOL_ASSETS_DIR));  // the tile pictures are looked up here
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
