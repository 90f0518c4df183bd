// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <cstdint>
#include <vector>

#include "tools/picture.h"

namespace grimstol {

using TBytes = std::vector<std::uint8_t>;

// A whole 4-bit BMP file with the standard 16-colour table: pixel data at 118, bottom row first.
TBytes EncodeBmp4(const TIndexedPicture& picture);

// A whole 24-bit uncompressed BMP file, bottom row first.
TBytes EncodeBmp24(const TRgbPicture& picture);

// The stored form of a picture property: "TBitmap" as a short string, the byte count, the file.
TBytes EncodePictureRecord(const TBytes& bmpFile);

}  // namespace grimstol
