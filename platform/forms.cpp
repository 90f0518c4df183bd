// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/forms.h"

#include "platform/keys.h"
#include "platform/menus.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

namespace grimstol {

namespace {

// A wheel turned by one notch.
constexpr int WheelDelta = 120;
// The frame a form's outer sizes are made for (a sizable window's borders of 8 pixels and its
// 19-pixel caption): under a larger frame the client area keeps the size it has under this one.
constexpr QSize DesignedFrame(16, 35);

}  // namespace

TForm::TForm() : QWidget(nullptr) {
    // clBtnFace
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(colours);
    // The window paints its own face, around the drawing rather than under it: at a full frame
    // the face under the board would cost as much again as the board's copy.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Its own events too: the platform window, once made, is watched for what it repaints.
    installEventFilter(this);
}

void TForm::StoreBounds(const QRect& outer) {
    bounds_ = outer;
    boundsSet_ = true;
    ApplyBounds();
}

QSize TForm::FrameSize() const { return frameGeometry().size() - geometry().size(); }

void TForm::ApplyBounds() {
    // Frame sizes are known once the window is on the screen; before, they count as 0.
    appliedFrame_ = FrameSize();
    const QSize client = (bounds_.size() - appliedFrame_).expandedTo(bounds_.size() - DesignedFrame);
    resize(client.expandedTo(QSize(0, 0)));
    move(bounds_.topLeft());
    // QWidget::move counts each side of the frame in whole logical pixels: at a ratio of 2 an odd
    // frame would put the corner one device pixel off. The window itself is placed frame included.
    if (testAttribute(Qt::WA_WState_Created) && windowHandle()) windowHandle()->setFramePosition(bounds_.topLeft());
}

QRect TForm::OuterBounds() const { return boundsSet_ ? bounds_ : frameGeometry(); }

void TForm::SetLeft(int left) {
    QRect outer = OuterBounds();
    outer.moveLeft(left);
    StoreBounds(outer);
}

void TForm::SetTop(int top) {
    QRect outer = OuterBounds();
    outer.moveTop(top);
    StoreBounds(outer);
}

void TForm::SetWidth(int width) {
    QRect outer = OuterBounds();
    outer.setWidth(width);
    StoreBounds(outer);
}

void TForm::SetHeight(int height) {
    QRect outer = OuterBounds();
    outer.setHeight(height);
    StoreBounds(outer);
}

void TForm::DoCreate() {
    if (OnCreate) OnCreate(this);
}

void TForm::ApplyFirstFrame() {
    // Qt's own frame is known when the window is shown; an X11 window manager's arrives after,
    // with a move or a resize. The outer rectangle is applied with the first, once: later frames
    // are the window manager's own business (a maximised window's, the one it restores), and so
    // are the moves and sizes it gives.
    if (!boundsSet_ || frameApplied_ || FrameSize() == appliedFrame_) return;
    frameApplied_ = true;
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) ApplyBounds();
}

bool TForm::event(QEvent* event) {
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible()) {
        const bool result = QWidget::event(event);
        ApplyFirstFrame();
        return result;
    }
    if (event->type() == QEvent::ChildAdded) static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    return QWidget::event(event);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::WinIdChange) {
        if (QWindow* window = windowHandle()) window->installEventFilter(this);
        return false;
    }
    if (watched->isWindowType()) {
        Exposed(*static_cast<QWindow*>(watched), *event);
        return false;
    }
    // Qt repaints where a control is shown, hidden, moved or resized: the drawing there is gone.
    if (watched->isWidgetType() && !static_cast<QWidget*>(watched)->isWindow()) {
        const auto* control = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::ShowToParent:
        case QEvent::HideToParent: canvas_.Forget(control->geometry()); break;
        case QEvent::Move:
            // A control moved while hidden hears of it when shown, from where it is.
            if (!control->isHidden()) {
                canvas_.Forget(QRect(static_cast<QMoveEvent*>(event)->oldPos(), control->size()));
                canvas_.Forget(control->geometry());
            }
            break;
        case QEvent::Resize:
            // The first, when shown, has no old size.
            if (!control->isHidden()) {
                canvas_.Forget(QRect(control->pos(), static_cast<QResizeEvent*>(event)->oldSize()));
                canvas_.Forget(control->geometry());
            }
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm::Exposed(const QWindow& window, const QEvent& event) {
    // Qt serves what the platform asks it to repaint from its backing store, where the drawing
    // still is: the drawing there is gone first. A window already on the screen hears of it as a
    // paint event (an expose follows, which then adds nothing); one that comes onto the screen,
    // as an expose of all of it.
    if (event.type() == QEvent::Paint) {
        canvas_.Forget(static_cast<const QPaintEvent&>(event).region());
    } else if (event.type() == QEvent::Expose) {
        if (window.isExposed() && !exposed_) canvas_.Forget(rect());
        exposed_ = window.isExposed();
    }
}

void TForm::paintEvent(QPaintEvent* event) {
    // The controls paint over it, the picture controls only where the drawing does not show.
    QPainter painter(this);
    for (const QRect& rect : event->region() - canvas_.Shown()) painter.fillRect(rect, palette().window());
    canvas_.Paint(painter);
}

void TForm::keyPressEvent(QKeyEvent* event) {
    std::uint16_t key = VirtualKeyOf(event->key());
    if (OnKeyDown) Dispatch(this, [&] { OnKeyDown(this, key); });
    event->accept();
}

void TForm::wheelEvent(QWheelEvent* event) {
    // Smaller steps add up to a notch; each full notch is one event.
    wheelDelta_ += event->angleDelta().y();
    while (wheelDelta_ >= WheelDelta) {
        wheelDelta_ -= WheelDelta;
        if (OnMouseWheelUp) Dispatch(this, [this] { OnMouseWheelUp(this); });
    }
    while (wheelDelta_ <= -WheelDelta) {
        wheelDelta_ += WheelDelta;
        if (OnMouseWheelDown) Dispatch(this, [this] { OnMouseWheelDown(this); });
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
    // Before an X11 window manager's frame comes, the corner is left placed frame included.
    ApplyFirstFrame();
}

void TForm::closeEvent(QCloseEvent* event) {
    // While a box is open the window waits for its answer. The window system
    // does not always hold a close request back from a window a box blocks
    // (a Wayland compositor sends it straight to the window).
    const QWidget* box = QApplication::activeModalWidget();
    if (box && box != this) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace grimstol
