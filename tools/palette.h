// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <array>
#include <cstdint>

#include "tools/picture.h"

namespace grimstol {

// The 16 standard colours in the order of a Windows 16-colour bitmap's table.
// clang-format off
enum TVgaColour : std::uint8_t {
    vcBlack, vcMaroon, vcGreen, vcOlive, vcNavy, vcPurple, vcTeal, vcGrey,
    vcSilver, vcRed, vcLime, vcYellow, vcBlue, vcFuchsia, vcAqua, vcWhite,
};

inline constexpr std::array<TRgb, 16> VgaPalette = {{
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
    {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
}};
// clang-format on

}  // namespace grimstol
