// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <string>

namespace grimstol {

// The three timers a level turns on and off, by what they drive; the drift of the spread
// region runs on a timer of its own that the flow never touches.
enum class TFlowTimer {
    Frames,   // draws the board, then checks the limits, every 50 ms; off at program start
    Gravity,  // one gravity tick every 500 ms; on at program start
    Clock,    // one second off TimeLeft every second; on at program start
};

// How a question was answered: OK, or anything else (Cancel, Escape, the close button).
enum TModalResult : int { mrOk = 1, mrCancel = 2 };

// The main window as the level flow sees it. Texts are UTF-8; the window knows where cells lie
// on the screen, the flow only which cell.
//
// A box (ShowMessage, AskQuestion) does not stop the game: the timers that are on keep ticking
// while it is open, so frames, gravity and the clock re-enter the flow before the call returns.
// The flow reads the state again after every box and never holds a value across one. That is
// how one frame can lose a level twice (both limits broken, each loss opening its own box), how
// the level goes on under the give-up question, and why a crushed player, whom nothing removes
// from the board, is crushed again on every gravity tick until a new level is generated.
class TGameWindow {
public:
    virtual ~TGameWindow() = default;

    // Turning on a timer that is on changes nothing: its running period goes on.
    virtual void SetTimerEnabled(TFlowTimer timer, bool enabled) = 0;

    // The explosion picture over the cell (row, col) and its eight neighbours. The cell may be
    // one on the board's edge, so the picture reaches past the board.
    virtual void PlaceExplosion(int row, int col) = 0;
    virtual void SetExplosionVisible(bool visible) = 0;

    // The welcome picture over the board.
    virtual void SetWelcomeVisible(bool visible) = 0;

    // A modal box with the text and one OK button, captioned with the application's title.
    virtual void ShowMessage(const std::string& text) = 0;

    // A modal box with the text under the caption, OK and Cancel.
    virtual TModalResult AskQuestion(const std::string& text, const std::string& caption) = 0;

    // Asks the application to end once the current event has run to its end.
    virtual void Terminate() = 0;
};

}  // namespace grimstol
