// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <cstdint>

namespace grimstol {

class TForm1;

// The tile picture file of a cell code, or null for a code without one.
const char* TilePictureFile(std::int32_t code);

// Loads the code's tile picture into window.Image1; a code without a file
// leaves the picture it holds.
void LoadTilePicture(TForm1& window, std::int32_t code);

}  // namespace grimstol
