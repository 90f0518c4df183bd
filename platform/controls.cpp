// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/controls.h"

#include "platform/forms.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>

#include <utility>

namespace grimstol {

// Puts the window's controls on top of Qt widgets, adding the state and the handlers the game
// expects. An image holds a picture or a decoder for one, and painting or asking for the picture
// runs the decoder. A labelled field and its label are siblings under one parent, so the field's
// own events carry place and enabled state over to the label. Clicks reach the game through
// Dispatch, if a handler is set.
TImage::TImage(QWidget* parent) : TControl<QWidget>(parent) {}

const QImage& TImage::Picture() const {
    if (decode_) {
        picture_ = decode_();
        decode_ = nullptr;
    }
    return picture_;
}

void TImage::SetPicture(const QImage& picture) {
    picture_ = picture;
    decode_ = nullptr;
    update();
}

void TImage::SetPicture(std::function<QImage()> decode) {
    // Drops any decoder still waiting, so it comes before the new one is stored. The update() in
    // it only schedules a paint, which then finds the new decoder.
    SetPicture(QImage());
    decode_ = std::move(decode);
}

void TImage::paintEvent(QPaintEvent*) {
    if (Picture().isNull()) return;
    QPainter painter(this);
    // Shown() is in the window's client coordinates, the painter in the control's: with the
    // control at (10, 20), a drawing at (15, 25) is cut out at (5, 5).
    if (const auto* form = dynamic_cast<const TForm*>(parentWidget()))
        painter.setClipRegion(QRegion(rect()) - form->Canvas()->Shown().translated(-pos()));
    painter.drawImage(0, 0, picture_);
}

void UseReadableDisabledText(QWidget& control) {
    // 5 : 1 against the light face of a field or of the window.
    const QColor grey(102, 102, 102);
    QPalette colours = control.palette();
    colours.setColor(QPalette::Disabled, QPalette::Text, grey);
    colours.setColor(QPalette::Disabled, QPalette::WindowText, grey);
    control.setPalette(colours);
}

TLabel::TLabel(QWidget* parent) : TControl<QLabel>(parent) { UseReadableDisabledText(*this); }

void TLabel::SetCaption(const QString& caption) {
    setText(caption);
    adjustSize();
}

TEdit::TEdit(QWidget* parent) : TControl<QLineEdit>(parent) { UseReadableDisabledText(*this); }

void TEdit::SetText(const QString& text) {
    setText(text);
    // Qt leaves the caret, and with it the view, at the end.
    setCursorPosition(0);
}

void TEdit::SetVisible(bool visible) {
    // Before hiding, as Qt passes the focus of a hidden widget on to the next one.
    if (!visible && hasFocus()) window()->setFocus(Qt::OtherFocusReason);
    setVisible(visible);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    // QLineEdit ignores keys it has no use for, and an ignored key goes on to the parent.
    event->accept();
}

void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    if (OnDblClick) Dispatch(this, [this] { OnDblClick(this); });
}

TLabeledEdit::TLabeledEdit(QWidget* parent) : TEdit(parent), label_(new TLabel(parent)) {
    label_->setBuddy(this);
    label_->installEventFilter(this);
    PlaceLabel();
}

bool TLabeledEdit::eventFilter(QObject* watched, QEvent* event) {
    // A new caption resizes the label, which keeps its gap to the field.
    if (watched == label_ && event->type() == QEvent::Resize) PlaceLabel();
    return TEdit::eventFilter(watched, event);
}

void TLabeledEdit::SetVisible(bool visible) {
    TEdit::SetVisible(visible);
    label_->SetVisible(visible);
}

void TLabeledEdit::changeEvent(QEvent* event) {
    // A sibling doesn't inherit the field's enabled state.
    if (event->type() == QEvent::EnabledChange) label_->setEnabled(isEnabled());
    TEdit::changeEvent(event);
}

void TLabeledEdit::moveEvent(QMoveEvent* event) {
    TEdit::moveEvent(event);
    PlaceLabel();
}

void TLabeledEdit::resizeEvent(QResizeEvent* event) {
    TEdit::resizeEvent(event);
    PlaceLabel();
}

// A field at y 50 with a label 17 high puts the label at 50 - 17 - 3 = 30.
void TLabeledEdit::PlaceLabel() { label_->move(x(), y() - label_->height() - LabelSpacing); }

TSpeedButton::TSpeedButton(QWidget* parent) : TControl<QToolButton>(parent) {
    setFocusPolicy(Qt::NoFocus);
    // OnClick is looked up at each click, so it may be set or changed later.
    QObject::connect(this, &QToolButton::clicked, this, [this] { Click(); });
}

void TSpeedButton::Click() {
    if (OnClick) Dispatch(this, [this] { OnClick(this); });
}

}  // namespace grimstol
