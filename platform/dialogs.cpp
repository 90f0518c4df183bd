// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/dialogs.h"

#include "platform/application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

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

// Title bars put an icon on one side of a centred caption and up to three
// buttons on the other (Qt's own frame: 77 pixels from the caption's end to
// the frame's edge), so the caption needs this much on each side.
constexpr int TitleBarSide = 80;
// Title bars draw their caption larger than the text of the window, and
// often in bold: Qt's own frame at 14 pixels.
constexpr int TitlePixelSize = 14;
// The keys a box answers to: its buttons, moving between them, Escape.
const QKeySequence BoxKeys[] = {
    Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab, Qt::Key_Backtab, Qt::SHIFT | Qt::Key_Backtab,
    Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Up,    Qt::Key_Down};
// One of Qt's X11 window types (a window property its xcb plugin reads when it sets the window's
// flags): a toolbar, put before the dialog type Qt adds. openbox takes the first type it knows
// and decides the title bar's buttons by it alone: a toolbar has neither minimise nor maximise
// (the Motif hints that say so too are ignored), a dialog has minimise. Other window managers
// read the Motif hints, and give a toolbar no close button.
constexpr int X11ToolbarWindow = 0x08;

// The program's connection to its X server, or null on any other platform (the offscreen one
// answers to the X11 interface too, with no connection).
xcb_connection_t* X11Connection() {
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (reply) atom = reply->atom;
    std::free(reply);
    return atom;
}

// The X11 window manager's name for itself, or nothing when there is none (or no X11).
QByteArray X11WindowManager() {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto read = [connection](xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, 256), nullptr);
        QByteArray value;
        if (reply && reply->type == type)
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        return value;
    };
    const QByteArray check = read(root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() != sizeof(xcb_window_t)) return {};
    xcb_window_t manager = 0;
    std::memcpy(&manager, check.constData(), sizeof manager);
    return read(manager, Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING"));
}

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
    // An X11 window manager says what frame it puts around the box by a property of the box's
    // window, which Qt reads but tells the box nothing of when the frame leaves the box where it was.
    if (X11Connection()) qApp->installNativeEventFilter(this);
    focusWatch_ = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this,
                                   [this](QWindow* focus) { FocusMoved(focus); });
}

// The focus moves while the box's window goes, after this part of it is gone.
TMessageBox::~TMessageBox() {
    QObject::disconnect(focusWatch_);
    qApp->removeNativeEventFilter(this);
}

bool TMessageBox::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !windowHandle() || !windowHandle()->handle()) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    static const xcb_atom_t frameExtents = Atom(X11Connection(), "_NET_FRAME_EXTENTS");
    // Qt takes the change in after this filter: the box is placed once it has.
    if (change->window == windowHandle()->winId() && change->atom == frameExtents)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (isVisible()) Centre();
            },
            Qt::QueuedConnection);
    return false;
}

int TMessageBox::CaptionWidth(const QString& caption) {
    QFont face = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    face.setBold(true);
    if (QFontInfo(face).pixelSize() < TitlePixelSize) face.setPixelSize(TitlePixelSize);
    return QFontMetrics(face).horizontalAdvance(caption) + 2 * TitleBarSide;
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

void TMessageBox::showEvent(QShowEvent* event) {
    // The box has its window now, not yet on the screen. The type is read when the window's
    // flags are set: they are set again.
    if (QWindow* window = windowHandle(); window && !event->spontaneous() && X11WindowManager() == "Openbox") {
        window->setProperty("_q_xcb_wm_window_type", X11ToolbarWindow);
        const Qt::WindowFlags flags = window->flags();
        window->setFlags(flags ^ Qt::WindowContextHelpButtonHint);
        window->setFlags(flags);
    }
    // The box takes its final size here, so it is widened and placed after.
    QMessageBox::showEvent(event);
    for (QAbstractButton* button : buttons()) button->setIcon(QIcon());
    Widen();
    Centre();
    // The box blocks the other windows once it is shown, after this event: the focus is looked
    // at then, as it may stay where it is.
    QMetaObject::invokeMethod(
        this, [this] { FocusMoved(QGuiApplication::focusWindow()); }, Qt::QueuedConnection);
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

void TMessageBox::changeEvent(QEvent* event) {
    QMessageBox::changeEvent(event);
    // A window manager may maximise the box anyway (Qt's own frame on Wayland has the button).
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

void TMessageBox::Widen() {
    // Before the window manager's frame is known it counts as nothing.
    const QMargins margins = FrameMargins(*this);
    const int frame = std::max(0, margins.left()) + std::max(0, margins.right());
    const int needed = CaptionWidth(windowTitle()) - frame;
    if (width() < needed) setFixedWidth(needed);
}

bool TMessageBox::event(QEvent* event) {
    const bool result = QMessageBox::event(event);
    // Qt sizes the box again on a change of its layout, font or style.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange)
        Widen();
    // Qt may size the box again after it is shown, and learns of a frame that
    // moves the box by that move. Placed again then, and not when the user
    // drags it.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Move || type == QEvent::Resize) && isVisible() &&
        (FrameMargins(*this) != centredWithFrame_ || size() != centredSize_))
        Centre();
    return result;
}

void TMessageBox::Centre() {
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QMargins frame = FrameMargins(*this);
    // While the window manager puts its frame on, Qt may report for a moment
    // a frame smaller than the box: placed by that, the box would land far
    // off, and the right frame comes later anyway.
    if (!shown || frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0) return;
    centredWithFrame_ = frame;
    centredSize_ = size();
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
