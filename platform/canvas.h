// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include "platform/dirtyindex.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QWidget>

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
    // nothing. Pictures in the drawing format (TPictureCache's) are laid as
    // they are; any other is converted first.
    void Draw(int x, int y, const QImage& picture) {
        const qint64 key = picture.cacheKey();
        // The same picture as in this turn of the last batch, at the same place (equal keys,
        // equal sizes): mostly every turn of a frame.
        if (batch_ > 0 && turn_ < standing_.size()) {
            const TDrawing& standing = standing_[turn_];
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
    const QImage& Surface() const {
        if (!stale_.isEmpty()) ClearStale();
        return surface_;
    }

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
    // A picture laid on the surface, one record a turn: the picture by its
    // key, its place in client coordinates at its own size, the part of it
    // on the surface in area coordinates, and its rows, the slot that holds
    // them.
    struct TDrawing {
        qint64 Key = 0;  // the caller's picture's identity: equal keys, equal pixels
        QRect Place;
        QRect Local;
        std::size_t Rows = 0;
    };
    // A turn of this batch that is not the standing picture of its turn.
    struct TChange {
        std::size_t Turn;
        bool Moved;  // the last batch had this turn at another place
        TDrawing Drawing;
    };
    // The rows of one picture in the drawing format, held while a drawing
    // of the last batch or of this one lays it.
    struct TRows {
        qint64 Key = 0;
        QImage Picture;  // null in a free slot
        // Picture's, read once: Qt's accessors are not inline.
        const uchar* Bits = nullptr;
        qsizetype Stride = 0;
        QSize Size;
        bool Used = false;
    };
    void DrawNew(int x, int y, const QImage& picture, qint64 key);
    // The slot holding the picture's rows, filled when there is none.
    std::size_t RowsOf(const QImage& picture, qint64 key);
    // Lays the batch's drawings onto the surface, then makes them the standing ones.
    void Apply();
    // Everything copied, in turn order: when the batch is laid out anew.
    void LayAnew(uchar* surface);
    // Only changed pictures and what lies on dirty pixels.
    void LayChanges(uchar* surface);
    void Commit();
    // Copies the part of the drawing that lies in clip (area coordinates) onto surface.
    void Copy(uchar* surface, const TDrawing& drawing, const QRect& clip);
    QRect Local(const QRect& clientRect) const {
        return TDirtyIndex::Meet(clientRect, area_).translated(-area_.topLeft());
    }

    // Pixels to hand to the window's repaint, in area coordinates; opaque
    // when drawn on, transparent when forgotten.
    void Changed(const QRect& areaRect, bool opaque);
    // Asks for the repaint of everything changed since the last one, with
    // the part of the surface that is opaque.
    void Flush();
    // Forgotten pixels are cleared only when the surface is read, and only
    // where nothing was drawn over them since: mostly a frame draws over all
    // of them at once.
    void ClearStale() const;

    mutable QImage surface_;
    mutable QRegion stale_;  // forgotten, maybe not yet cleared: all but opaque_ is transparent
    qsizetype surfaceStride_ = 0;
    QRect area_;
    int batch_ = 0;
    std::size_t turn_ = 0;            // drawings of this batch so far
    std::vector<TChange> changes_;    // those that are not the standing picture, in order
    std::size_t moved_ = 0;           // turns placed otherwise than in the last batch
    std::vector<TDrawing> standing_;  // the last batch's, turn by turn
    std::vector<QRect> forgotten_;    // area rectangles lost since
    std::vector<TRows> rows_;         // slots, reused once free
    std::size_t lastRows_ = 0;        // the slot last looked up
    bool rowsAdded_ = false;          // since the last commit
    TDirtyIndex dirty_;

    struct TChanged {
        QRect Rect;
        bool Opaque;
    };
    std::vector<TChanged> changed_;  // in drawing order
    // Where the surface holds drawn pixels, which are opaque; the canvas is
    // shown only there, and its repaint covers what lies under it.
    QRegion opaque_;
    QRegion shown_;  // the opaque part as the window last knew it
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
