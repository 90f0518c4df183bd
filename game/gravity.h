// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include "game/state.h"
#include "game/window.h"

namespace grimstol {

// One tick of gravity: boulders without support fall one row; a falling boulder over the player
// crushes it. Below the bottom row counts as earth.
void GravityTick(TGameState& state, TGameWindow& window);

}  // namespace grimstol
