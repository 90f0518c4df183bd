// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "game/moves.h"

#include "game/flow.h"
#include "game/wrap.h"

namespace grimstol {

namespace {

struct TStep {
    int Row;
    int Col;
};

constexpr TStep StepOf(TMoveDirection direction) {
    switch (direction) {
    case mdRight: return {0, 1};
    case mdDown: return {1, 0};
    case mdLeft: return {0, -1};
    case mdUp: return {-1, 0};
    }
    return {0, 0};
}

// The cell `distance` steps from the player, wrapping around the board's edges.
std::int32_t& CellAhead(TGameState& state, TMoveDirection direction, int distance) {
    const TStep step = StepOf(direction);
    const int row = ((state.PlayerRow + step.Row * distance) % BoardRows + BoardRows) % BoardRows;
    const int col = ((state.PlayerCol + step.Col * distance) % BoardCols + BoardCols) % BoardCols;
    return state.Board.At(row, col);
}

bool IsHorizontal(TMoveDirection direction) { return direction == mdRight || direction == mdLeft; }

bool BlocksMove(std::int32_t code, TMoveDirection direction) {
    // Only a horizontal move is stopped by a falling boulder; from above or below the player
    // takes its cell.
    return code == ctWall || code == ctBoulder || code == ctExit ||
           (code == ctFallingBoulder && IsHorizontal(direction));
}

}  // namespace

void CheckExit(TGameState& state, TGameWindow& window, TMoveDirection direction) {
    if (CellAhead(state, direction, 1) == ctExit && state.InfotronsNeeded <= 0) WinLevel(state, window);
}

void MovePlayer(TGameState& state, TMoveDirection direction) {
    std::int32_t& destination = CellAhead(state, direction, 1);
    if (IsHorizontal(direction)) {
        std::int32_t& beyond = CellAhead(state, direction, 2);
        if (destination == ctBoulder && beyond == ctEmpty) {
            beyond = ctBoulder;
            destination = ctEmpty;
        }
    }
    if (destination == ctInfotron) {
        state.MovesUsed = WrapSub(state.MovesUsed, 3);
        state.InfotronsNeeded = WrapSub(state.InfotronsNeeded, 1);
    }
    if (BlocksMove(destination, direction)) return;

    state.Board.At(state.PlayerRow, state.PlayerCol) = ctEmpty;
    const TStep step = StepOf(direction);
    state.PlayerRow = (state.PlayerRow + step.Row + BoardRows) % BoardRows;
    state.PlayerCol = (state.PlayerCol + step.Col + BoardCols) % BoardCols;
    state.Board.At(state.PlayerRow, state.PlayerCol) = ctPlayer;
}

void KeyDown(TGameState& state, TRandomSource& random, TGameWindow& window, std::uint16_t key) {
    // Read once: a win in the exit test pauses the game, and the move and its count still follow.
    const bool paused = state.Paused != 0;
    if (!paused && key >= VkLeft && key <= VkDown) {
        static constexpr TMoveDirection ByKey[] = {mdLeft, mdUp, mdRight, mdDown};
        const TMoveDirection direction = ByKey[key - VkLeft];
        CheckExit(state, window, direction);
        MovePlayer(state, direction);
        state.MovesUsed = WrapAdd(state.MovesUsed, 1);
    }
    if (key == VkReturn) StartNewLevel(state, random, window);
}

}  // namespace grimstol
