// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// The level flow's boxes as the window shows them.

#include <gtest/gtest.h>

#include "harness.h"
#include "platform/application.h"

namespace grimstol {
namespace {

// Plays the level flow through a real window and checks which boxes open, what they say and what
// state they leave. The constructor stops the timers, so that frames and falls happen when a test
// calls DoTimer itself. A TBoxAnswerer must be in place before the step that opens a box: it gives
// the listed answers and records what it met in Seen.
struct TWindowBoxes : ::testing::Test, TWindowFixture {
    TTileFolder Tiles;
    TWindowBoxes() { StopTimers(); }
};

// The boxes of the level flow reach the user through the window with their texts.
TEST_F(TWindowBoxes, GivingUpAsksThenLoses) {
    Form->N3->Click();
    StopTimers();
    const std::int32_t level = State.Level;

    {
        // The level is now under way, so the same item asks first, and cancelling must change
        // nothing.
        TBoxAnswerer cancel({anCancel});
        Form->N3->Click();
        ASSERT_EQ(cancel.Seen.size(), 1u);
        EXPECT_EQ(cancel.Seen[0].Title, "Вы в тупике?");
        EXPECT_EQ(cancel.Seen[0].Text, "Вы действительно уверены?");
        EXPECT_EQ(State.LevelOver, 0);
        EXPECT_FALSE(Form->Image3->isVisible());
    }

    StopTimers();
    // The first OK confirms the question, the second closes the loss box.
    TBoxAnswerer ok({anOk, anOk});
    Form->N3->Click();
    ASSERT_EQ(ok.Seen.size(), 2u);
    EXPECT_EQ(ok.Seen[0].Text, "Вы действительно уверены?");
    EXPECT_EQ(ok.Seen[1].Title, Application->Title());
    EXPECT_EQ(ok.Seen[1].Text, "Вы проиграли");
    EXPECT_EQ(ok.Seen[1].Icon, QMessageBox::NoIcon);
    EXPECT_EQ(State.LevelOver, 1);
    EXPECT_EQ(State.Level, level);
    EXPECT_TRUE(Form->Image3->isVisible());
    EXPECT_FALSE(Form->Timer1->Enabled());
    EXPECT_FALSE(Form->Timer3->Enabled());
}

TEST_F(TWindowBoxes, FinalVictoryAnsweredOkAsksTheApplicationToEnd) {
    StartLevelOn({"PE"}, '.');
    State.Level = 51;
    State.Score = 250;
    // With none still needed, one step right onto the exit wins.
    State.InfotronsNeeded = 0;
    TBoxAnswerer answerer;
    SendKey(Qt::Key_Right);
    ASSERT_EQ(answerer.Seen.size(), 1u);
    EXPECT_EQ(answerer.Seen[0].Title, "Победа!!!");
    EXPECT_EQ(answerer.Seen[0].Text, "Вы прошли GRIMSTOL!!");
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(State.Score, 301);  // the win is still counted
}

TEST_F(TWindowBoxes, CrushShowsTheExplosionOverThePlayerWhileTheLossIsShown) {
    StartLevelOn({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "...v", "...P"}, '.');
    Form->Timer1->DoTimer();
    TBoxAnswerer answerer;
    QRect shownAt;
    bool shown = false;
    answerer.WhileOpen = [&] {
        // Read while the box is open, since the picture is hidden again once it closes.
        shownAt = Form->Image2->geometry();
        shown = Form->Image2->isVisible();
    };
    Form->Timer2->DoTimer();
    ASSERT_EQ(answerer.Seen.size(), 1u);
    EXPECT_EQ(answerer.Seen[0].Text, "Вы проиграли");
    EXPECT_TRUE(shown);
    // The player stands at row 17, column 3: x is 90 + 50 = 140, y is 510 - 30 = 480, one row
    // higher.
    EXPECT_EQ(shownAt, QRect(3 * 30 + 50, 17 * 30 - 30, 89, 89));
    EXPECT_FALSE(Form->Image2->isVisible());
    EXPECT_TRUE(Form->Timer1->Enabled());
    EXPECT_TRUE(Form->Timer2->Enabled());
}

}  // namespace
}  // namespace grimstol
