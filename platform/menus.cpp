// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/menus.h"

namespace grimstol {

TMenuItem::TMenuItem(QObject* owner) : QObject(owner), action_(new QAction(this)) {
    QObject::connect(action_, &QAction::triggered, this, [this] { Click(); });
}

void TMenuItem::SetCaption(const QString& caption) {
    caption_ = caption;
    const bool separator = caption == QStringLiteral("-");
    action_->setSeparator(separator);
    // A separator is the line alone; Qt would draw its text beside it.
    // A plain '&' is a literal character in the game's captions.
    QString shown = separator ? QString() : caption;
    shown.replace(u'&', QStringLiteral("&&"));
    action_->setText(shown);
}

void TMenuItem::Add(TMenuItem* item) {
    if (!submenu_) {
        // A submenu is a pop-up of the menu it opens from, not of the window:
        // a window system that tracks pop-ups (Wayland) wants each one's
        // parent to be the pop-up below it. Until the item is on a menu it
        // waits in the window.
        auto* holder = placedIn_ ? placedIn_ : qobject_cast<QWidget*>(parent());
        submenu_ = new QMenu(holder);
        QObject::connect(this, &QObject::destroyed, submenu_, &QObject::deleteLater);
        action_->setMenu(submenu_);
    }
    items_.push_back(item);
    submenu_->addAction(item->Action());
    item->PlaceIn(submenu_);
}

void TMenuItem::PlaceIn(QMenu* menu) {
    placedIn_ = menu;
    if (submenu_ && submenu_->parentWidget() != menu) submenu_->setParent(menu, submenu_->windowFlags());
}

void TMenuItem::Click() {
    if (submenu_ || action_->isSeparator()) return;
    if (OnClick) Dispatch(this, [this] { OnClick(this); });
}

TPopupMenu::TPopupMenu(QWidget* parent) : QObject(parent), menu_(new QMenu(parent)) {}

void TPopupMenu::Add(TMenuItem* item) {
    items_.push_back(item);
    menu_->addAction(item->Action());
    item->PlaceIn(menu_);
}

void TPopupMenu::Popup(const QPoint& globalPos) { menu_->popup(globalPos); }

}  // namespace grimstol
