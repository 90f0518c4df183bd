// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// A test that opens a box it does not expect, run on its own: it must fail at once, naming the
// box, rather than wait for an answer that never comes.

#include <gtest/gtest.h>

#include "platform/dialogs.h"

namespace grimstol {
namespace {

TEST(TUnexpectedBox, FailsTheTestAtOnceNamingTheBox) {
    ShowMessage("Вы проиграли");
    ADD_FAILURE() << "the box was answered: nothing failed the test while it was open";
}

}  // namespace
}  // namespace grimstol
