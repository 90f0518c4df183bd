// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// The frame: every tick of Timer1 runs DrawBoard, then the flow's CheckLimits, then ShowStatus
// (TForm1::Timer1Timer).

#include <cstdint>

#include "game/state.h"

namespace grimstol {

class TForm1;

// Where the board lies on the window: a cell is TileSize pixels square, row 0 at the top of the
// client area, the board's left edge at x = BoardLeft, right of the status panel.
inline constexpr int BoardLeft = 80;
inline constexpr int TileSize = 30;

// The top-left corner of the cell (row, col) in the window's client coordinates; a cell beyond
// the board gives a point beyond it.
constexpr int CellLeft(int col) { return BoardLeft + col * TileSize; }
constexpr int CellTop(int row) { return row * TileSize; }

// Codes 0 to TiledCodeCount - 1 may have a tile picture (TilePictureFile says which do); a cell
// with any other code shows the picture drawn before it.
inline constexpr std::int32_t TiledCodeCount = ctInfotron + 1;

// The tile picture file of a cell code, or null for a code without one.
const char* TilePictureFile(std::int32_t code);

// Paints the 600 cells onto the window's canvas in one batch, which has reached the screen when
// this returns. A tile picture that cannot be loaded ends the drawing at its first cell and is
// thrown on.
void DrawBoard(TForm1& form, const TBoard& board);

// Writes the status fields; a field whose text is unchanged is left alone.
void ShowStatus(TForm1& form, const TGameState& state);

}  // namespace grimstol
