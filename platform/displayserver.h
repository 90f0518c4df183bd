// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// Which display server the program runs on, chosen before Qt picks one.

#include <functional>
#include <string>

namespace grimstol {

// The Qt platform to run on for the environment that Read gives (null for a name not set), or
// empty to leave the choice to Qt. On GNOME's Wayland session it is X11 (through XWayland) when
// an X display is offered and the user has named no platform: GNOME places a native Wayland box
// of Qt's at the screen's corner, not over its window, and through XWayland it centres it there.
std::string PlatformFor(const std::function<const char*(const char*)>& read);

// Sets that choice for Qt; called before the application object is made.
void ChooseDisplayServer();

}  // namespace grimstol
