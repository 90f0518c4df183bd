// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "tools/embedded.h"
#include "tools/lettering.h"
#include "tools/palette.h"

namespace grimstol {

// Composes the 900 x 600 welcome picture on a white ground: four pieces of lettering, each fitted
// to its own box and colour, then a blue frame drawn last, over whatever lies beneath it.
TIndexedPicture DrawWelcome() {
    TIndexedPicture picture(900, 600, vcWhite);
    DrawLettering(picture, U"ВАС", {237, 13, 552, 178}, 8, 30, vcFuchsia);
    DrawLettering(picture, U"ПРИВЕТСТВУЕТ", {54, 211, 785, 296}, 4, 22, vcGreen);
    DrawLettering(picture, U"GRIM", {59, 385, 423, 546}, 4, 24, vcTeal);
    DrawLettering(picture, U"STOL!", {450, 385, 870, 546}, 6, 26, vcRed);

    // The frame round the middle line, 2 pixels wide.
    const TBox frame{19, 192, 832, 322};
    for (int x = frame.Left; x <= frame.Right; ++x)
        for (int t = 0; t < 2; ++t) {
            // The thickness grows inwards from the box, whose edges are themselves painted: the
            // lower bar takes rows Bottom and Bottom - 1.
            picture.Set(x, frame.Top + t, vcBlue);
            picture.Set(x, frame.Bottom - t, vcBlue);
        }
    for (int y = frame.Top; y <= frame.Bottom; ++y)
        for (int t = 0; t < 2; ++t) {
            picture.Set(frame.Left + t, y, vcBlue);
            picture.Set(frame.Right - t, y, vcBlue);
        }
    return picture;
}

}  // namespace grimstol
