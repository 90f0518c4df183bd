// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "game/state.h"

namespace grimstol {

// One character per cell: '.' empty, '#' earth, 'P' player, 'W' wall, 'R' reserved, 'E' exit,
// 'o' boulder, 'v' falling boulder, 'm' landed marker, '*' infotron.
// Rows not given are filled with `fill`; short rows are padded with it.
TBoard BoardFromText(const std::vector<std::string>& rows, char fill = '#');
// The character of a code, '?' for one outside the list.
char CellChar(std::int32_t code);
std::string BoardToText(const TBoard& board);

// Places the player cell and position from the 'P' in the board, if there is one.
TGameState StateWithBoard(const std::vector<std::string>& rows, char fill = '#');

// Prints the board as text, so a failing check shows the whole situation.
std::ostream& operator<<(std::ostream& out, const TBoard& board);

}  // namespace grimstol
