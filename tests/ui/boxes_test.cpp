// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// The boxes the user answers, the error display and the application object.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <stdexcept>

#include "harness.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/timer.h"

namespace grimstol {
namespace {

TEST(ApplicationTitle, IsTheProgramFileNameCutAtItsFirstFullStop) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/grimstol", "grimstol"},
        {"/opt/games/GRIMSTOL.EXE", "Grimstol"},
        {"/x/Game.v2.exe", "Game"},
        {"grimstol", "grimstol"},
        {"/x/.hidden", ""},
        {"/x/q", "q"},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(TitleFromFileName(QString::fromUtf8(path)), QString::fromUtf8(title)) << path;
    EXPECT_EQ(Application->Title(), "test_ui");
}

struct TBoxCase {
    TAnswer Answer;
    int Result;
};

TEST(QuestionBox, OkAnswersOneAndEverythingElseTwo) {
    const TBoxCase cases[] = {{anOk, IdOk}, {anCancel, IdCancel}, {anEscape, IdCancel}, {anClose, IdCancel}};
    for (const TBoxCase& box : cases) {
        TBoxAnswerer answerer({box.Answer});
        EXPECT_EQ(MessageBox("Вы действительно уверены?", "Вы в тупике?"), box.Result) << box.Answer;
        ASSERT_EQ(answerer.Seen.size(), 1u);
        EXPECT_EQ(answerer.Seen[0].Title, "Вы в тупике?");
        EXPECT_EQ(answerer.Seen[0].Text, "Вы действительно уверены?");
        EXPECT_EQ(answerer.Seen[0].Icon, QMessageBox::NoIcon);
        EXPECT_EQ(answerer.Seen[0].Buttons, QStringList({"Cancel", "OK"}));
    }
}

TEST(InformationBox, ShowsTheTextUnderTheApplicationTitleInTheScreenCentre) {
    TBoxAnswerer answerer;
    ShowMessage("Вы победили!!");
    ASSERT_EQ(answerer.Seen.size(), 1u);
    EXPECT_EQ(answerer.Seen[0].Title, Application->Title());
    EXPECT_EQ(answerer.Seen[0].Text, "Вы победили!!");
    EXPECT_EQ(answerer.Seen[0].Icon, QMessageBox::NoIcon);
    EXPECT_EQ(answerer.Seen[0].Buttons, QStringList({"OK"}));
    EXPECT_LE(answerer.Seen[0].CentreOffset.manhattanLength(), 2);
}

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
        TBoxAnswerer cancel({anCancel});
        Form->N3->Click();
        ASSERT_EQ(cancel.Seen.size(), 1u);
        EXPECT_EQ(cancel.Seen[0].Title, "Вы в тупике?");
        EXPECT_EQ(cancel.Seen[0].Text, "Вы действительно уверены?");
        EXPECT_EQ(State.LevelOver, 0);
        EXPECT_FALSE(Form->Image3->isVisible());
    }

    StopTimers();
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
        shownAt = Form->Image2->geometry();
        shown = Form->Image2->isVisible();
    };
    Form->Timer2->DoTimer();
    ASSERT_EQ(answerer.Seen.size(), 1u);
    EXPECT_EQ(answerer.Seen[0].Text, "Вы проиграли");
    EXPECT_TRUE(shown);
    EXPECT_EQ(shownAt, QRect(3 * 30 + 50, 17 * 30 - 30, 89, 89));
    EXPECT_FALSE(Form->Image2->isVisible());
    EXPECT_TRUE(Form->Timer1->Enabled());
    EXPECT_TRUE(Form->Timer2->Enabled());
}

TEST(ErrorDisplay, ShowsTheMessageOfWhateverEscapesAHandler) {
    struct TCase {
        std::function<void()> Handler;
        const char* Text;
    };
    const TCase cases[] = {
        {[] { throw EFOpenError("Cannot open file x.bmp"); }, "Cannot open file x.bmp"},
        {[] { throw std::runtime_error("Ошибка"); }, "Ошибка"},
        {[] { throw 42; }, ""},
    };
    for (const TCase& error : cases) {
        TBoxAnswerer answerer;
        bool after = false;
        Dispatch(error.Handler);
        after = true;  // the program goes on
        ASSERT_EQ(answerer.Seen.size(), 1u) << error.Text;
        EXPECT_EQ(answerer.Seen[0].Text, QString::fromUtf8(error.Text));
        EXPECT_EQ(answerer.Seen[0].Title, Application->Title());
        EXPECT_EQ(answerer.Seen[0].Buttons, QStringList({"OK"}));
        EXPECT_TRUE(after);
    }
}

TEST(ErrorDisplay, OneBoxAtATime) {
    TBoxAnswerer answerer;
    bool secondHandlerEnded = false;
    answerer.WhileOpen = [&] {
        EXPECT_TRUE(Application->ErrorBoxOpen());
        Dispatch([&] {
            throw EInvalidGraphic("Bitmap image is not valid");
            secondHandlerEnded = true;
        });
    };
    Dispatch([] { throw EFOpenError("Cannot open file in.bmp"); });
    EXPECT_FALSE(secondHandlerEnded);
    EXPECT_FALSE(Application->ErrorBoxOpen());
    Dispatch([] { throw EConvertError("'a' is not a valid floating point value"); });
    ASSERT_EQ(answerer.Seen.size(), 2u);
    EXPECT_EQ(answerer.Seen[0].Text, "Cannot open file in.bmp");
    EXPECT_EQ(answerer.Seen[1].Text, "'a' is not a valid floating point value");
}

// An error thrown where no handler boundary catches it is still shown.
TEST(ErrorDisplay, EventLoopIsTheLastNet) {
    struct TThrower : QObject {
        bool event(QEvent* e) override {
            if (e->type() == QEvent::User) throw EConvertError("from an event");
            return QObject::event(e);
        }
    } thrower;
    TBoxAnswerer answerer;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &event);
    ASSERT_EQ(answerer.Seen.size(), 1u);
    EXPECT_EQ(answerer.Seen[0].Text, "from an event");
}

TEST(Timer, TurningOnARunningTimerKeepsItsPeriod) {
    TTimer timer(nullptr);
    timer.SetInterval(10000);
    QTest::qWait(50);
    const int before = timer.RemainingTime();
    ASSERT_LT(before, 10000);
    timer.SetEnabled(true);
    EXPECT_LE(timer.RemainingTime(), before);

    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Enabled());
    timer.SetEnabled(true);
    EXPECT_GT(timer.RemainingTime(), before);  // a fresh period
}

TEST(Timer, TicksRunTheHandlerAndErrorsDoNotStopIt) {
    TTimer timer(nullptr);
    timer.SetInterval(1);
    int ticks = 0;
    timer.OnTimer = [&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        if (++ticks == 1) throw EFOpenError("Cannot open file B1.bmp");
    };
    TBoxAnswerer answerer;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }));
    EXPECT_TRUE(timer.Enabled());
    ASSERT_FALSE(answerer.Seen.empty());
    EXPECT_EQ(answerer.Seen[0].Text, "Cannot open file B1.bmp");
}

// The program's way of making its window: the reference is set before
// OnCreate runs, and stays null when construction fails.
struct TProbeForm;
TProbeForm* ProbeRef = nullptr;
struct TProbeForm : TForm {
    bool CreatedThroughReference = false;
    explicit TProbeForm(bool fail) {
        OnCreate = [this](TObject*) { CreatedThroughReference = ProbeRef == this; };
        if (fail) throw Exception("cannot build");
    }
};

TEST(CreateForm, SetsTheReferenceBeforeOnCreateAndClearsItWhenConstructionFails) {
    Application->CreateForm(ProbeRef, false);
    ASSERT_NE(ProbeRef, nullptr);
    EXPECT_TRUE(ProbeRef->CreatedThroughReference);
    ProbeRef->hide();

    EXPECT_THROW(Application->CreateForm(ProbeRef, true), Exception);
    EXPECT_EQ(ProbeRef, nullptr);
}

}  // namespace
}  // namespace grimstol
