// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "game/gravity.h"

#include "game/flow.h"

namespace grimstol {

namespace {

// What lies below a cell; below the bottom row counts as earth, so boulders rest on the floor.
std::int32_t Below(const TBoard& board, int row, int col) {
    return row + 1 < BoardRows ? board.At(row + 1, col) : static_cast<std::int32_t>(ctEarth);
}

template <typename Visit>
void ForEachCell(Visit visit) {
    for (int r = 0; r < BoardRows; ++r)
        for (int c = 0; c < BoardCols; ++c) visit(r, c);
}

}  // namespace

void GravityTick(TGameState& state, TGameWindow& window) {
    TBoard& board = state.Board;
    ForEachCell([&](int r, int c) {
        if (board.At(r, c) == ctBoulder && Below(board, r, c) == ctEmpty) board.At(r, c) = ctFallingBoulder;
    });
    // The marker keeps a boulder to one row per tick: the scan reaches its new cell later.
    ForEachCell([&](int r, int c) {
        if (board.At(r, c) == ctFallingBoulder && Below(board, r, c) == ctEmpty) {
            board.At(r, c) = ctEmpty;
            board.At(r + 1, c) = ctLandedMarker;
        }
    });
    ForEachCell([&](int r, int c) {
        if (board.At(r, c) == ctLandedMarker) board.At(r, c) = ctFallingBoulder;
    });
    ForEachCell([&](int r, int c) {
        if (board.At(r, c) == ctFallingBoulder && Below(board, r, c) == ctEarth) board.At(r, c) = ctBoulder;
    });
    // The board is not changed here; ExplodePlayer may open a box, and the scan goes on after it.
    ForEachCell([&](int r, int c) {
        if (board.At(r, c) == ctFallingBoulder && Below(board, r, c) == ctPlayer) ExplodePlayer(state, window);
    });
}

}  // namespace grimstol
