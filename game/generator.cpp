// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "game/generator.h"

#include <cassert>

#include "game/divider.h"
#include "game/wrap.h"

namespace grimstol {

void ComputeLevelParameters(TGameState& state, std::int32_t level) {
    state.WallCount = WrapMul(level, 10);
    state.ExitCount = level / 5;
    state.BoulderCount = WrapAdd(level, 10);
    state.InfotronCount = 30 - level / 2;
    state.InfotronsNeeded = 11 - level / 5;
    if (level > 50) {
        state.InfotronsNeeded = 1;
        state.InfotronCount = 5;
    }
    if (level / 5 < 1) state.ExitCount = 1;
    state.MoveLimit = level / 5 + 30;
    state.TimeLimit = level / 2 + 20;
}

namespace {

// Draws a column below `cols`, then a row below `rows`, and writes the code there.
inline void PlaceIn(TGameState& state, TRandomSource& random, std::int32_t rows, std::int32_t cols, TCellCode code) {
    const std::int32_t col = RandomBelow(random, cols);
    const std::int32_t row = RandomBelow(random, rows);
    state.Board.At(row, col) = code;
}

// The spread region; SpreadOffset stays in its range (its one writer is the drift), so both bounds
// are positive and every placement lands on the board.
[[maybe_unused]] bool SpreadOffsetInRange(const TGameState& state) {
    return state.SpreadOffset >= SpreadOffsetMin && state.SpreadOffset <= SpreadOffsetMax;
}
std::int32_t SpreadRows(const TGameState& state) {
    assert(SpreadOffsetInRange(state));
    return state.SpreadOffset + 15;
}
std::int32_t SpreadCols(const TGameState& state) {
    assert(SpreadOffsetInRange(state));
    return state.SpreadOffset + 25;
}

}  // namespace

void PlaceUniform(TGameState& state, TRandomSource& random, TCellCode code) {
    PlaceIn(state, random, BoardRows, BoardCols, code);
}

void PlaceSpread(TGameState& state, TRandomSource& random, TCellCode code) {
    PlaceIn(state, random, SpreadRows(state), SpreadCols(state), code);
}

namespace {

// The two draws of a placement, both from the state before it: the column's one step on, the
// row's two. Taking both from that state keeps the chain from one placement to the next to one
// product.
constexpr TRandomJump ColumnStep = RandomJump(1), PlacementStep = RandomJump(2);

// `count` placements of one code in the top-left `rows` by `cols` cells, stopping once every cell
// there holds it: the rest could only write the code again, so their draws are skipped in one
// jump. Exact only because the phase writes a single code; with a mix of codes the last write
// would decide.
void PlacePhase(TGameState& state, TRandomSource& random, std::int32_t rows, std::int32_t cols, TCellCode code,
                std::int32_t count) {
    if (count <= 0) return;
    // A cell that holds the code already is counted too: then the count never reaches 0 and the
    // phase goes on one by one, slower but exact. No phase writes an earlier one's code.
    auto open = static_cast<std::uint32_t>(rows * cols);
    const TDivider rowCount(static_cast<std::uint32_t>(rows)), colCount(static_cast<std::uint32_t>(cols));
    std::uint64_t x = random.RandomState;
    auto left = static_cast<std::uint32_t>(count);
    for (; left != 0 && open != 0; --left) {
        const std::uint32_t col = colCount.Mod(RandomDraw(ColumnStep(x)));
        x = PlacementStep(x);
        const std::uint32_t row = rowCount.Mod(RandomDraw(x));
        // In unsigned arithmetic: the signed index of TBoard::At costs this loop a quarter.
        std::int32_t& cell = state.Board.Cells[row * BoardCols + col];
        open -= cell != code;
        cell = code;
    }
    random.RandomState = x;
    SkipRandom(random, 2 * std::uint64_t{left});
}

// The phases of a generation in order: where each one places, what, and how many times.
struct TPhase {
    bool Spread;
    TCellCode Code;
    std::int32_t (*Count)(const TGameState&);
};

constexpr TPhase Phases[] = {
    {false, ctWall, [](const TGameState& state) { return state.WallCount; }},
    {true, ctBoulder, [](const TGameState& state) { return state.BoulderCount; }},
    {true, ctEmpty, [](const TGameState&) { return std::int32_t{30}; }},
    {false, ctExit, [](const TGameState& state) { return state.ExitCount; }},
    {true, ctInfotron, [](const TGameState& state) { return state.InfotronCount; }},
};

void PlacePlayerAndStart(TGameState& state, TRandomSource& random) {
    state.PlayerCol = RandomBelow(random, BoardCols);
    state.PlayerRow = RandomBelow(random, BoardRows);
    state.Board.At(state.PlayerRow, state.PlayerCol) = ctPlayer;
    state.MovesUsed = 0;
    state.LevelOver = 0;
    state.Paused = 0;
}

}  // namespace

void GenerateBoard(TGameState& state, TRandomSource& random) {
    state.Board.Cells.fill(ctEarth);
    for (const TPhase& phase : Phases) {
        const std::int32_t rows = phase.Spread ? SpreadRows(state) : BoardRows;
        const std::int32_t cols = phase.Spread ? SpreadCols(state) : BoardCols;
        PlacePhase(state, random, rows, cols, phase.Code, phase.Count(state));
    }
    PlacePlayerAndStart(state, random);
}

void GenerateBoardOneByOne(TGameState& state, TRandomSource& random) {
    state.Board.Cells.fill(ctEarth);
    for (const TPhase& phase : Phases) {
        const std::int32_t count = phase.Count(state);
        for (std::int32_t placed = 0; placed < count; ++placed)
            phase.Spread ? PlaceSpread(state, random, phase.Code) : PlaceUniform(state, random, phase.Code);
    }
    PlacePlayerAndStart(state, random);
}

void DriftSpreadOffset(TGameState& state) {
    state.SpreadOffset = state.SpreadOffset + 1;
    if (state.SpreadOffset > SpreadOffsetMax) state.SpreadOffset = SpreadOffsetMin;
}

}  // namespace grimstol
