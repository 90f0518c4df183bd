// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "tests/support/box_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace grimstol {

namespace {
// Polls for open message boxes from a timer and answers them from a script, while a shared count
// tells whether boxes are expected at all. Each tick takes the active modal box, records it once,
// then gives it the next answer. The marks for seen and answered are properties on the box itself,
// so they hold across ticks. The timer needs a running event loop, which a modal box's own exec
// provides.
int ExpectedScopes = 0;
}  // namespace

// A count, not a flag, so scopes may nest: with two alive, the end of one leaves 1 and Any() stays
// true.
TBoxesExpected::TBoxesExpected() { ++ExpectedScopes; }
TBoxesExpected::~TBoxesExpected() { --ExpectedScopes; }
bool TBoxesExpected::Any() { return ExpectedScopes > 0; }

TBoxAnswerer::TBoxAnswerer(std::deque<TAnswer> answers) : answers_(std::move(answers)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
}

QStringList TBoxAnswerer::Texts() const {
    QStringList texts;
    for (const TSeenBox& box : Seen) texts << box.Text;
    return texts;
}

void TBoxAnswerer::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    if (!box->property("seen").toBool()) {
        box->setProperty("seen", true);
        TSeenBox seen{box->windowTitle(),
                      box->text(),
                      box->icon(),
                      {},
                      {},
                      box->parentWidget() ? box->parentWidget()->window() : nullptr,
                      box->isModal(),
                      box->windowFlags(),
                      box->frameGeometry().width()};
        // Mnemonic marks go, so "&OK" is recorded as "OK"; sorting then makes the list independent
        // of the platform's button order.
        for (QAbstractButton* button : box->buttons()) seen.Buttons << button->text().remove(u'&');
        seen.Buttons.sort();
        seen.CentreOffset = box->frameGeometry().center() - box->screen()->availableGeometry().center();
        Seen.push_back(seen);
        if (answers_.empty()) {
            ADD_FAILURE() << "box " << Seen.size() << " \"" << seen.Text.toStdString() << "\" is one more than the "
                          << Seen.size() - 1 << " the test expects";
            // _Exit neither flushes streams nor runs destructors, so the failure text must be
            // flushed first.
            std::fflush(nullptr);
            std::_Exit(EXIT_FAILURE);
        }
        if (Seen.size() == 1 && WhileOpen) {
            // Queued: this timer does not fire again until Poll returns.
            first_ = box;
            // Set before the call is queued, so ticks that come before or during WhileOpen leave
            // the first box open.
            firstBusy_ = true;
            QMetaObject::invokeMethod(
                qApp,
                [this] {
                    WhileOpen();
                    firstBusy_ = false;
                },
                Qt::QueuedConnection);
        }
    }
    if (box == first_ && firstBusy_) return;
    if (box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    Answer(box);
}

void TBoxAnswerer::Answer(QMessageBox* box) {
    // Answers go in the order boxes are answered, not opened: with {anCancel, anOk}, a box opened
    // by WhileOpen takes anCancel and the first box anOk.
    const TAnswer answer = answers_.front();
    answers_.pop_front();
    switch (answer) {
    case anOk: box->button(QMessageBox::Ok)->click(); break;
    case anCancel: box->button(QMessageBox::Cancel)->click(); break;
    case anEscape: QTest::keyClick(box, Qt::Key_Escape); break;
    case anClose: box->close(); break;
    }
}

}  // namespace grimstol
