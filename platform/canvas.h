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
    // nothing drawn remains. Up to date outside a batch. Made from the copies
    // laid when it is read: the canvas holds no pixels of its own, the window
    // keeps what it shows.
    const QImage& Surface() const;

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
    // One write onto the surface, in the order they came: the part Target (area coordinates) of
    // the rows of a slot whose top-left corner lies at Corner, or transparent pixels when Clear.
    // A write that a later one covers whole is let go.
    struct TLaid {
        QRect Target;
        QPoint Corner;
        std::size_t Rows = 0;
        bool Clear = false;
        bool Live = true;
    };
    void DrawNew(int x, int y, const QImage& picture, qint64 key);
    void Lay(const TLaid& laid);
    // Lets go of the writes that later ones hide whole, when too many are kept.
    void Compact();
    void Rebin();
    std::size_t LaidBin(const QPoint& areaPoint) const {
        return static_cast<std::size_t>(areaPoint.y() / LaidBinSize) * static_cast<std::size_t>(laidColumns_) +
               static_cast<std::size_t>(areaPoint.x() / LaidBinSize);
    }
    // The slot holding the picture's rows, filled when there is none.
    std::size_t RowsOf(const QImage& picture, qint64 key);
    // Lays the batch's drawings onto the surface, then makes them the standing ones.
    void Apply();
    // Everything copied, in turn order: when the batch is laid out anew.
    void LayAnew();
    // Only changed pictures and what lies on dirty pixels.
    void LayChanges();
    void Commit();
    // Copies the part of the drawing that lies in clip (area coordinates) onto the surface.
    void Copy(const TDrawing& drawing, const QRect& clip);
    QRect Local(const QRect& clientRect) const {
        return TDirtyIndex::Meet(clientRect, area_).translated(-area_.topLeft());
    }

    // Pixels to hand to the window's repaint, in area coordinates; opaque
    // when drawn on, transparent when forgotten.
    void Changed(const QRect& areaRect, bool opaque);
    // Asks for the repaint of everything changed since the last one, with
    // the part of the surface that is opaque.
    void Flush();

    std::vector<TLaid> laid_;       // live and let-go writes, in order
    std::size_t live_ = 0;          // of laid_
    std::size_t compactAt_ = 1024;  // live writes that start the next look for hidden ones
    // Live writes by the bin of their top-left corner, to find those a new one covers.
    static constexpr int LaidBinSize = 32;
    int laidColumns_ = 0;
    std::vector<std::vector<std::uint32_t>> laidBins_;
    mutable QImage surface_;  // made only when read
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
