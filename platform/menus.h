// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// The pop-up menu and its items. An item with items of its own opens them
// as a submenu; the caption "-" makes a separator line.

#include "platform/application.h"

#include <QAction>
#include <QMenu>
#include <QPoint>

#include <functional>
#include <vector>

namespace grimstol {

class TMenuItem : public QObject {
public:
    explicit TMenuItem(QObject* owner);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    // Appends item to this item's submenu.
    void Add(TMenuItem* item);
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }

    // What choosing the item does: opens its submenu, or runs OnClick.
    void Click();

    QAction* Action() const { return action_; }
    QMenu* Submenu() const { return submenu_; }

    // The item is on menu: its submenu opens from there.
    void PlaceIn(QMenu* menu);

    std::function<void(TObject* sender)> OnClick;

private:
    QString caption_;
    QAction* action_;
    QMenu* submenu_ = nullptr;
    QMenu* placedIn_ = nullptr;
    std::vector<TMenuItem*> items_;
};

class TPopupMenu : public QObject {
public:
    // parent: the window whose menu this is.
    explicit TPopupMenu(QWidget* parent);

    void Add(TMenuItem* item);
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }

    // Opens the menu at a point on the screen and returns at once.
    void Popup(const QPoint& globalPos);

    QMenu* Menu() const { return menu_; }

private:
    QMenu* menu_;
    std::vector<TMenuItem*> items_;
};

}  // namespace grimstol
