// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <string>

namespace grimstol {

// The three timers a level turns on and off, by the window's names for them; the drift timer
// is never touched.
enum class TFlowTimer {
    Timer1,  // frames: draws the board and checks the limits, every 50 ms
    Timer2,  // gravity, every 500 ms
    Timer3,  // the clock, every second
};

// The main window as the level flow sees it. Texts are UTF-8.
class TGameWindow {
public:
    virtual ~TGameWindow() = default;

    // Turning on a timer that is on changes nothing: its running period goes on.
    virtual void SetTimerEnabled(TFlowTimer timer, bool enabled) = 0;

    // The explosion picture, in the window's client coordinates.
    virtual void PlaceExplosion(int left, int top) = 0;
    virtual void SetExplosionVisible(bool visible) = 0;

    // The welcome picture over the board.
    virtual void SetWelcomeVisible(bool visible) = 0;

    // A modal box with the text and one OK button, captioned with the application's title.
    virtual void ShowMessage(const std::string& text) = 0;

    // A modal box with OK and Cancel: 1 for OK, 2 for Cancel, Escape or the close button.
    virtual int AskQuestion(const std::string& text, const std::string& caption) = 0;

    // Asks the application to end once the current event has run to its end.
    virtual void Terminate() = 0;
};

}  // namespace grimstol
