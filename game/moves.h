// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <cstdint>

#include "game/random.h"
#include "game/state.h"
#include "game/window.h"

namespace grimstol {

enum TMoveDirection : std::int32_t { mdRight = 0, mdDown = 1, mdLeft = 2, mdUp = 3 };

// Virtual-key codes the game acts on.
inline constexpr std::uint16_t VkReturn = 13;
inline constexpr std::uint16_t VkLeft = 37;
inline constexpr std::uint16_t VkUp = 38;
inline constexpr std::uint16_t VkRight = 39;
inline constexpr std::uint16_t VkDown = 40;

// Wins the level when the destination holds an exit and InfotronsNeeded <= 0.
void CheckExit(TGameState& state, TGameWindow& window, TMoveDirection direction);

// One move: push, collect, block, or step, wrapping at the edges.
void MovePlayer(TGameState& state, TMoveDirection direction);

// What a key press does: an arrow (unless paused) is the exit test, the move and one counted
// move; Enter is the new-game command. Other keys do nothing.
void KeyDown(TGameState& state, TRandomSource& random, TGameWindow& window, std::uint16_t key);

}  // namespace grimstol
