// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "game/generator.h"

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

// Draws a column below `cols`, then a row below `rows`, writes the code there and returns what
// the cell held before.
inline std::int32_t PlaceIn(TGameState& state, TRandomSource& random, std::int32_t rows, std::int32_t cols,
                            TCellCode code) {
    const std::int32_t col = RandomBelow(random, cols);
    const std::int32_t row = RandomBelow(random, rows);
    std::int32_t& cell = state.Board.At(row, col);
    const std::int32_t before = cell;
    cell = code;
    return before;
}

// The spread region; SpreadOffset stays in -5..5 (its one writer is the drift), so both bounds
// are positive and every placement lands on the board.
std::int32_t SpreadRows(const TGameState& state) { return state.SpreadOffset + 15; }
std::int32_t SpreadCols(const TGameState& state) { return state.SpreadOffset + 25; }

}  // namespace

void PlaceUniform(TGameState& state, TRandomSource& random, TCellCode code) {
    PlaceIn(state, random, BoardRows, BoardCols, code);
}

void PlaceSpread(TGameState& state, TRandomSource& random, TCellCode code) {
    PlaceIn(state, random, SpreadRows(state), SpreadCols(state), code);
}

namespace {

enum class TPlacement { Uniform, Spread };

// `count` placements of one code. With `skip`, stops placing once every cell of the region
// holds the code and jumps the random source over the draws that are left: the remaining
// placements would only write the code again. This is exact only because the phase writes a
// single code; with a mix of codes the last write would decide.
// The kind is a template argument so that the uniform bounds are constants: the remainders then
// compile to multiplications, which is most of a huge level's time.
template <TPlacement kind>
void PlacePhase(TGameState& state, TRandomSource& random, TCellCode code, std::int32_t count, bool skip) {
    if (count <= 0) return;
    const std::int32_t rows = kind == TPlacement::Uniform ? BoardRows : SpreadRows(state);
    const std::int32_t cols = kind == TPlacement::Uniform ? BoardCols : SpreadCols(state);
    int uncovered = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) uncovered += state.Board.At(r, c) != code;

    for (std::int32_t placed = 0; placed < count; ++placed) {
        if (skip && uncovered == 0) {
            SkipRandom(random, 2 * static_cast<std::uint64_t>(count - placed));
            return;
        }
        uncovered -= PlaceIn(state, random, rows, cols, code) != code;
    }
}

void Generate(TGameState& state, TRandomSource& random, bool skip) {
    state.Board.Cells.fill(ctEarth);
    PlacePhase<TPlacement::Uniform>(state, random, ctWall, state.WallCount, skip);
    PlacePhase<TPlacement::Spread>(state, random, ctBoulder, state.BoulderCount, skip);
    PlacePhase<TPlacement::Spread>(state, random, ctEmpty, 30, skip);
    PlacePhase<TPlacement::Uniform>(state, random, ctExit, state.ExitCount, skip);
    PlacePhase<TPlacement::Spread>(state, random, ctInfotron, state.InfotronCount, skip);
    state.PlayerCol = RandomBelow(random, BoardCols);
    state.PlayerRow = RandomBelow(random, BoardRows);
    state.Board.At(state.PlayerRow, state.PlayerCol) = ctPlayer;
    state.MovesUsed = 0;
    state.LevelOver = 0;
    state.Paused = 0;
}

}  // namespace

void GenerateBoard(TGameState& state, TRandomSource& random) { Generate(state, random, true); }

void GenerateBoardOneByOne(TGameState& state, TRandomSource& random) { Generate(state, random, false); }

void DriftSpreadOffset(TGameState& state) {
    state.SpreadOffset = state.SpreadOffset + 1;
    if (state.SpreadOffset > 5) state.SpreadOffset = -5;
}

}  // namespace grimstol
