// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include "tools/picture.h"

namespace grimstol {

// The 900 x 600 picture that covers the board between levels.
TIndexedPicture DrawWelcome();

// The 90 x 90 picture shown where the player was crushed.
TIndexedPicture DrawExplosion();

}  // namespace grimstol
