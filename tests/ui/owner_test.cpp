// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// The boxes belong to the window they are opened from, and the window
// waits for them.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <vector>

#include "harness.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/menus.h"

namespace grimstol {
namespace {

struct TOwnedBoxes : ::testing::Test, TWindowFixture {
    TTileFolder Tiles;
    TOwnedBoxes() { StopTimers(); }
};

// Qt's own frame (Wayland without the compositor's frame) centres the caption,
// in a 14-pixel face, and cuts it 77 pixels before the frame's right edge, where
// its buttons begin.
int QtFrameWidthFor(const QString& caption) {
    QFont face;
    face.setPixelSize(14);
    face.setBold(true);
    return QFontMetrics(face).horizontalAdvance(caption) + 2 * 77;
}

TEST_F(TOwnedBoxes, EveryBoxIsAModalChildOfTheWindowCentredOnTheScreenAndWideEnoughForItsCaption) {
    struct TCase {
        const char* Name;
        TAnswer Answer;
        std::function<void()> Open;
    };
    const TCase cases[] = {
        {"question", anCancel,
         [&] {
             Form->N3->Click();
             StopTimers();
             Form->N3->Click();
         }},
        {"information", anOk, [] { ShowMessage("Вы проиграли"); }},
        {"error", anOk,
         [] {
             QObject handler;
             Dispatch(&handler, [] { throw EFOpenError("Cannot open file B2.bmp"); });
         }},
        {"entry", anOk,
         [&] {
             Form->N7->Click();
             Form->Edit1->SetText("abc");
             QTest::mouseDClick(Form->Edit1, Qt::LeftButton);
         }},
    };
    for (const TCase& box : cases) {
        SCOPED_TRACE(box.Name);
        TBoxAnswerer answerer({box.Answer});
        box.Open();
        ASSERT_EQ(answerer.Seen.size(), 1u);
        const TSeenBox& seen = answerer.Seen[0];
        EXPECT_EQ(seen.Owner, Form.get());
        EXPECT_TRUE(seen.Modal);
        EXPECT_FALSE(seen.Flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(seen.Flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(seen.Flags & Qt::WindowCloseButtonHint);
        // No title bar here: as wide as one of the style's height needs.
        EXPECT_GE(seen.FrameWidth, TMessageBox::CaptionWidth(seen.Title, 0)) << seen.Title.toStdString();
        // On the screen's centre, not on the window's (which lies elsewhere).
        EXPECT_LE(seen.CentreOffset.manhattanLength(), 2);
        ASSERT_NE(Form->frameGeometry().center(), Form->screen()->availableGeometry().center());
    }
}

// Under a frame's title bar of a known height, the box's caption has room for the icon and the
// buttons: under Qt's own frame (30 pixels high) all of it shows, a taller title bar gives more,
// and a frame's thin top edge counts as a title bar of the style's height.
TEST(CaptionWidth, CoversQtsOwnFrameAndGrowsWithTheTitleBar) {
    for (const char* caption : {"Вы в тупике?", "grimstol", "Победа!!!", "Ошибка"}) {
        SCOPED_TRACE(caption);
        const QString title = QString::fromUtf8(caption);
        EXPECT_GE(TMessageBox::CaptionWidth(title, 30), QtFrameWidthFor(title));
        EXPECT_EQ(TMessageBox::CaptionWidth(title, 2), TMessageBox::CaptionWidth(title, 0));
        EXPECT_LT(TMessageBox::CaptionWidth(title, 0), TMessageBox::CaptionWidth(title, 30));
        EXPECT_LT(TMessageBox::CaptionWidth(title, 30), TMessageBox::CaptionWidth(title, 41));
    }
}

// A box opened while another is open belongs to that box, so it stays above it.
TEST_F(TOwnedBoxes, ABoxOverABoxBelongsToIt) {
    TBoxAnswerer answerer({anOk, anOk});
    const QWidget* first = nullptr;
    answerer.WhileOpen = [&] {
        first = QApplication::activeModalWidget();
        ShowMessage("Вы победили!!");
    };
    ShowMessage("Вы проиграли");
    ASSERT_EQ(answerer.Seen.size(), 2u);
    EXPECT_EQ(answerer.Seen[0].Owner, Form.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(answerer.Seen[1].Owner, first);
}

// The window a box blocks, activated (clicked, or given the keyboard), hands the
// activation to the box, which comes back first if it was minimised.
TEST_F(TOwnedBoxes, ActivatingTheBlockedWindowActivatesTheBoxShownAgain) {
    for (const bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "minimised" : "shown");
        TBoxAnswerer answerer;
        const QWidget* box = nullptr;
        const QWidget* active = nullptr;
        bool minimisedAfter = true;
        answerer.WhileOpen = [&] {
            QWidget* open = QApplication::activeModalWidget();
            box = open;
            if (minimised) {
                open->showMinimized();
                QTest::qWait(20);
            }
            Form->activateWindow();
            QTest::qWait(50);
            active = QApplication::activeWindow();
            minimisedAfter = open->isMinimized();
        };
        ShowMessage("Вы проиграли");
        ASSERT_EQ(answerer.Seen.size(), 1u);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(active, box);
        EXPECT_FALSE(minimisedAfter);
    }
}

// A frame that offers maximise anyway (Qt's own, on Wayland), or a compositor that makes the box
// full screen, cannot make it fill the screen: it comes back to its size, and stays fixed at it.
TEST_F(TOwnedBoxes, ABoxMaximisedOrFullScreenAnywayComesBackToItsSize) {
    for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        SCOPED_TRACE(state == Qt::WindowMaximized ? "maximised" : "full screen");
        TBoxAnswerer answerer;
        bool back = false;
        QSize before, after, smallest, largest;
        answerer.WhileOpen = [&] {
            QWidget* box = QApplication::activeModalWidget();
            before = box->size();
            box->windowHandle()->setWindowState(state);
            back = QTest::qWaitFor([&] {
                return box->windowState() == Qt::WindowNoState &&
                       box->windowHandle()->windowState() == Qt::WindowNoState && box->size() == before &&
                       box->maximumSize() == before;
            });
            after = box->size();
            smallest = box->minimumSize();
            largest = box->maximumSize();
        };
        ShowMessage("Вы проиграли");
        ASSERT_EQ(answerer.Seen.size(), 1u);
        EXPECT_TRUE(back);
        EXPECT_EQ(after, before);
        EXPECT_EQ(smallest, before);
        EXPECT_EQ(largest, before);
    }
}

// A compositor may keep the keyboard on the window a box blocks (it does not hand
// it over on request): the keys that window gets act on the box all the same.
TEST_F(TOwnedBoxes, KeysTheBlockedWindowGetsActOnTheBox) {
    struct TCase {
        const char* Name;
        std::vector<Qt::Key> Keys;
        TMessageBoxAnswer Answer;
    };
    const TCase cases[] = {
        {"Escape", {Qt::Key_Escape}, IdCancel},
        {"Enter", {Qt::Key_Return}, IdOk},
        {"Tab to Cancel, Enter", {Qt::Key_Tab, Qt::Key_Return}, IdCancel},
        {"Right to Cancel, keypad Enter", {Qt::Key_Right, Qt::Key_Enter}, IdCancel},
        {"Tab there and back, Enter", {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return}, IdOk},
    };
    // The keys answer the boxes here.
    const TBoxesExpected expected;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        bool keyboardThere = false;
        bool stillOpen = false;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == box->windowHandle(); }));
            // The player clicks the window, and the box cannot have the keyboard back.
            box->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus);
            Form->activateWindow();
            keyboardThere = QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == Form->windowHandle(); });
            for (const Qt::Key key : c.Keys) QTest::keyClick(Form->windowHandle(), key);
            stillOpen = box->isVisible();
            if (stillOpen) box->close();
        });
        const TMessageBoxAnswer answer = MessageBox("Вы действительно уверены?", "Вы в тупике?");
        EXPECT_TRUE(keyboardThere);
        EXPECT_FALSE(stillOpen);
        EXPECT_EQ(answer, c.Answer);
    }
}

// A compositor's close request reaches the window even while a box blocks it.
TEST_F(TOwnedBoxes, CloseRequestWhileABoxIsOpenIsIgnoredAndWorksOnceItIsAnswered) {
    TBoxAnswerer answerer;
    bool stayed = false;
    answerer.WhileOpen = [&] {
        Form->windowHandle()->close();
        QTest::qWait(20);
        stayed = Form->isVisible();
    };
    ShowMessage("Вы проиграли");
    ASSERT_EQ(answerer.Seen.size(), 1u);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(Form->isVisible());
    Form->windowHandle()->close();
    EXPECT_FALSE(Form->isVisible());
}

// Each pop-up's parent is the pop-up it opens from.
TEST_F(TOwnedBoxes, TheSubmenuIsAPopupOfItsMenu) {
    ASSERT_NE(Form->N4->Submenu(), nullptr);
    EXPECT_EQ(Form->N4->Submenu()->parentWidget(), Form->PopupMenu1->Menu());
    EXPECT_EQ(Form->N4->Submenu()->windowType(), Qt::Popup);
    EXPECT_EQ(Form->PopupMenu1->Menu()->parentWidget(), Form.get());
}

}  // namespace
}  // namespace grimstol
