// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include "tools/bmpfile.h"
#include "tools/picture.h"

namespace grimstol {

// A whole PNG file, 8-bit RGBA, not interlaced, with no optional chunks, so the bytes depend
// on the pixels alone.
TBytes EncodePng(const TRgbaPicture& picture);

}  // namespace grimstol
