// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include "game/state.h"

namespace grimstol {

// The window's hidden helpers for the player: no bounds on any of them.

// One wheel notch towards the user: five moves back.
void WheelNotchDown(TGameState& state);

// One wheel notch away from the user: five seconds off the clock.
void WheelNotchUp(TGameState& state);

// The refill button: the move count back to 0 and thirty more seconds.
void RefillMovesAndTime(TGameState& state);

}  // namespace grimstol
