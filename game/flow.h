// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include "game/random.h"
#include "game/state.h"
#include "game/window.h"

namespace grimstol {

// The new-game command (Enter, "Новая игра"): recomputes the limits, restarts the clock and the
// timers, then generates a board, or asks whether to give up the level in progress.
void StartNewLevel(TGameState& state, TRandomSource& random, TGameWindow& window);

void WinLevel(TGameState& state, TGameWindow& window);
void LoseLevel(TGameState& state, TGameWindow& window);

// The player crushed by a falling boulder: explosion picture, the loss, frames and gravity on
// again (the clock stays off).
void ExplodePlayer(TGameState& state, TGameWindow& window);

// Welcome picture over the board, arrow keys locked.
void PauseGame(TGameState& state, TGameWindow& window);

// Made on every frame: the move budget, then the clock; each broken limit is a loss of its own.
void CheckLimits(TGameState& state, TGameWindow& window);

// One tick of the clock timer.
void ClockTick(TGameState& state);

}  // namespace grimstol
