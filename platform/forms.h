// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// The form: a top-level window with create, key-down and mouse-wheel
// events, a pop-up menu, and a canvas that drawing goes straight onto.

#include "platform/application.h"
#include "platform/canvas.h"

#include <QFont>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace grimstol {

class TPopupMenu;

class TForm : public QWidget {
public:
    TForm();

    // The outer rectangle of the window on the screen, frame included.
    int Left() const { return frameGeometry().x(); }
    int Top() const { return frameGeometry().y(); }
    int Width() const { return frameGeometry().width(); }
    int Height() const { return frameGeometry().height(); }
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    // The font of the window and of every control that has none of its own.
    QFont Font() const { return font(); }
    void SetFont(const QFont& font) { setFont(font); }

    TCanvas* Canvas() { return &canvas_; }
    const TCanvas* Canvas() const { return &canvas_; }

    TPopupMenu* PopupMenu = nullptr;

    std::function<void(TObject* sender)> OnCreate;
    std::function<void(TObject* sender, std::uint16_t& key)> OnKeyDown;
    std::function<void(TObject* sender)> OnMouseWheelDown;  // a notch towards the user
    std::function<void(TObject* sender)> OnMouseWheelUp;    // a notch away from the user

    // Runs once the form and all its controls are constructed.
    void DoCreate();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The platform repaints part of the window.
    void Exposed(const QWindow& window, const QEvent& event);
    void StoreBounds(const QRect& outer);
    void ApplyBounds();
    void ApplyFirstFrame();
    QSize FrameSize() const;
    // The outer rectangle last set, or the window's own before any was.
    QRect OuterBounds() const;

    TCanvas canvas_{this};
    QRect bounds_;
    bool boundsSet_ = false;
    QSize appliedFrame_;         // the frame the outer rectangle was last applied with
    bool frameApplied_ = false;  // the window manager's first frame has been applied
    int wheelDelta_ = 0;
    bool exposed_ = false;  // the platform window is on the screen
};

}  // namespace grimstol
