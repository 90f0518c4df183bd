// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <cstdint>

namespace grimstol {

// The Windows virtual-key code of a key, or 0 for a key without one.
std::uint16_t VirtualKeyOf(int qtKey);

}  // namespace grimstol
