// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// The hidden entry fields, the refill button, the wheel and where keys go.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTest>

#include "harness.h"
#include "tests/support/decimal_text.h"

namespace grimstol {
namespace {

// Tests how typed values, clicks, wheel turns and keys reach the game state through the window. A
// menu item shows a group of entry fields, a double-click hands the field's text to the game, and
// a rejected text opens an error box, which a TBoxAnswerer closes and records. The timers are
// stopped at construction, so that State changes by the test's own input and a frame runs when
// Timer1 is triggered by hand. Focus decides whether a key edits a field or moves the player.
struct TEntries : ::testing::Test, TWindowFixture {
    TEntries() { StopTimers(); }

    // Types nothing: the test sets the text, the user double-clicks.
    void Enter(TEdit* field, const QString& text) {
        field->SetText(text);
        QTest::mouseDClick(field, Qt::LeftButton);
    }
};

// The numbers' grammar is the conversion's own test; here, that the field hands its text to it
// with the user's separator, stores what it gives and hides the entry, or leaves all as it was.
TEST_F(TEntries, LevelEntryTakesANumberOfTheUserLocaleOrShowsTheError) {
    // A run under a chosen locale says which separator it expects to find.
    const QString expected = qEnvironmentVariable("GRIMSTOL_EXPECT_DECIMAL_POINT");
    if (!expected.isEmpty()) {
        ASSERT_EQ(QLocale::system().decimalPoint(), expected);
    }
    const QChar separator = QLocale::system().decimalPoint().front();

    // Neither the default 1 nor the 12 that a half-read entry would give, so a wrong store shows
    // up.
    State.Level = 77;
    Form->N7->Click();
    {
        // The text has to be one the user's locale refuses, whichever separator it has, so it is
        // built from the separator found above.
        const QString rejected = WithDecimalSeparator("12,9", separator);
        TBoxAnswerer answerer;
        Enter(Form->Edit1, rejected);
        ASSERT_EQ(answerer.Seen.size(), 1u);
        EXPECT_EQ(answerer.Seen[0].Text, '\'' + rejected + "' is not a valid floating point value");
        EXPECT_EQ(State.Level, 77);
        EXPECT_TRUE(Form->Edit1->isVisible());
        EXPECT_TRUE(Form->Label1->isVisible());
        EXPECT_EQ(Form->Edit1->Text(), rejected);
    }

    TBoxAnswerer answerer;
    Enter(Form->Edit1, WithDecimalSeparator("-12.9", separator));
    EXPECT_TRUE(answerer.Seen.empty());
    // The fraction is cut towards zero: rounding or taking the floor of -12.9 would give -13.
    EXPECT_EQ(State.Level, -12);
    EXPECT_FALSE(Form->Edit1->isVisible());
    EXPECT_FALSE(Form->Label1->isVisible());
}

TEST_F(TEntries, RejectedEntryShowsTheErrorBoxAndKeepsTheFieldFocused) {
    Form->N7->Click();
    // The menu item only shows the field; the click is what gives it the focus that the box must
    // hand back.
    QTest::mouseClick(Form->Edit1, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), Form->Edit1);
    TBoxAnswerer answerer;
    Enter(Form->Edit1, "abc");
    ASSERT_EQ(answerer.Seen.size(), 1u);
    EXPECT_EQ(answerer.Seen[0].Text, "'abc' is not a valid floating point value");
    EXPECT_EQ(answerer.Seen[0].Title, Application->Title());
    EXPECT_EQ(answerer.Seen[0].Buttons, QStringList({"OK"}));
    EXPECT_EQ(State.Level, 1);
    // Back in the window once the box is gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == Form->Edit1; }));

    // Corrected and double-clicked again, it is taken.
    Enter(Form->Edit1, "5");
    EXPECT_EQ(State.Level, 5);
    // Still the one box from "abc": the accepted entry opened none.
    EXPECT_EQ(answerer.Seen.size(), 1u);
}

TEST_F(TEntries, EnteredTextStaysForTheNextTime) {
    Form->N7->Click();
    Enter(Form->Edit1, "9");
    Form->N7->Click();
    EXPECT_EQ(Form->Edit1->Text(), "9");
}

TEST_F(TEntries, ScoreEntrySetsTheScoreAndHidesItsGroup) {
    Form->N5->Click();
    // The field starts with "0", which is itself a valid entry.
    EXPECT_EQ(Form->Edit6->Text(), "0");
    TBoxAnswerer answerer;
    Enter(Form->Edit6, "xyz");
    ASSERT_EQ(answerer.Seen.size(), 1u);
    EXPECT_EQ(answerer.Seen[0].Text, "'xyz' is not a valid floating point value");
    EXPECT_TRUE(Form->Edit6->isVisible());
    EXPECT_TRUE(Form->SpeedButton1->isVisible());

    Enter(Form->Edit6, "-10");
    // Negative scores are accepted as typed, with no clamping to zero.
    EXPECT_EQ(State.Score, -10);
    EXPECT_FALSE(Form->Edit6->isVisible());
    EXPECT_FALSE(Form->SpeedButton1->isVisible());
    EXPECT_EQ(State.Level, 1);
}

TEST_F(TEntries, RefillButtonClearsTheMovesAndAddsHalfAMinuteEachClick) {
    Form->N5->Click();
    State.MovesUsed = 12;
    State.TimeLeft = 4;
    QTest::mouseClick(Form->SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(Form->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(State.MovesUsed, 0);
    // Two clicks add 30 each, 4 + 60 = 64, while the moves are simply set to 0 again.
    EXPECT_EQ(State.TimeLeft, 64);
    EXPECT_TRUE(Form->SpeedButton1->isVisible());
}

// One run of the wheel: Steps holds the angle of each event, where 120 is a notch and a negative
// value turns towards the user. The changes are relative to 10 moves used and 20 time left. A
// notch towards the user takes 5 off the moves used, a notch away takes 5 off the time, so three
// notches towards the user leave 10 - 15 = -5 moves used.
struct TWheelCase {
    const char* What;
    std::vector<int> Steps;
    int MovesChange;
    int TimeChange;
};

TEST_F(TEntries, WheelActsOncePerNotch) {
    const TWheelCase cases[] = {
        {"three notches towards the user", {-120, -120, -120}, -15, 0},
        {"one notch away", {120}, 0, -5},
        {"four quarter steps make one notch", {-30, -30, -30, -30}, -5, 0},
        {"three quarter steps make none", {-30, -30, -30}, 0, 0},
        {"a double notch in one event", {240}, 0, -10},
        {"half a notch each way is nothing", {60, -60, 60, -60}, 0, 0},
    };
    for (const TWheelCase& wheel : cases) {
        SCOPED_TRACE(wheel.What);
        TWindowFixture fresh;  // the wheel keeps what is left of a notch
        fresh.State.MovesUsed = 10;
        fresh.State.TimeLeft = 20;
        // Parts of a notch add up across events: four times -30 reach -120 and act once, while 60
        // and -60 cancel out before a notch is full.
        for (int step : wheel.Steps) fresh.Wheel(step);
        EXPECT_EQ(fresh.State.MovesUsed, 10 + wheel.MovesChange);
        EXPECT_EQ(fresh.State.TimeLeft, 20 + wheel.TimeChange);
    }
}

TEST_F(TEntries, WheelActsOverTheControlsAndWithAFocusedField) {
    Form->N7->Click();
    QTest::mouseClick(Form->Edit1, Qt::LeftButton);
    State.MovesUsed = 0;
    for (QWidget* over : std::initializer_list<QWidget*>{Form->Edit1, Form->Edit2, Form->Label2, Form->Image3})
        Wheel(-120, over);
    // One notch over each of the four widgets, 4 times -5: none of them may swallow the event.
    EXPECT_EQ(State.MovesUsed, -20);
}

TEST_F(TEntries, WheelBelowZeroDuringALevelLosesAtTheNextFrame) {
    // This test runs a frame, which reads the tile pictures from the working directory.
    TTileFolder tiles;
    StartLevelOn({"P"});
    State.TimeLeft = 3;
    // One notch away gives 3 - 5 = -2. The loss comes from the limit check in the next frame.
    Wheel(120);
    TBoxAnswerer answerer;
    Form->Timer1->DoTimer();
    ASSERT_EQ(answerer.Seen.size(), 1u);
    EXPECT_EQ(answerer.Seen[0].Text, "Вы проиграли");
    EXPECT_EQ(State.LevelOver, 1);
}

TEST_F(TEntries, KeysGoToAFocusedFieldAndNotToTheGame) {
    StartLevelOn({"....", ".P..", "...."}, '.');
    Form->N7->Click();
    SendKey(Qt::Key_Right);
    EXPECT_EQ(State.PlayerCol, 2) << "a shown field that was not clicked takes no keys";

    SendKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Form->Edit1);
    TBoxAnswerer answerer;  // Enter in the game would ask about the level in progress
    // With the field focused the arrows move its caret and Return does nothing to the game, so the
    // text ends as "25" and the player stays at row 1, column 2.
    SendKey(Qt::Key_2);
    SendKey(Qt::Key_5);
    SendKey(Qt::Key_Left);
    SendKey(Qt::Key_Right);
    SendKey(Qt::Key_Down);
    SendKey(Qt::Key_Return);
    EXPECT_EQ(State.PlayerCol, 2);
    EXPECT_EQ(State.PlayerRow, 1);
    // The single move is the step right made before the field had the focus.
    EXPECT_EQ(State.MovesUsed, 1);
    EXPECT_TRUE(answerer.Seen.empty());
    EXPECT_EQ(Form->Edit1->Text(), "25");

    QTest::mouseDClick(Form->Edit1, Qt::LeftButton);
    EXPECT_EQ(State.Level, 25);
    // Taking the entry hides the field, and the focus must go back to the form for the next arrow
    // to move the player.
    EXPECT_EQ(QApplication::focusWidget(), Form.get());
    SendKey(Qt::Key_Down);
    EXPECT_EQ(State.PlayerRow, 2);
}

TEST_F(TEntries, HidingTheFocusedFieldSkipsTheOtherShownOne) {
    StartLevelOn({"P"}, '.');
    // Both groups are open on purpose. Qt passes the focus of a hidden widget on along the tab
    // chain, so without special care Edit1 would get it and the arrow below would never reach the
    // player.
    Form->N7->Click();
    Form->N5->Click();
    QTest::mouseClick(Form->Edit6, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), Form->Edit6);
    QTest::mouseDClick(Form->Edit6, Qt::LeftButton);  // "0" is taken
    EXPECT_EQ(QApplication::focusWidget(), Form.get());
    SendKey(Qt::Key_Right);
    EXPECT_EQ(State.PlayerCol, 1);
}

}  // namespace
}  // namespace grimstol
