// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

namespace grimstol {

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

}  // namespace grimstol
