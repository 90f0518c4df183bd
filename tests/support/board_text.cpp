// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "tests/support/board_text.h"

#include <stdexcept>

namespace grimstol {

namespace {

// A character's position is its cell code, so this order must match the codes of the game:
// StateWithBoard finds the player only if 'P' stands at the index equal to ctPlayer.
constexpr char CodeChars[] = ".#PWREovm*";

std::int32_t CodeOf(char ch) {
    for (int code = 0; code < 10; ++code)
        if (CodeChars[code] == ch) return code;
    throw std::invalid_argument(std::string("no cell code for '") + ch + "'");
}

}  // namespace

// The whole board is filled first and the given rows are then laid over it from the top left
// corner. The fill character must have a code even when the rows cover everything, otherwise
// CodeOf throws.
TBoard BoardFromText(const std::vector<std::string>& rows, char fill) {
    if (rows.size() > static_cast<std::size_t>(BoardRows)) throw std::invalid_argument("too many rows");
    TBoard board;
    board.Cells.fill(CodeOf(fill));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() > static_cast<std::size_t>(BoardCols)) throw std::invalid_argument("row too long");
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            board.At(static_cast<int>(r), static_cast<int>(c)) = CodeOf(rows[r][c]);
    }
    return board;
}

char CellChar(std::int32_t code) { return code >= 0 && code < 10 ? CodeChars[code] : '?'; }

std::string BoardToText(const TBoard& board) {
    std::string text;
    for (int r = 0; r < BoardRows; ++r) {
        for (int c = 0; c < BoardCols; ++c) text += CellChar(board.At(r, c));
        text += '\n';
    }
    return text;
}

TGameState StateWithBoard(const std::vector<std::string>& rows, char fill) {
    TGameState state;
    state.Board = BoardFromText(rows, fill);
    // With several player cells the last one in reading order sets the position. With none, the
    // position keeps the value a new TGameState has.
    for (int r = 0; r < BoardRows; ++r)
        for (int c = 0; c < BoardCols; ++c)
            if (state.Board.At(r, c) == ctPlayer) {
                state.PlayerRow = r;
                state.PlayerCol = c;
            }
    return state;
}

// The leading line break keeps the first row from following the message text, so the columns line
// up.
std::ostream& operator<<(std::ostream& out, const TBoard& board) { return out << "\n" << BoardToText(board); }

}  // namespace grimstol
