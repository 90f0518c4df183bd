// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include "game/random.h"
#include "game/state.h"

namespace grimstol {

// Sets WallCount, ExitCount, BoulderCount, InfotronCount, InfotronsNeeded, MoveLimit and
// TimeLimit for a level.
void ComputeLevelParameters(TGameState& state, std::int32_t level);

// One placement anywhere on the board: column first, then row.
void PlaceUniform(TGameState& state, TRandomSource& random, TCellCode code);

// One placement in the top-left region of SpreadOffset + 15 rows by SpreadOffset + 25 columns.
void PlaceSpread(TGameState& state, TRandomSource& random, TCellCode code);

// Builds the board of a new level from the counts and starts it (MovesUsed, LevelOver and
// Paused cleared). Once a phase has covered every cell it can reach with its code, the rest of
// its placements cannot change the board, so their draws are skipped in one jump.
void GenerateBoard(TGameState& state, TRandomSource& random);

// The same board and random state, placing one by one; for checks and measurements.
void GenerateBoardOneByOne(TGameState& state, TRandomSource& random);

// One tick of the drift timer: SpreadOffset runs 0, 1, ... 5, -5, -4, ... in a cycle of 11.
void DriftSpreadOffset(TGameState& state);

}  // namespace grimstol
