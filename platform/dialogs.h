// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// The two modal boxes the game shows. Both run a nested event loop, so
// timers that are on keep ticking while a box is open.

#include <QList>
#include <QMargins>
#include <QMessageBox>
#include <QSize>
#include <QString>

class QKeySequence;
class QShortcut;
class QWindow;

namespace grimstol {

// A message box owned by the window it is opened from: modal, kept above
// that window, centred on the screen (not on the window) with its frame,
// wide enough for its whole caption, with plain buttons and no minimise or
// maximise button; maximised anyway, it comes back to its size. While it is
// open it has the keyboard: the activation of any other window of the program
// comes back to it, shown again if it was minimised, and the keys that reach
// a window it blocks act on it.
class TMessageBox : public QMessageBox {
public:
    TMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons);
    ~TMessageBox() override;
    TMessageBox(const TMessageBox&) = delete;
    TMessageBox& operator=(const TMessageBox&) = delete;

    // The width a box's frame needs to show the whole caption: the caption in the title bar's
    // face, and beside it the room that a title bar of that height (at least the style's own)
    // leaves for its icon and buttons.
    static int CaptionWidth(const QString& caption, int titleBarHeight);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Maximised or full screen: states a fixed-size box takes only as long as it must.
    static constexpr Qt::WindowStates WholeArea = Qt::WindowMaximized | Qt::WindowFullScreen;
    void Place();
    void StateAsked(Qt::WindowStates states);
    void KeepSize();
    void Widen();
    bool FocusElsewhere(const QWindow* focus) const;
    void ListenElsewhere(bool listen);
    void FocusMoved(const QWindow* focus);
    void ActOnKey(const QKeySequence& key);
    QMargins placedWithFrame_;
    QSize placedSize_;
    bool following_ = false;
    bool restoring_ = false;
    QSize keptSize_;
    QMetaObject::Connection stateWatch_;
    QList<QShortcut*> keysElsewhere_;
    QMetaObject::Connection focusWatch_;
};

// The window a box opened now belongs to: the box open now, else the active
// form, else the form the last box handed the activation back to, else the
// main form. Null when there is none of them.
QWidget* BoxOwner();

// Runs the box modally; afterwards the window it was opened from (its
// parent) is active again, with its focus where it was.
void RunModal(QMessageBox& box);

// The text and one OK button, no icon, titled with the application's title,
// centred on the screen. Returns when the box is closed.
void ShowMessage(const QString& text);

// The answers of MessageBox, numbered as the system's own message box numbers them.
enum TMessageBoxAnswer : int { IdOk = 1, IdCancel = 2 };

// The text under the caption with OK and Cancel, no icon. OK answers IdOk;
// Cancel, Escape and the close button answer IdCancel.
TMessageBoxAnswer MessageBox(const QString& text, const QString& caption);

}  // namespace grimstol
