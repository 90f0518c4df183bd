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

void LoadTilePicture(TForm1& window, std::int32_t code) {
    if (const char* file = TilePictureFile(code)) window.Image1->SetPicture(window.TilePictures.Load(file));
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
        TCanvasBatch batch(*Canvas());
        for (int row = 0; row < BoardRows; ++row) {
            for (int col = 0; col < BoardCols; ++col) {
                LoadTilePicture(*this, State.Board.At(row, col));
                Canvas()->Draw(BoardLeft + TileSize * col, TileSize * row, Image1->Picture());
            }
        }
    }
    CheckLimits(State, *this);
    SetStatus(Edit2, WrapSub(State.MoveLimit, State.MovesUsed));
    SetStatus(Edit3, State.TimeLeft);
    SetStatus(Edit4, State.Score);
    SetStatus(Edit5, State.Level);
    SetStatus(LabeledEdit1, State.InfotronsNeeded);
}

}  // namespace grimstol
