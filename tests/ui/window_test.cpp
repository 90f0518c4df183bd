// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// The window right after start: its rectangle, controls, timers and menu.

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>

#include "harness.h"
#include "platform/application.h"

namespace grimstol {
namespace {

// Checks the state a freshly built window starts in, then what its menu, timers and placement
// calls do to that state. The fixture supplies the window as Form and the game as State, and
// googletest builds it anew for each test, so nothing a test changes carries over to the next.
// Some tests only read geometry, texts and flags; others trigger a menu action or fire a timer's
// handler directly and look at Form and State straight afterwards. Tests that tick or switch
// timers by hand call StopTimers first, so that the real clock cannot add ticks of its own.
struct TWindowAtStart : ::testing::Test, TWindowFixture {};

TEST_F(TWindowAtStart, SitsAtItsPlaceWithItsTitle) {
    // frameGeometry counts the platform's window frame in, so both position and size here are
    // those of the outer rectangle, not of the client area.
    EXPECT_EQ(Form->frameGeometry(), QRect(25, 50, 996, 635));
    EXPECT_EQ(Form->windowTitle(), "Form1");
}

// Maximised and restored again and again by the window manager (the platform here), the window
// keeps the rectangle it had: nothing of its own fights the platform's sizes.
TEST_F(TWindowAtStart, KeepsItsRectangleThroughMaximiseAndRestore) {
    const QRect screen = Form->screen()->availableGeometry();
    for (int cycle = 1; cycle <= 4; ++cycle) {
        SCOPED_TRACE(cycle);
        Form->showMaximized();
        // The platform may deliver the new size as events; they have to be processed before the
        // rectangle is read, here and after the restore.
        QCoreApplication::processEvents();
        EXPECT_EQ(Form->frameGeometry(), screen);
        Form->showNormal();
        QCoreApplication::processEvents();
        EXPECT_EQ(Form->frameGeometry(), QRect(25, 50, 996, 635));
    }
    // Set again, the rectangle is applied again.
    Form->SetWidth(900);
    Form->SetLeft(40);
    // Only the left edge and the width were set; the top of 50 and the height of 635 must survive
    // from the restored rectangle.
    EXPECT_EQ(Form->frameGeometry(), QRect(40, 50, 900, 635));
}

TEST_F(TWindowAtStart, ShowsTheWelcomePictureOverTheBoard) {
    EXPECT_TRUE(Form->Image3->isVisible());
    EXPECT_EQ(Form->Image3->geometry(), QRect(80, 0, 900, 600));
    ASSERT_EQ(Form->Image3->Picture().size(), QSize(900, 600));
    // QImage equality also compares the pixel format, so the picture is converted before it is
    // held against the grabbed board.
    EXPECT_EQ(GrabBoard(), Form->Image3->Picture().convertToFormat(QImage::Format_RGB32));
}

// One row of the table below. Text is compared for line edits only, so it may be null for the
// pictures; the button's caption is checked separately after the loop.
struct TControlAtStart {
    const char* Name;
    QRect Place;
    const char* Text;
    bool Visible;
    bool Enabled;
};

TEST_F(TWindowAtStart, ControlsHaveTheirPlacesTextsAndStates) {
    const TControlAtStart controls[] = {
        {"Image1", {112, 56, 30, 30}, nullptr, false, true}, {"Image2", {144, 56, 89, 89}, nullptr, false, true},
        {"SpeedButton1", {0, 368, 25, 25}, "", false, true}, {"Edit1", {0, 32, 65, 21}, "", false, true},
        {"Edit2", {0, 88, 65, 21}, "", true, false},         {"Edit3", {0, 144, 65, 21}, "", true, false},
        {"Edit4", {0, 184, 65, 21}, "", true, false},        {"Edit5", {0, 224, 65, 21}, "", true, false},
        {"LabeledEdit1", {0, 264, 65, 21}, "", true, false}, {"Edit6", {0, 336, 41, 21}, "0", false, true},
    };
    for (const TControlAtStart& expected : controls) {
        SCOPED_TRACE(expected.Name);
        auto* control = Form->findChild<QWidget*>(QLatin1String(expected.Name));
        // A fatal check: it leaves the test on a missing control, before the lines below
        // dereference the pointer.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), expected.Place);
        // isVisible is true only when the window itself is shown too, so the visible rows also
        // depend on the form being on screen.
        EXPECT_EQ(control->isVisible(), expected.Visible);
        EXPECT_EQ(control->isEnabled(), expected.Enabled);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            EXPECT_EQ(edit->text(), QString::fromUtf8(expected.Text));
        }
    }
    EXPECT_TRUE(Form->Image1->Picture().isNull());
    // The picture is 90 by 90, three cells of 30 each way, while its control measures 89 by 89.
    EXPECT_EQ(Form->Image2->Picture().size(), QSize(90, 90));
    EXPECT_TRUE(Form->SpeedButton1->text().isEmpty());
    EXPECT_TRUE(Form->SpeedButton1->icon().isNull());
}

TEST_F(TWindowAtStart, CaptionsStandLeftOfTheBoard) {
    struct TCaption {
        TLabel* Label;
        QPoint At;
        const char* Text;
        bool Visible;
        int Width;  // the label's width in the original window's font
    };
    const TCaption captions[] = {
        {Form->Label1, {0, 16}, "Вводите сюды", false, 73},
        {Form->Label2, {8, 56}, "Осталось", true, 49},
        {Form->Label3, {8, 72}, "Пробега", true, 43},
        {Form->Label4, {8, 112}, "Осталось", true, 49},
        {Form->Label5, {8, 128}, "времени", true, 44},
        {Form->Label6, {16, 168}, "Счёт", true, 23},
        {Form->Label7, {8, 208}, "Сложность", true, 56},
        {Form->LabeledEdit1->EditLabel(), {0, 248}, "инфотроны", true, 57},
    };
    for (const TCaption& caption : captions) {
        SCOPED_TRACE(caption.Text);
        EXPECT_EQ(caption.Label->pos(), caption.At);
        EXPECT_EQ(caption.Label->text(), QString::fromUtf8(caption.Text));
        EXPECT_EQ(caption.Label->isVisible(), caption.Visible);
        // QRect::right() is the last column inside the rectangle, so a label ending at BoardLeft -
        // 1 touches the board without covering it.
        EXPECT_LE(caption.Label->geometry().right(), BoardLeft - 1);
        // The whole caption fits its label, so none of it is cut off.
        EXPECT_GE(caption.Label->width(), caption.Label->fontMetrics().horizontalAdvance(caption.Label->text()));
        // No wider than the original's, so that each stays within the fields' width (65) below it.
        EXPECT_LE(caption.Label->width(), caption.Width);
        // One face and spacing for every caption.
        EXPECT_EQ(caption.Label->font(), captions[0].Label->font());
    }
    TLabel* bound = Form->LabeledEdit1->EditLabel();
    EXPECT_EQ(bound->text(), "инфотроны");
    EXPECT_EQ(bound->x(), 0);
    // bottom() is the last row inside the label, hence the + 1. With the label's top at 248 and
    // the field's at 264, its height and the spacing must add up to 16.
    EXPECT_EQ(bound->geometry().bottom() + 1 + TLabeledEdit::LabelSpacing, 264);
    EXPECT_LE(bound->geometry().right(), BoardLeft - 1);
    EXPECT_TRUE(bound->isVisible());
    EXPECT_FALSE(bound->isEnabled());  // it follows its field
}

TEST_F(TWindowAtStart, EntryFieldsFollowTheirTabOrder) {
    const std::vector<QWidget*> order = {Form->Edit1, Form->Edit2,        Form->Edit3, Form->Edit4,
                                         Form->Edit5, Form->LabeledEdit1, Form->Edit6};
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        // The focus chain runs through every kind of widget, so the walk skips ahead to the next
        // line edit. The last field is not checked for a successor, since the chain is a ring and
        // leads back round.
        QWidget* next = order[i]->nextInFocusChain();
        while (next && !qobject_cast<QLineEdit*>(next)) next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i + 1]) << order[i]->objectName().toStdString();
    }
    // Nothing can take the focus: every key goes to the window.
    EXPECT_EQ(QApplication::focusWidget(), Form.get());
}

TEST_F(TWindowAtStart, OnlyTheFrameTimerIsOff) {
    EXPECT_FALSE(Form->Timer1->Enabled());
    EXPECT_TRUE(Form->Timer2->Enabled());
    EXPECT_TRUE(Form->Timer3->Enabled());
    EXPECT_TRUE(Form->Timer4->Enabled());
    // The interval is set whether or not the timer runs, so the stopped frame timer is checked
    // like the others.
    EXPECT_EQ(Form->Timer1->Interval(), 50);
    EXPECT_EQ(Form->Timer2->Interval(), 500);
    EXPECT_EQ(Form->Timer3->Interval(), 1000);
    EXPECT_EQ(Form->Timer4->Interval(), 1000);
}

TEST_F(TWindowAtStart, TimersRunTheirRules) {
    StopTimers();
    State.TimeLeft = 30;
    // DoTimer runs the handler at once, without waiting for the interval: one call is one tick,
    // and 30 seconds become 29.
    Form->Timer3->DoTimer();
    EXPECT_EQ(State.TimeLeft, 29);
    Form->Timer4->DoTimer();
    EXPECT_EQ(State.SpreadOffset, 1);
    State.Board.At(0, 3) = ctBoulder;
    Form->Timer2->DoTimer();
    EXPECT_NE(State.Board.At(0, 3), ctBoulder);  // nothing holds it up
}

// The flow names its timers by what they drive; each is the window's timer of that rhythm.
TEST_F(TWindowAtStart, TheFlowsTimersAreTheWindowsByRole) {
    StopTimers();
    const struct {
        TFlowTimer Role;
        TTimer* Timer;
        int Interval;
    } roles[] = {{TFlowTimer::Frames, Form->Timer1, 50},
                 {TFlowTimer::Gravity, Form->Timer2, 500},
                 {TFlowTimer::Clock, Form->Timer3, 1000}};
    for (const auto& role : roles) {
        SCOPED_TRACE(role.Interval);
        Form->SetTimerEnabled(role.Role, true);
        // Each role is held against all three timers, so switching one on must leave the other two
        // off.
        for (const auto& other : roles) EXPECT_EQ(other.Timer->Enabled(), other.Timer == role.Timer);
        EXPECT_EQ(role.Timer->Interval(), role.Interval);
        // Switched off again before the next role; otherwise the next pass would find two timers
        // running.
        Form->SetTimerEnabled(role.Role, false);
        EXPECT_FALSE(role.Timer->Enabled());
    }
    EXPECT_FALSE(Form->Timer4->Enabled()) << "the drift is never the flow's";
}

// The flow names the crushed player's cell; the picture's corner lies one cell up and left of it,
// so that it covers the cell and its neighbours, past the board's edge where the cell lies on it.
TEST_F(TWindowAtStart, TheExplosionLiesOverTheCellAndItsNeighbours) {
    // Cells are 30 pixels and the board starts at x = 80, so the corner is (80 + 30 * (Col - 1),
    // 30 * (Row - 1)). Row 5, column 10 gives (350, 120); row 0, column 0 gives (50, -30), above
    // and left of the board. Row comes first in the cell, but x comes first in the corner.
    const struct {
        int Row, Col;
        QPoint Corner;
    } cases[] = {{0, 0, {50, -30}}, {19, 29, {920, 540}}, {14, 27, {860, 390}}, {5, 10, {350, 120}}};
    for (const auto& c : cases) {
        Form->PlaceExplosion(c.Row, c.Col);
        EXPECT_EQ(Form->Image2->geometry(), QRect(c.Corner, QSize(89, 89))) << c.Row << "," << c.Col;
    }
}

// The menu as the user sees it: item names, captions, and the submenu of "сложность".
TEST_F(TWindowAtStart, MenuHoldsItsEightItemsInOrder) {
    EXPECT_EQ(Form->PopupMenu, Form->PopupMenu1);
    // A generic lambda, because it is called both with the popup menu and with a menu item that
    // holds a submenu; both offer Count and Item.
    auto describe = [](auto* menu) {
        QStringList items;
        for (int i = 0; i < menu->Count(); ++i) items << menu->Item(i)->objectName() + ' ' + menu->Item(i)->Caption();
        return items;
    };
    EXPECT_EQ(describe(Form->PopupMenu1), QStringList({"N1 Выход", "N2 -", "N3 Новая игра", "N4 сложность"}));
    EXPECT_EQ(describe(Form->N4), QStringList({"N7 Ввести", "N9 Заморозить время", "N12 пустить время", "N5 жулить"}));

    const QList<QAction*> shown = Form->PopupMenu1->Menu()->actions();
    // Fatal on a wrong count, since the lines below index up to shown[3].
    ASSERT_EQ(shown.size(), 4);
    // The item captioned "-" must reach Qt as a separator, not as an entry with that text.
    EXPECT_TRUE(shown[1]->isSeparator());
    EXPECT_EQ(shown[3]->menu(), Form->N4->Submenu());
    QStringList submenu;
    for (QAction* action : Form->N4->Submenu()->actions()) submenu << action->text();
    EXPECT_EQ(submenu, QStringList({"Ввести", "Заморозить время", "пустить время", "жулить"}));
    for (TMenuItem* item : {Form->N1, Form->N3, Form->N4, Form->N7, Form->N9, Form->N12, Form->N5}) {
        EXPECT_TRUE(item->Action()->isEnabled());
        EXPECT_TRUE(item->Action()->isVisible());
        // Qt matches shortcuts before a key press reaches the focused widget, so a shortcut here
        // would take its key away from the window.
        EXPECT_TRUE(item->Action()->shortcut().isEmpty());
    }
}

TEST_F(TWindowAtStart, RightClickOpensTheMenu) {
    const QPoint at(500, 300);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, Form->mapToGlobal(at));
    // sendEvent returns only when the event has been handled, so the checks below rely on the menu
    // opening without blocking until it is closed.
    QApplication::sendEvent(Form.get(), &click);
    QMenu* menu = Form->PopupMenu1->Menu();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), Form->mapToGlobal(at));
    menu->close();
}

TEST_F(TWindowAtStart, EnterAndCheatShowTheirGroups) {
    Form->N7->Action()->trigger();
    EXPECT_TRUE(Form->Edit1->isVisible());
    EXPECT_TRUE(Form->Label1->isVisible());
    // The entry item shows only its own group; the cheat group stays hidden until its own item is
    // triggered below.
    EXPECT_FALSE(Form->Edit6->isVisible());
    // Shown is not focused.
    EXPECT_EQ(QApplication::focusWidget(), Form.get());

    Form->N5->Action()->trigger();
    EXPECT_TRUE(Form->Edit6->isVisible());
    EXPECT_TRUE(Form->SpeedButton1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Form.get());
}

TEST_F(TWindowAtStart, FreezeItemsDoNothing) {
    // A copy of the whole game state, so a change in any compared field shows. The clock timer is
    // still running, but the test processes no events between the copy and the comparison, so no
    // tick comes in between.
    const TGameState before = State;
    for (TMenuItem* item : {Form->N9, Form->N12}) {
        item->Action()->trigger();
        EXPECT_EQ(State, before);
        EXPECT_TRUE(Form->Timer3->Enabled());
        EXPECT_FALSE(Form->Timer1->Enabled());
        EXPECT_FALSE(Form->Edit1->isVisible());
        EXPECT_FALSE(Form->Edit6->isVisible());
    }
}

TEST_F(TWindowAtStart, NewGameStartsTheFirstLevelWithoutAsking) {
    // Created before the action is triggered, so that a box opened by it would be recorded in
    // Seen.
    TBoxAnswerer answerer;
    Form->N3->Action()->trigger();
    EXPECT_TRUE(answerer.Seen.empty());
    EXPECT_EQ(State.LevelOver, 0);
    // Read straight after the action, before the event loop can deliver a clock tick that would
    // lower it.
    EXPECT_EQ(State.TimeLeft, 20);
    EXPECT_FALSE(Form->Image3->isVisible());
    // The frame timer, off at the start, is switched on by the new game.
    EXPECT_TRUE(Form->Timer1->Enabled());
}

TEST_F(TWindowAtStart, ExitAsksTheApplicationToEnd) {
    TBoxAnswerer answerer;
    Form->N1->Action()->trigger();
    // The action only marks the application as terminated; the process goes on, which is why the
    // result can be checked here.
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(answerer.Seen.empty());
}

}  // namespace
}  // namespace grimstol
