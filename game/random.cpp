// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "game/random.h"

namespace grimstol {

void SkipRandom(TRandomSource& random, std::uint64_t steps) {
    random.RandomState = RandomJump(steps)(random.RandomState);
}

}  // namespace grimstol
