// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/controls.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

namespace grimstol {

TImage::TImage(QWidget* parent) : TControl<QWidget>(parent) {}

void TImage::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

TLabel::TLabel(QWidget* parent) : TControl<QLabel>(parent) {}

void TLabel::SetCaption(const QString& caption) {
    setText(caption);
    adjustSize();
}

TEdit::TEdit(QWidget* parent) : TControl<QLineEdit>(parent) {}

void TEdit::SetVisible(bool visible) {
    if (!visible && hasFocus()) window()->setFocus(Qt::OtherFocusReason);
    setVisible(visible);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    event->accept();
}

void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    if (OnDblClick) Dispatch([this] { OnDblClick(this); });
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

void TLabeledEdit::PlaceLabel() { label_->move(x(), y() - label_->height() - LabelSpacing); }

TSpeedButton::TSpeedButton(QWidget* parent) : TControl<QToolButton>(parent) {
    setFocusPolicy(Qt::NoFocus);
    QObject::connect(this, &QToolButton::clicked, this, [this] { Click(); });
}

void TSpeedButton::Click() {
    if (OnClick) Dispatch([this] { OnClick(this); });
}

}  // namespace grimstol
