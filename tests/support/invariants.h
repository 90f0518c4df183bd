// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <string>

#include "game/state.h"

namespace grimstol {

// What is wrong with the state after any event, or empty: every cell holds a code that may stay
// on the board, the spread offset is within -5..5, and once a level has been generated the
// player's cell is the one player on the board.
std::string BrokenState(const TGameState& state, bool levelGenerated);

}  // namespace grimstol
