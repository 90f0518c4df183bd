// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// A hand that answers the modal boxes a test makes the program open.

#include <QMessageBox>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <vector>

namespace grimstol {

enum TAnswer { anOk, anCancel, anEscape, anClose };

// Boxes are expected while one of these lives. A box that opens while none does is one no test
// asked for: the test's main fails the test there and then, naming the box, instead of letting
// the box wait for an answer until the test's time runs out.
class TBoxesExpected {
public:
    TBoxesExpected();
    ~TBoxesExpected();
    TBoxesExpected(const TBoxesExpected&) = delete;
    TBoxesExpected& operator=(const TBoxesExpected&) = delete;
    static bool Any();
};

struct TSeenBox {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon;
    QStringList Buttons;
    QPoint CentreOffset;   // from the centre of the screen
    const QWidget* Owner;  // the window the box belongs to, or null
    bool Modal;
    Qt::WindowFlags Flags;
    int FrameWidth;  // the box's outer width, frame included
};

// Answers the modal boxes that open while it lives, one answer each from the list, and records
// what each box showed. A box beyond the last answer is more than the test expects: the test
// fails there and the program ends, instead of answering boxes that may never stop coming.
class TBoxAnswerer {
public:
    explicit TBoxAnswerer(std::deque<TAnswer> answers = {anOk});
    std::vector<TSeenBox> Seen;
    QStringList Texts() const;

    // Runs inside the first box, before it is answered, from the box's own event loop: a box
    // that opens there is answered too.
    std::function<void()> WhileOpen;

private:
    void Poll();
    void Answer(QMessageBox* box);
    TBoxesExpected expected_;
    std::deque<TAnswer> answers_;
    QPointer<QMessageBox> first_;
    bool firstBusy_ = false;
    QTimer timer_;
};

}  // namespace grimstol
