// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace grimstol {

// What a cell of the board holds.
enum TCellCode : std::int32_t {
    ctEmpty = 0,           // free space: the player walks in, boulders fall and are pushed into it
    ctEarth = 1,           // the fill of a new board; dug away by the player, stops a falling boulder
    ctPlayer = 2,          // the one cell of the player, at (PlayerRow, PlayerCol)
    ctWall = 3,            // blocks the player
    ctReserved = 4,        // has a tile but is never placed
    ctExit = 5,            // blocks; a move towards it wins once InfotronsNeeded <= 0
    ctBoulder = 6,         // a resting boulder; pushed sideways into empty cells
    ctFallingBoulder = 7,  // a boulder on its way down; crushes the player below it
    ctLandedMarker = 8,    // a boulder that moved this gravity tick; never survives the tick
    ctInfotron = 9,        // the collectible
};

inline constexpr int BoardRows = 20;
inline constexpr int BoardCols = 30;
inline constexpr int BoardCells = BoardRows * BoardCols;

// The drift keeps SpreadOffset in this range, so the spread region lies on the board.
inline constexpr std::int32_t SpreadOffsetMin = -5;
inline constexpr std::int32_t SpreadOffsetMax = 5;

// Row 0 is the top row; cells are stored row by row with no border.
struct TBoard {
    std::array<std::int32_t, BoardCells> Cells{};  // every cell ctEmpty at program start

    std::int32_t& At(int row, int col) { return Cells[Index(row, col)]; }
    std::int32_t At(int row, int col) const { return Cells[Index(row, col)]; }

    // Nothing reads or writes beyond the board, not even at its floor.
    static std::size_t Index(int row, int col) {
        assert(row >= 0 && row < BoardRows && col >= 0 && col < BoardCols);
        const int index = row * BoardCols + col;
        return static_cast<std::size_t>(index);
    }

    bool operator==(const TBoard&) const = default;
};

// Every value of the game. Flags are 0 or 1.
struct TGameState {
    TBoard Board;
    std::int32_t PlayerRow = 1;  // 0..19 once a level has been generated
    std::int32_t PlayerCol = 1;  // 0..29
    std::int32_t LevelOver = 1;  // 1: no level in progress, the next new game generates without asking
    std::int32_t Paused = 0;     // not 0: arrow keys are ignored
    std::int32_t Level = 1;      // difficulty; any integer
    std::int32_t Score = 0;
    std::int32_t WallCount = 0;  // placements of the next generation...
    std::int32_t BoulderCount = 10;
    std::int32_t ExitCount = 0;
    std::int32_t InfotronCount = 0;
    std::int32_t InfotronsNeeded = 0;  // still to collect; exits open at 0 or less
    std::int32_t MoveLimit = 30;
    std::int32_t MovesUsed = 0;     // may go negative (infotrons give 3 back, the wheel 5)
    std::int32_t TimeLimit = 0;     // seconds a new level starts with
    std::int32_t TimeLeft = 30;     // seconds left; may go negative
    std::int32_t SpreadOffset = 0;  // SpreadOffsetMin..SpreadOffsetMax, sets the region of spread placements

    bool operator==(const TGameState&) const = default;
};

}  // namespace grimstol
