// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <cstdint>

namespace grimstol {

// The tile picture file of a cell code, or null for a code without one.
const char* TilePictureFile(std::int32_t code);

}  // namespace grimstol
