// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// The two modal boxes the game shows. Both run a nested event loop, so
// timers that are on keep ticking while a box is open.

#include <QMargins>
#include <QMessageBox>
#include <QString>

namespace grimstol {

// A message box centred on the screen, frame included, with plain buttons.
class TMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Centre();
    QMargins centredWithFrame_;
};

// Runs the box modally; afterwards the window that was active before is
// active again, with its focus where it was.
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
