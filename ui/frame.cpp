// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// The frame: every Timer1 tick draws the board from the tile pictures, checks the limits and
// writes the status fields.
#include "ui/frame.h"

#include "game/flow.h"
#include "game/state.h"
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

void TForm1::Timer1Timer(TObject*) {
    // Each file is looked at once per frame, so a missing one stops the frame at its first cell.
    TilePictures.BeginRound();
    {
        // The picture of each code once looked up in this frame. Image1 takes the last one loaded
        // when the frame ends or fails: nothing can look at it between two cells.
        const QImage* loaded[ctInfotron + 1] = {};
        const QImage* current = &Image1->Picture();
        struct THandBack {
            TImage* Image;
            const QImage*& Current;
            ~THandBack() {
                if (Image->Picture().cacheKey() != Current->cacheKey()) Image->SetPicture(*Current);
            }
        } handBack{Image1, current};
        TCanvasBatch batch(*Canvas());
        for (int row = 0; row < BoardRows; ++row) {
            for (int col = 0; col < BoardCols; ++col) {
                const std::int32_t code = state_.Board.At(row, col);
                if (code >= 0 && code <= ctInfotron) {
                    const QImage*& picture = loaded[code];
                    if (!picture) {
                        if (const char* file = TilePictureFile(code)) picture = &TilePictures.Load(file);
                    }
                    if (picture) current = picture;
                }
                Canvas()->Draw(BoardLeft + TileSize * col, TileSize * row, *current);
            }
        }
    }
    CheckLimits(state_, *this);
    SetStatus(Edit2, WrapSub(state_.MoveLimit, state_.MovesUsed));
    SetStatus(Edit3, state_.TimeLeft);
    SetStatus(Edit4, state_.Score);
    SetStatus(Edit5, state_.Level);
    SetStatus(LabeledEdit1, state_.InfotronsNeeded);
}

}  // namespace grimstol
