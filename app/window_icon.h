// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <QIcon>

namespace grimstol {

// The game's icon in every size the desktop installs, from the program's resources.
QIcon GameIcon();

}  // namespace grimstol
