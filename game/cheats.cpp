// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "game/cheats.h"

#include "game/wrap.h"

namespace grimstol {

// May go below 0, leaving more moves than MoveLimit.
void WheelNotchDown(TGameState& state) { state.MovesUsed = WrapSub(state.MovesUsed, 5); }

// From 3 this gives -2, which CheckLimits counts as a loss.
void WheelNotchUp(TGameState& state) { state.TimeLeft = WrapSub(state.TimeLeft, 5); }

void RefillMovesAndTime(TGameState& state) {
    state.MovesUsed = 0;
    // Adds to the remaining time, so it can exceed TimeLimit.
    state.TimeLeft = WrapAdd(state.TimeLeft, 30);
}

}  // namespace grimstol
