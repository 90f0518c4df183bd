// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "invariants.h"

#include <algorithm>
#include <cstdint>

namespace grimstol {

// Returns a description of the first broken rule, or an empty string when all hold.
std::string BrokenState(const TGameState& state, bool levelGenerated) {
    // The landed marker counts as broken although its code lies within 0 to 9.
    for (std::int32_t code : state.Board.Cells)
        if (code < 0 || code > 9 || code == ctLandedMarker) return "cell code " + std::to_string(code);
    if (state.SpreadOffset < -5 || state.SpreadOffset > 5) return "SpreadOffset " + std::to_string(state.SpreadOffset);
    if (levelGenerated) {
        // Must come before the lookup below, which uses the position as an index.
        if (state.PlayerRow < 0 || state.PlayerRow >= BoardRows || state.PlayerCol < 0 || state.PlayerCol >= BoardCols)
            return "player off the board";
        if (state.Board.At(state.PlayerRow, state.PlayerCol) != ctPlayer) return "no player at PlayerRow, PlayerCol";
        // The player's own cell has just been confirmed, so the count is at least one and a
        // mismatch can only mean extra players.
        if (std::count(state.Board.Cells.begin(), state.Board.Cells.end(), ctPlayer) != 1)
            return "more than one player cell";
    }
    return {};
}

}  // namespace grimstol
