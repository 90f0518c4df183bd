// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/dialogs.h"

#include "platform/application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWindow>

#include <algorithm>

namespace grimstol {

namespace {

// The window the last box handed the activation back to. The window system
// takes that request later, so a box opened straight after another finds no
// active window yet; it belongs to the same window.
QPointer<QWidget> HandedBackTo;

// The window manager's frame as the window system reports it now: the
// widget's own frameGeometry() is only brought up to date by a move or a
// resize, and a frame that leaves the window where it was brings neither.
QMargins FrameMargins(const QWidget& window) {
    if (const QWindow* shown = window.windowHandle()) return shown->frameMargins();
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// The keys a box answers to: its buttons, moving between them, Escape.
const QKeySequence BoxKeys[] = {
    Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab, Qt::Key_Backtab, Qt::SHIFT | Qt::Key_Backtab,
    Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Up,    Qt::Key_Down};
}  // namespace

TMessageBox::TMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons)
    : QMessageBox(icon, title, text, buttons, BoxOwner()) {
    // A fixed-size box has nothing to minimise or maximise.
    setWindowFlags((windowFlags() & ~Qt::WindowMinMaxButtonsHint) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // A compositor may give the keyboard to a window the box blocks, and Qt drops the keys that
    // window gets; a shortcut of the whole program still sees them.
    for (const QKeySequence& key : BoxKeys) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::ApplicationShortcut);
        shortcut->setEnabled(false);
        QObject::connect(shortcut, &QShortcut::activated, this, [this, key] { ActOnKey(key); });
        keysElsewhere_.append(shortcut);
    }
    focusWatch_ = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this,
                                   [this](QWindow* focus) { FocusMoved(focus); });
}

// The focus moves while the box's window goes, after this part of it is gone.
TMessageBox::~TMessageBox() {
    QObject::disconnect(focusWatch_);
    QObject::disconnect(stateWatch_);
}

int TMessageBox::CaptionWidth(const QString& caption, int titleBarHeight) {
    // The style's own title bar, with the window menu and the three buttons, as tall as the frame's:
    // a centred caption needs on both sides the larger room it leaves beside its label.
    const QStyle* style = QApplication::style();
    QStyleOptionTitleBar bar;
    bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                        Qt::WindowCloseButtonHint;
    bar.subControls = QStyle::SC_All;
    titleBarHeight = std::max(titleBarHeight, style->pixelMetric(QStyle::PM_TitleBarHeight, &bar));
    constexpr int Wide = 1000;
    bar.rect = QRect(0, 0, Wide, titleBarHeight);
    const QRect label = style->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel);
    const int side = std::max(label.left(), Wide - 1 - label.right());
    QFont face = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    face.setBold(true);
    return QFontMetrics(face).horizontalAdvance(caption) + 2 * side;
}

QWidget* BoxOwner() {
    if (QWidget* box = QApplication::activeModalWidget()) return box;
    QWidget* active = QApplication::activeWindow();
    // A menu is a window of its own, but the box belongs to the menu's form.
    if (active && active->windowType() == Qt::Popup && active->parentWidget())
        active = active->parentWidget()->window();
    if (active) return active;
    if (HandedBackTo) return HandedBackTo;
    QWidget* main = Application ? Application->MainForm() : nullptr;
    return main && main->isVisible() ? main : nullptr;
}

bool TMessageBox::FocusElsewhere(const QWindow* focus) const {
    return isVisible() && QApplication::activeModalWidget() == this && focus && focus != windowHandle();
}

void TMessageBox::ListenElsewhere(bool listen) {
    for (QShortcut* shortcut : keysElsewhere_) shortcut->setEnabled(listen);
}

void TMessageBox::FocusMoved(const QWindow* focus) {
    const bool elsewhere = FocusElsewhere(focus);
    ListenElsewhere(elsewhere);
    // Only another window of the program can have the focus while the box is shown: one it blocks.
    if (!elsewhere || !focus->isExposed()) return;
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    // On X11 the window manager raises the window it activates.
    activateWindow();
}

void TMessageBox::ActOnKey(const QKeySequence& key) {
    // As if the box had the keyboard: its focus button first, then the box.
    // Qt looks for shortcuts in the key sent too, and is not to find these.
    ListenElsewhere(false);
    QWidget* target = focusWidget() ? focusWidget() : this;
    const QKeyCombination pressed = key[0];
    QKeyEvent press(QEvent::KeyPress, pressed.key(), pressed.keyboardModifiers());
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, pressed.key(), pressed.keyboardModifiers());
    QCoreApplication::sendEvent(target, &release);
    ListenElsewhere(FocusElsewhere(QGuiApplication::focusWindow()));
}

void TMessageBox::StateAsked(Qt::WindowStates states) {
    if (!(states & WholeArea) || following_) return;
    // A frame or a window manager that offers to maximise the box anyway (Qt's own frame on
    // Wayland does): the window system may insist that the window has the size it configures, so
    // the box may take it until it has drawn itself once at that size, and then asks to go back.
    following_ = true;
    keptSize_ = size();
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Drawn once in that state even where the size stays as it was.
    update();
}

void TMessageBox::paintEvent(QPaintEvent* event) {
    QMessageBox::paintEvent(event);
    if (following_ && (windowState() & WholeArea))
        QMetaObject::invokeMethod(
            this,
            [this] {
                restoring_ = true;
                setWindowState(windowState() & ~WholeArea);
                if (size() == keptSize_) KeepSize();
            },
            Qt::QueuedConnection);
}

void TMessageBox::KeepSize() {
    following_ = restoring_ = false;
    setFixedSize(keptSize_);
}

void TMessageBox::Widen() {
    // Before the window manager's frame is known it counts as nothing.
    const QMargins margins = FrameMargins(*this);
    const int frame = std::max(0, margins.left()) + std::max(0, margins.right());
    const int needed = CaptionWidth(windowTitle(), margins.top()) - frame;
    if (width() < needed) setFixedWidth(needed);
}

bool TMessageBox::event(QEvent* event) {
    const bool result = QMessageBox::event(event);
    switch (event->type()) {
    case QEvent::Show:
        // The box has its final size and its window now, not yet on the screen.
        for (QAbstractButton* button : buttons()) button->setIcon(QIcon());
        Widen();
        Place();
        if (!stateWatch_) {
            stateWatch_ = QObject::connect(windowHandle(), &QWindow::windowStateChanged, this,
                                           [this](Qt::WindowState state) { StateAsked(state); });
            windowHandle()->installEventFilter(this);
        }
        // The box blocks the other windows once it is shown, after this event: the focus is
        // looked at then, as it may stay where it is.
        QMetaObject::invokeMethod(
            this, [this] { FocusMoved(QGuiApplication::focusWindow()); }, Qt::QueuedConnection);
        break;
    // Qt sizes the box again on a change of its layout, font or style.
    case QEvent::LayoutRequest:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        if (!following_) Widen();
        break;
    case QEvent::Resize:
        // Back from the size the window system configured (the platform may report the size and
        // the state in either order): the box's own size again, fixed.
        if (restoring_ && !(windowState() & WholeArea) && !(windowHandle()->windowStates() & WholeArea)) KeepSize();
        Place();
        break;
    case QEvent::Move: Place(); break;
    default: break;
    }
    return result;
}

bool TMessageBox::eventFilter(QObject* watched, QEvent* event) {
    // On the screen, the box has the frame the window manager put around it, which it may have
    // put on without moving the box; its title bar is known then too.
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!following_) Widen();
                Place();
            },
            Qt::QueuedConnection);
    return QMessageBox::eventFilter(watched, event);
}

void TMessageBox::Place() {
    // A window manager's frame learnt of later moves or resizes the box, and the box is placed
    // again by it; a drag by the user leaves both as they were.
    const QMargins frame = FrameMargins(*this);
    if (!isVisible() || following_ || (frame == placedWithFrame_ && size() == placedSize_)) return;
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    // While the window manager puts its frame on, Qt may report for a moment
    // a frame smaller than the box: placed by that, the box would land far
    // off, and the right frame comes later anyway.
    if (!shown || frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0) return;
    placedWithFrame_ = frame;
    placedSize_ = size();
    QRect placed(QPoint(), size().grownBy(frame));
    placed.moveCenter(shown->availableGeometry().center());
    // The box's own rectangle, so that no stale idea of the frame moves it.
    setGeometry(QRect(placed.topLeft() + QPoint(frame.left(), frame.top()), size()));
}

void RunModal(QMessageBox& box) {
    // The window the box was opened from gets the activation back.
    const QPointer<QWidget> owner = box.parentWidget();
    box.exec();
    if (owner && owner->isVisible()) {
        // Qt 6.4 on Wayland asks the compositor through the window that has the focus, and
        // crashes while that is still the box just closed, whose platform window is gone; the
        // compositor hands the focus back to the box's parent there by itself.
        const QWindow* focus = QGuiApplication::focusWindow();
        if (QGuiApplication::platformName() != QLatin1String("wayland") || !focus || focus->handle())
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
