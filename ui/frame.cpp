// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "ui/frame.h"

#include <QScopeGuard>

#include <array>

#include "game/flow.h"
#include "game/wrap.h"
#include "platform/convert.h"
#include "ui/unit1.h"

namespace grimstol {

const char* TilePictureFile(std::int32_t code) {
    switch (code) {
    case ctEmpty: return "B1.bmp";
    case ctEarth: return "B2.bmp";
    case ctPlayer: return "my.bmp";
    case ctWall: return "BL.bmp";
    case ctReserved: return "sn.bmp";
    case ctExit: return "Ex.bmp";
    case ctBoulder:
    case ctFallingBoulder: return "zo.bmp";  // resting and falling look alike
    case ctInfotron: return "in.bmp";
    default: return nullptr;
    }
}

namespace {

void SetStatus(TEdit* field, std::int32_t value) {
    const QString text = IntToStr(value);
    if (field->Text() != text) field->SetText(text);
}

}  // namespace

void DrawBoard(TForm1& form, const TBoard& board) {
    // Each file is looked at once per frame, so a missing one stops the frame at its first cell.
    form.TilePictures.BeginRound();
    // The picture of each code once looked up in this frame.
    std::array<const QImage*, TiledCodeCount> loaded{};
    const QImage* current = &form.Image1->Picture();
    // Image1 takes the last picture loaded when the drawing ends or fails: nothing can look at it
    // between two cells. Declared before the batch, so it runs after the batch has ended.
    const auto handBack = qScopeGuard([&] {
        if (form.Image1->Picture().cacheKey() != current->cacheKey()) form.Image1->SetPicture(*current);
    });
    TCanvas& canvas = *form.Canvas();
    const TCanvasBatch batch(canvas);
    for (int row = 0; row < BoardRows; ++row) {
        for (int col = 0; col < BoardCols; ++col) {
            const std::int32_t code = board.At(row, col);
            if (code >= 0 && code < TiledCodeCount) {
                const QImage*& picture = loaded[static_cast<std::size_t>(code)];
                if (!picture) {
                    if (const char* file = TilePictureFile(code)) picture = &form.TilePictures.Load(file);
                }
                if (picture) current = picture;
            }
            canvas.Draw(CellLeft(col), CellTop(row), *current);
        }
    }
}

void ShowStatus(TForm1& form, const TGameState& state) {
    SetStatus(form.Edit2, WrapSub(state.MoveLimit, state.MovesUsed));
    SetStatus(form.Edit3, state.TimeLeft);
    SetStatus(form.Edit4, state.Score);
    SetStatus(form.Edit5, state.Level);
    SetStatus(form.LabeledEdit1, state.InfotronsNeeded);
}

void TForm1::Timer1Timer(TObject*) {
    // DrawBoard's batch has ended before CheckLimits can open a box: the board the level was lost
    // on is on the screen while the box is open, and the frames that tick under the box are seen.
    // A tile that cannot be loaded leaves the handler from DrawBoard, so while it is missing the
    // limits are not checked either (no loss however long it lasts) and the status stands still.
    DrawBoard(*this, state_.Board);
    CheckLimits(state_, *this);
    ShowStatus(*this, state_);
}

}  // namespace grimstol
