// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// Under a Russian desktop the platform's own buttons speak Russian; the
// game's texts keep their wording.

#include <gtest/gtest.h>

#include <QLocale>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "tests/support/box_answerer.h"

namespace grimstol {
namespace {

TEST(Translations, TheQuestionBoxSaysOtmenaUnderARussianLocale) {
    const bool russian = QLocale::system().uiLanguages().join(u' ').startsWith(QLatin1String("ru"));
    // Run on its own under LANGUAGE=ru, the locale must have been taken.
    if (qEnvironmentVariableIsSet("GRIMSTOL_EXPECT_RUSSIAN")) {
        ASSERT_TRUE(russian);
    }
    if (!russian) GTEST_SKIP() << "the locale is not Russian; run with LANGUAGE=ru";
    ASSERT_TRUE(Application->LoadTranslations()) << "no Qt translations for Russian (qt6-translations-l10n)";
    TBoxAnswerer answerer({anCancel});
    EXPECT_EQ(MessageBox("Вы действительно уверены?", "Вы в тупике?"), IdCancel);
    ASSERT_EQ(answerer.Seen.size(), 1u);
    EXPECT_EQ(answerer.Seen[0].Buttons, QStringList({"OK", "Отмена"}));
    EXPECT_EQ(answerer.Seen[0].Text, "Вы действительно уверены?");
    EXPECT_EQ(answerer.Seen[0].Title, "Вы в тупике?");
}

}  // namespace
}  // namespace grimstol
