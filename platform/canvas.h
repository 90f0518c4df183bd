// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <cstring>
#include <vector>

class QWidget;

namespace grimstol {

class TCanvas;

// Holds a batch open for one scope, also when an error leaves it.
class TCanvasBatch {
public:
    explicit TCanvasBatch(TCanvas& canvas);
    ~TCanvasBatch();
    TCanvasBatch(const TCanvasBatch&) = delete;
    TCanvasBatch& operator=(const TCanvasBatch&) = delete;

private:
    TCanvas& canvas_;
};

// What is drawn on a window: pictures go straight onto it, over its picture
// controls, and stay until the window repaints that part: wherever a control
// is shown, hidden, moved or resized, or the platform exposes the window. The
// drawing covers one rectangle of the window's client area; drawing outside
// it is dropped.
//
// The drawing is one opaque image in the window's device pixels, drawn by
// Qt's painter, and a region says where it still shows. A picture fills the
// device pixels of its place as the window's clip region rounds them. The
// window paints the drawing from its own paintEvent (Paint), and its picture
// controls leave Shown() to it.
class TCanvas {
public:
    explicit TCanvas(QWidget* window);

    void SetArea(const QRect& clientRect);
    QRect Area() const { return area_; }

    // The picture with its top-left corner at (x, y) of the client area, at
    // its own size, replacing the pixels under it. An empty picture draws
    // nothing.
    void Draw(int x, int y, const QImage& picture) {
        // A frame draws a handful of pictures 600 times: what Qt's accessors give is kept.
        const qint64 key = picture.cacheKey();
        if (key == 0) return;  // a null picture
        if (batch_ == 0) {
            const TCanvasBatch one(*this);
            Draw(x, y, picture);
            return;
        }
        if (key != lastKey_) {
            lastKey_ = key;
            lastPicture_ = PictureOf(picture);
        }
        const QRect place(QPoint(x - area_.x(), y - area_.y()), pictures_[lastPicture_].size());
        // Drawing outside the area is dropped.
        if (place.right() >= 0 && place.bottom() >= 0 && place.left() < area_.width() && place.top() < area_.height())
            drawings_.push_back({key, place, lastPicture_});
    }

    // The window repaints clientRegion: what was drawn there is gone.
    void Forget(const QRegion& clientRegion);

    // Drawings between BeginBatch and EndBatch reach the screen together, at
    // EndBatch.
    void BeginBatch();
    void EndBatch();

    // Where the drawing shows, in client coordinates.
    const QRegion& Shown() const { return shown_; }
    void Paint(QPainter& painter) const;

    // What shows, in area coordinates; transparent where nothing drawn
    // remains. Up to date outside a batch.
    QImage Surface() const;

    // Client pixels handed to the window to repaint since the canvas was
    // made, for measurements.
    std::uint64_t PixelsRepainted() const { return pixelsRepainted_; }

private:
    // One drawing of a batch, its place in area coordinates (it may reach past the area).
    struct TDrawing {
        qint64 Key = 0;  // the picture's identity: equal keys, equal pixels
        QRect Place;
        std::size_t Picture = 0;  // in pictures_
        bool operator==(const TDrawing& other) const { return Key == other.Key && Place == other.Place; }
    };

    void CopyRows(uchar* to, const uchar* from, qsizetype fromStride, std::size_t bytes, int rows) const {
        if (bytes < 32) {
            for (int row = 0; row < rows; ++row, to += stride_, from += fromStride) std::memcpy(to, from, bytes);
            return;
        }
        const std::size_t last = bytes - 32;
        for (int row = 0; row < rows; ++row, to += stride_, from += fromStride) {
            for (std::size_t done = 0; done < last; done += 32) std::memcpy(to + done, from + done, 32);
            std::memcpy(to + last, from + last, 32);
        }
    }
    // The batch's picture of that identity, kept until the batch is drawn.
    std::size_t PictureOf(const QImage& picture);
    // Draws the batch into the image.
    void DrawBatch();
    // Draw at another pixel ratio, or of a picture that reaches past the area.
    void DrawScaledOrCut(const QRect& place, const QImage& picture);
    // Hands the window what the batch so far changed on the screen.
    void Settle();
    // The device pixels of a rectangle of the area, each edge rounded to the nearest.
    QRect ToDevice(const QRect& rect) const;
    // The picture as Qt's painter scales it to the device pixel ratio, made once.
    const QImage& Scaled(const QImage& picture);

    QWidget* window_;
    QRect area_;
    QImage image_;           // in device pixels
    uchar* bits_ = nullptr;  // image_'s, read once
    qsizetype stride_ = 0;
    qreal ratio_ = 1;
    QPainter painter_;  // on image_ while a batch is drawn
    QRegion shown_;
    QRegion forgotten_;  // since the last batch
    int batch_ = 0;
    // This batch's drawings and the last one's. Where a batch repeats the last one drawing for
    // drawing, its pixels are what they were, and the screen needs none of them again.
    std::vector<TDrawing> drawings_, last_;
    QRegion placed_;                // last_'s places, in client coordinates
    std::vector<QImage> pictures_;  // this batch's, each once
    qint64 lastKey_ = 0;            // the picture drawn last, and where it is in pictures_
    std::size_t lastPicture_ = 0;
    struct TScaled {
        qint64 Key = 0;
        QImage Picture;
    };
    std::vector<TScaled> scaled_;
    std::uint64_t pixelsRepainted_ = 0;
};

inline TCanvasBatch::TCanvasBatch(TCanvas& canvas) : canvas_(canvas) { canvas_.BeginBatch(); }
inline TCanvasBatch::~TCanvasBatch() { canvas_.EndBatch(); }

}  // namespace grimstol
