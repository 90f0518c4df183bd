// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

#include <algorithm>
#include <cstdint>
#include <vector>

class QPainter;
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
// controls, and stay until the window repaints that part, which happens
// wherever a control is shown, hidden, moved or resized. The drawing covers
// one rectangle of the window's client area; drawing outside it is dropped.
//
// The drawing is one opaque image at the window's device pixel ratio, and a
// region says where it still shows. The window paints it from its own
// paintEvent (Paint), and its picture controls leave Shown() to it.
class TCanvas {
public:
    explicit TCanvas(QWidget* window);

    void SetArea(const QRect& clientRect);
    QRect Area() const { return area_; }

    // The picture with its top-left corner at (x, y) of the client area, at
    // its own size, replacing the pixels under it. An empty picture draws
    // nothing.
    void Draw(int x, int y, const QImage& picture) {
        const qint64 key = picture.cacheKey();
        if (key == 0) return;  // a null picture
        if (batch_ == 0) {
            const TCanvasBatch one(*this);
            Draw(x, y, picture);
            return;
        }
        // A frame draws a handful of pictures, mostly the same one many times in a row.
        const std::size_t index = lastPicture_ < pictures_.size() && pictures_[lastPicture_].Key == key
                                      ? lastPicture_
                                      : PictureOf(picture, key);
        const QPoint corner = ratio_ == 1 ? QPoint(x - area_.x(), y - area_.y()) : ToDevice(x, y);
        const QRect place(corner, pictures_[index].Size);
        if (place.right() >= 0 && place.bottom() >= 0 && place.left() < bounds_.width() &&
            place.top() < bounds_.height())
            turns_.push_back({key, place, index});
    }

    // The window repaints clientRect: what was drawn there is gone.
    void Forget(const QRect& clientRect);

    // Drawings between BeginBatch and EndBatch reach the image and the
    // screen together, at EndBatch.
    void BeginBatch();
    void EndBatch();

    // Where the drawing shows, in client coordinates.
    const QRegion& Shown() const { return shown_; }
    void Paint(QPainter& painter) const;

    // What shows, in area coordinates; transparent where nothing drawn
    // remains. Up to date outside a batch.
    QImage Surface() const;

    // Device pixels copied into the image since the canvas was made, for
    // measurements.
    std::uint64_t PixelsCopied() const { return pixelsCopied_; }

private:
    // A picture as it is copied: in the drawing format, at the device pixel ratio.
    struct TPicture {
        qint64 Key = 0;  // the caller's picture's identity: equal keys, equal pixels
        QImage Rows;
        // Rows', read once: Qt's accessors are not inline.
        const uchar* Bits = nullptr;
        qsizetype Stride = 0;
        QSize Size;
        bool Used = false;  // by the batch
    };
    // One drawing of a batch; its place in device pixels of the image.
    struct TTurn {
        qint64 Key = 0;
        QRect Place;
        std::size_t Picture = 0;
    };

    std::size_t PictureOf(const QImage& picture, qint64 key);
    QPoint ToDevice(int x, int y) const;
    // Copies the batch into the image, and shows and repaints what it drew.
    void Apply();
    // Copies the part of the drawing that lies in part; returns what it copied, in client coordinates.
    QRect Copy(const TTurn& turn, const QRect& part);
    // The client rectangle that covers the image's rectangle.
    QRect ToClient(const QRect& deviceRect) const {
        return ratio_ == 1 ? deviceRect.translated(area_.topLeft()) : ScaledToClient(deviceRect);
    }
    QRect ScaledToClient(const QRect& deviceRect) const;
    // Joins a rectangle to the last one of a row when they touch, so a whole
    // board is one rectangle a row.
    static void Join(std::vector<QRect>& rects, const QRect& rect) {
        if (rect.isEmpty()) return;
        if (!rects.empty()) {
            QRect& last = rects.back();
            if (last.top() == rect.top() && last.height() == rect.height() && rect.left() >= last.left() &&
                rect.left() <= last.right() + 1) {
                last.setRight(std::max(last.right(), rect.right()));
                return;
            }
        }
        rects.push_back(rect);
    }
    static QRegion RegionOf(const std::vector<QRect>& rects);

    QWidget* window_;
    QRect area_;
    QImage image_;  // in device pixels, at a pixel ratio of 1
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    QRect bounds_;  // image_'s
    qreal ratio_ = 1;
    QRegion shown_;
    QRegion forgotten_;  // since the last batch
    int batch_ = 0;
    std::vector<TTurn> turns_;     // this batch's
    std::vector<TTurn> standing_;  // the last batch's: their pixels are in the image
    std::vector<TPicture> pictures_;
    std::size_t lastPicture_ = 0;
    std::uint64_t pixelsCopied_ = 0;
};

inline TCanvasBatch::TCanvasBatch(TCanvas& canvas) : canvas_(canvas) { canvas_.BeginBatch(); }
inline TCanvasBatch::~TCanvasBatch() { canvas_.EndBatch(); }

}  // namespace grimstol
