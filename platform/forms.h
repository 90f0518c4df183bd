// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// The form: a top-level window with create, key-down and mouse-wheel
// events, a pop-up menu, and a surface that drawing goes straight onto.

#include "platform/application.h"

#include <QHash>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace grimstol {

class TPopupMenu;

// What is drawn on a window: pictures go straight onto it, over its
// controls, and stay until the window repaints that part, which happens
// wherever a control is shown, hidden, moved or resized. The surface covers
// one rectangle of the window's client area; drawing outside it is dropped.
class TCanvas : public QWidget {
public:
    explicit TCanvas(QWidget* window);

    void SetArea(const QRect& clientRect);
    QRect Area() const { return geometry(); }

    // The picture with its top-left corner at (x, y) of the client area, at
    // its own size, replacing the pixels under it. An empty picture draws
    // nothing.
    void Draw(int x, int y, const QImage& picture);

    // The window repaints clientRect: what was drawn there is gone.
    void Forget(const QRect& clientRect);

    // What lies on the window, in area coordinates; transparent where
    // nothing drawn remains.
    const QImage& Surface() const { return surface_; }

    // Drawings between BeginBatch and EndBatch reach the screen together.
    void BeginBatch() { ++batch_; }
    void EndBatch();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Changed(const QRect& areaRect);
    // Asks for the repaint of everything changed since the last one.
    void Flush();

    QImage surface_;
    QRect pending_;
    int batch_ = 0;
};

// Holds a batch open for one scope, also when an error leaves it.
class TCanvasBatch {
public:
    explicit TCanvasBatch(TCanvas& canvas) : canvas_(canvas) { canvas_.BeginBatch(); }
    ~TCanvasBatch() { canvas_.EndBatch(); }
    TCanvasBatch(const TCanvasBatch&) = delete;
    TCanvasBatch& operator=(const TCanvasBatch&) = delete;

private:
    TCanvas& canvas_;
};

// The Windows virtual-key code of a key, or 0 for a key without one.
std::uint16_t VirtualKeyOf(int qtKey);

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

    TCanvas* Canvas() const { return canvas_; }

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
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetBounds(const QRect& outer);
    void ApplyBounds();
    void StackCanvas();
    // The outer rectangle last set, or the window's own before any was.
    QRect OuterBounds() const;

    TCanvas* canvas_;
    QRect bounds_;
    bool boundsSet_ = false;
    int wheelDelta_ = 0;
    QHash<QObject*, QRect> shownAt_;
};

}  // namespace grimstol
