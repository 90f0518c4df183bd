// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// Which display server the program runs on, chosen before Qt picks one.

#include <functional>
#include <string>

namespace grimstol {

// The Qt platforms to try, in order, for the environment that Read gives (null for a name not
// set), or empty when the player has named them. Wayland first where the session is one, then
// X11; on GNOME's Wayland session X11 alone (through XWayland) when an X display is offered:
// GNOME places a native Wayland box of Qt's at the screen's corner, not over its window, and
// through XWayland it centres it there. Naming them here, rather than leaving the choice to
// Qt, tells the start which ones it tried when none opens a display.
std::string PlatformFor(const std::function<const char*(const char*)>& read);

// Sets that choice for Qt; called before the application object is made.
void ChooseDisplayServer();

}  // namespace grimstol
