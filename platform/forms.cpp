// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/forms.h"

#include "platform/menus.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>

namespace grimstol {

namespace {

// A wheel turned by one notch.
constexpr int WheelDelta = 120;

}  // namespace

TCanvas::TCanvas(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TCanvas::SetArea(const QRect& clientRect) {
    setGeometry(clientRect);
    surface_ = QImage(clientRect.size(), QImage::Format_ARGB32_Premultiplied);
    surface_.fill(Qt::transparent);
    update();
}

void TCanvas::Draw(int x, int y, const QImage& picture) {
    if (picture.isNull()) return;
    const QRect area = geometry();
    const QRect target = QRect(QPoint(x, y), picture.size()) & area;
    if (target.isEmpty()) return;

    // Opaque 32-bit rows copy straight onto the surface.
    QImage converted;
    const QImage* source = &picture;
    if (picture.format() != QImage::Format_RGB32) {
        converted = picture.convertToFormat(QImage::Format_RGB32);
        source = &converted;
    }

    const int sourceX = target.x() - x;
    const int sourceY = target.y() - y;
    const int destX = target.x() - area.x();
    const int destY = target.y() - area.y();
    const auto rowBytes = static_cast<std::size_t>(target.width()) * 4;
    const qsizetype destStride = surface_.bytesPerLine();
    const qsizetype sourceStride = source->bytesPerLine();
    uchar* dest = surface_.bits() + destY * destStride + destX * 4;
    const uchar* from = source->constBits() + sourceY * sourceStride + sourceX * 4;
    for (int row = 0; row < target.height(); ++row, dest += destStride, from += sourceStride)
        std::memcpy(dest, from, rowBytes);
    Changed(target.translated(-area.topLeft()));
}

void TCanvas::Forget(const QRect& clientRect) {
    const QRect area = geometry();
    const QRect lost = clientRect & area;
    if (lost.isEmpty()) return;
    const QRect local = lost.translated(-area.topLeft());
    uchar* dest = surface_.bits();
    const qsizetype stride = surface_.bytesPerLine();
    for (int row = local.top(); row <= local.bottom(); ++row)
        std::memset(dest + row * stride + local.x() * 4, 0, static_cast<std::size_t>(local.width()) * 4);
    Changed(local);
}

void TCanvas::EndBatch() {
    if (--batch_ == 0) Flush();
}

void TCanvas::Changed(const QRect& areaRect) {
    pending_ |= areaRect;
    if (batch_ == 0) Flush();
}

void TCanvas::Flush() {
    if (pending_.isEmpty()) return;
    update(pending_);
    pending_ = QRect();
}

void TCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect r = event->rect();
    painter.drawImage(r.topLeft(), surface_, r);
}

std::uint16_t VirtualKeyOf(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<std::uint16_t>(qtKey);  // the same codes in both
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<std::uint16_t>(0x70 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_CapsLock: return 0x14;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    default: return 0;
    }
}

TForm::TForm() : QWidget(nullptr), canvas_(new TCanvas(this)) {
    // clBtnFace
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(colours);
    setAutoFillBackground(true);
}

void TForm::SetBounds(const QRect& outer) {
    bounds_ = outer;
    boundsSet_ = true;
    ApplyBounds();
}

void TForm::ApplyBounds() {
    // Frame sizes are known once the window is on the screen; before, they count as 0.
    const int frameWidth = frameGeometry().width() - geometry().width();
    const int frameHeight = frameGeometry().height() - geometry().height();
    move(bounds_.topLeft());
    resize(std::max(0, bounds_.width() - frameWidth), std::max(0, bounds_.height() - frameHeight));
}

QRect TForm::OuterBounds() const { return boundsSet_ ? bounds_ : frameGeometry(); }

void TForm::SetLeft(int left) {
    QRect outer = OuterBounds();
    outer.moveLeft(left);
    SetBounds(outer);
}

void TForm::SetTop(int top) {
    QRect outer = OuterBounds();
    outer.moveTop(top);
    SetBounds(outer);
}

void TForm::SetWidth(int width) {
    QRect outer = OuterBounds();
    outer.setWidth(width);
    SetBounds(outer);
}

void TForm::SetHeight(int height) {
    QRect outer = OuterBounds();
    outer.setHeight(height);
    SetBounds(outer);
}

void TForm::DoCreate() {
    StackCanvas();
    if (OnCreate) OnCreate(this);
}

void TForm::StackCanvas() {
    // Drawing covers the pictures, labels and buttons; the edit fields are
    // windows of their own and stay above it.
    canvas_->raise();
    for (QObject* child : children()) {
        if (auto* edit = qobject_cast<QLineEdit*>(child)) edit->raise();
    }
}

bool TForm::event(QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child != canvas_) child->installEventFilter(this);
    } else if (event->type() == QEvent::ChildRemoved) {
        shownAt_.remove(static_cast<QChildEvent*>(event)->child());
    }
    return QWidget::event(event);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched != canvas_ && watched->isWidgetType()) {
        auto* control = static_cast<QWidget*>(watched);
        if (!control->isWindow()) {
            switch (event->type()) {
            case QEvent::ShowToParent:
                canvas_->Forget(control->geometry());
                shownAt_.insert(control, control->geometry());
                break;
            case QEvent::HideToParent:
                canvas_->Forget(shownAt_.value(control, control->geometry()));
                shownAt_.remove(control);
                break;
            case QEvent::Move:
            case QEvent::Resize:
                if (!control->isHidden()) {
                    const auto it = shownAt_.constFind(control);
                    if (it != shownAt_.constEnd()) canvas_->Forget(*it);
                    canvas_->Forget(control->geometry());
                    shownAt_.insert(control, control->geometry());
                }
                break;
            default: break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm::keyPressEvent(QKeyEvent* event) {
    std::uint16_t key = VirtualKeyOf(event->key());
    if (OnKeyDown) Dispatch([&] { OnKeyDown(this, key); });
    event->accept();
}

void TForm::wheelEvent(QWheelEvent* event) {
    // Smaller steps add up to a notch; each full notch is one event.
    wheelDelta_ += event->angleDelta().y();
    while (wheelDelta_ >= WheelDelta) {
        wheelDelta_ -= WheelDelta;
        if (OnMouseWheelUp) Dispatch([this] { OnMouseWheelUp(this); });
    }
    while (wheelDelta_ <= -WheelDelta) {
        wheelDelta_ += WheelDelta;
        if (OnMouseWheelDown) Dispatch([this] { OnMouseWheelDown(this); });
    }
    event->accept();
}

void TForm::contextMenuEvent(QContextMenuEvent* event) {
    if (PopupMenu) PopupMenu->Popup(event->globalPos());
    event->accept();
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    // Keys go to the window itself until an entry field is clicked or tabbed into.
    if (!focusWidget()) setFocus(Qt::OtherFocusReason);
    if (boundsSet_) QTimer::singleShot(0, this, [this] { ApplyBounds(); });
}

}  // namespace grimstol
