// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace grimstol {

// What is drawn on a window: pictures go straight onto it, over its
// controls, and stay until the window repaints that part, which happens
// wherever a control is shown, hidden, moved or resized. The surface covers
// one rectangle of the window's client area; drawing outside it is dropped.
//
// The drawings of a batch are remembered in their order. The next batch
// copies only what differs, turn by turn: a picture that is the very picture
// already standing at its place, with nothing drawn over it or forgotten
// since, is not copied again. Only the pixels that change are handed to the
// window's repaint.
class TCanvas : public QWidget {
public:
    explicit TCanvas(QWidget* window);

    void SetArea(const QRect& clientRect);
    QRect Area() const { return area_; }

    // The picture with its top-left corner at (x, y) of the client area, at
    // its own size, replacing the pixels under it. An empty picture draws
    // nothing.
    void Draw(int x, int y, const QImage& picture) {
        const qint64 key = picture.cacheKey();
        // The same picture as in this turn of the last batch, at the same place (equal keys,
        // equal sizes): mostly every turn of a frame.
        if (batch_ > 0 && turn_ < standing_.size()) {
            const TStanding& standing = standing_[turn_];
            if (standing.Key == key && standing.Place.x() == x && standing.Place.y() == y) {
                ++turn_;
                return;
            }
        }
        DrawNew(x, y, picture, key);
    }

    // The window repaints clientRect: what was drawn there is gone.
    void Forget(const QRect& clientRect);

    // What lies on the window, in area coordinates; transparent where
    // nothing drawn remains. Up to date outside a batch.
    const QImage& Surface() const { return surface_; }

    // Drawings between BeginBatch and EndBatch reach the surface and the
    // screen together, at EndBatch.
    void BeginBatch() { ++batch_; }
    void EndBatch();

    // Pixels copied onto the surface since the canvas was made, over every
    // area it has had, for measurements.
    std::uint64_t PixelsCopied() const { return pixelsCopied_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A picture laid on the surface: its place in client coordinates at its
    // own size, and the part of it on the surface, in area coordinates.
    struct TStanding {
        QRect Place;
        QRect Local;
        qint64 Key = 0;  // the caller's picture's identity: equal keys, equal pixels
        QImage Picture;  // in Format_RGB32, held for as long as it stands
        const uchar* Bits = nullptr;
        qsizetype Stride = 0;
    };
    // A turn of this batch that is not the standing picture of its turn.
    struct TChange {
        std::size_t Turn;
        bool Moved;  // the last batch had this turn at another place
        TStanding Drawing;
    };

    void DrawNew(int x, int y, const QImage& picture, qint64 key);
    // Lays the batch's drawings onto the surface; see canvas.cpp.
    void Apply();
    // Copies the part of the drawing that lies in clip (area coordinates) onto surface.
    void Copy(uchar* surface, const TStanding& drawing, const QRect& clip);
    // Qt's own rectangle operations are not inline; these run for every cell of a frame.
    static QRect Meet(const QRect& a, const QRect& b) {
        return QRect(QPoint(std::max(a.left(), b.left()), std::max(a.top(), b.top())),
                     QPoint(std::min(a.right(), b.right()), std::min(a.bottom(), b.bottom())));
    }
    // Whether Meet(a, b) is not empty; false when either is empty.
    static bool Overlaps(const QRect& a, const QRect& b) {
        return std::max(a.left(), b.left()) <= std::min(a.right(), b.right()) &&
               std::max(a.top(), b.top()) <= std::min(a.bottom(), b.bottom());
    }
    QRect Local(const QRect& clientRect) const { return Meet(clientRect, area_).translated(-area_.topLeft()); }

    // Pixels of the surface that a drawing of this batch has written, or
    // that the last batch no longer tells (Lost), in area coordinates;
    // binned, when there are many, so that a drawing finds those under it
    // quickly.
    struct TDirty {
        QRect Rect;
        bool Lost;
    };
    void MarkDirty(const QRect& areaRect, bool lost);
    void Bin(int dirty);
    template <class TVisit>
    void ForEachDirtyUnder(const QRect& areaRect, TVisit visit);
    void ClearDirty();

    void Changed(const QRect& areaRect);
    // Asks for the repaint of everything changed since the last one.
    void Flush();

    QImage surface_;
    qsizetype surfaceStride_ = 0;
    QRect area_;
    int batch_ = 0;
    std::size_t turn_ = 0;             // drawings of this batch so far
    std::vector<TChange> changes_;     // those that are not the standing picture, in order
    std::size_t moved_ = 0;            // turns placed otherwise than in the last batch
    std::vector<TStanding> standing_;  // the last batch's, turn by turn
    std::vector<QRect> forgotten_;     // area rectangles lost since

    static constexpr int BinSize = 16;
    int binColumns_ = 0, binRows_ = 0;
    std::vector<int> binHead_;  // first entry of each bin's list, or -1
    struct TBinEntry {
        int Dirty, Next;
    };
    std::vector<TBinEntry> binEntries_;
    std::vector<int> binsUsed_;
    std::vector<TDirty> dirty_;
    std::size_t binned_ = 0;  // dirty_ before this are in the bins
    QRect dirtyBounds_;
    std::vector<std::uint32_t> dirtySeen_;
    std::uint32_t visit_ = 0;

    std::vector<QRect> changed_;  // area rectangles to repaint, in drawing order
    std::uint64_t pixelsCopied_ = 0;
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
