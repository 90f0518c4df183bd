// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/dialogs.h"

#include "platform/application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QScreen>

namespace grimstol {

namespace {

// The window the last box handed the activation back to. The window system
// takes that request later, so a box opened straight after another finds no
// active window yet; it belongs to the same window.
QPointer<QWidget> HandedBackTo;

QMargins FrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

}  // namespace

void TMessageBox::showEvent(QShowEvent* event) {
    // The box takes its final size here, so it is placed after.
    QMessageBox::showEvent(event);
    for (QAbstractButton* button : buttons()) button->setIcon(QIcon());
    Centre();
}

bool TMessageBox::event(QEvent* event) {
    const bool result = QMessageBox::event(event);
    // A window manager puts its frame around the box only once it is on the
    // screen, and Qt learns of it by the next move or paint; placed again
    // then, and not when the user drags it.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Paint) && isVisible() &&
        FrameMargins(*this) != centredWithFrame_)
        Centre();
    return result;
}

void TMessageBox::Centre() {
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown) return;
    centredWithFrame_ = FrameMargins(*this);
    QRect placed(QPoint(), frameGeometry().size());
    placed.moveCenter(shown->availableGeometry().center());
    move(placed.topLeft());
}

void RunModal(QMessageBox& box) {
    QPointer<QWidget> owner = QApplication::activeWindow();
    if (!owner) owner = HandedBackTo;
    box.exec();
    if (owner && owner->isVisible()) {
        owner->activateWindow();
        HandedBackTo = owner;
    }
}

void ShowMessage(const QString& text) {
    const QString title = Application ? Application->Title() : QString();
    TMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    RunModal(box);
}

TMessageBoxAnswer MessageBox(const QString& text, const QString& caption) {
    TMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    RunModal(box);
    return box.clickedButton() == box.button(QMessageBox::Ok) ? IdOk : IdCancel;
}

}  // namespace grimstol
