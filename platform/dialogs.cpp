// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/dialogs.h"

#include "platform/application.h"

#include <QMessageBox>

#include <QApplication>
#include <QPointer>

namespace grimstol {

namespace {

// The window the last box handed the activation back to. The window system
// takes that request later, so a box opened straight after another finds no
// active window yet; it belongs to the same window.
QPointer<QWidget> HandedBackTo;

}  // namespace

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
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    RunModal(box);
}

int MessageBox(const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    RunModal(box);
    return box.clickedButton() == box.button(QMessageBox::Ok) ? IdOk : IdCancel;
}

}  // namespace grimstol
