// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <QIcon>
#include <QWidget>

namespace grimstol {

// The game's icon in the sizes a window's frame, task bar and switcher show, from the program's
// resources; the larger ones are for the desktop's launchers, which install their own files.
QIcon GameIcon();

// Gives the application the game's icon once the window has been painted for the first time, so
// that decoding it does not delay the first paint. Boxes opened later have it from the start.
void SetGameIconAfterFirstPaint(QWidget& window);

}  // namespace grimstol
