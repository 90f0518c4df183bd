// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/canvas.h"

#include "platform/picturecache.h"

#include <QPaintEvent>
#include <QPainter>

#include <cstdlib>
#include <cstring>
#include <new>

namespace grimstol {

// Why a batch may skip a picture. The last batch left on the surface, at every pixel one of its
// drawings covers, the last of them that covers it (a drawing replaces what lies under it),
// except where something was forgotten since. The new batch ends, at every pixel, with its own
// last drawing there. Where that is, turn for turn, the same picture at the same place as before,
// and nothing of this batch has written the pixel, the pixel already holds it. So a changed
// picture is copied whole and its pixels become dirty; so are, from the start, the forgotten
// pixels and those under a drawing of the last batch that is gone from its place (its turn cut
// off, or moved), which may now belong to another. A repeated picture is copied only where it
// meets dirty pixels, and every later drawing over a dirty pixel writes it too, so the last
// drawing there has the last word.

TCanvas::TCanvas(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TCanvas::SetArea(const QRect& clientRect) {
    setGeometry(clientRect);
    area_ = clientRect;
    // Zeroed memory is transparent: its pages cost nothing until something is drawn on them.
    const QSize size = clientRect.size().expandedTo(QSize(0, 0));
    const auto stride = static_cast<qsizetype>(size.width()) * 4;
    void* pixels = std::calloc(static_cast<std::size_t>(stride) * static_cast<std::size_t>(size.height()) + 1, 1);
    if (!pixels) throw std::bad_alloc();
    surface_ = QImage(
        static_cast<uchar*>(pixels), size.width(), size.height(), stride, QImage::Format_ARGB32_Premultiplied,
        [](void* memory) { std::free(memory); }, pixels);
    stale_ = QRegion();
    surfaceStride_ = surface_.bytesPerLine();
    turn_ = 0;
    changes_.clear();
    moved_ = 0;
    standing_.clear();
    forgotten_.clear();
    rows_.clear();
    lastRows_ = 0;
    rowsAdded_ = false;
    changed_.clear();
    dirty_.Reset(clientRect.size());
    opaque_ = QRegion();
    Flush();
    update();
}

std::size_t TCanvas::RowsOf(const QImage& picture, qint64 key) {
    // A frame lays a handful of pictures, mostly the same one many times in a row.
    if (lastRows_ < rows_.size() && rows_[lastRows_].Key == key && !rows_[lastRows_].Picture.isNull()) return lastRows_;
    std::size_t free = rows_.size();
    for (std::size_t slot = 0; slot < rows_.size(); ++slot) {
        if (rows_[slot].Picture.isNull()) {
            free = std::min(free, slot);
        } else if (rows_[slot].Key == key) {
            return lastRows_ = slot;
        }
    }
    if (free == rows_.size()) rows_.emplace_back();
    TRows& rows = rows_[free];
    rows.Key = key;
    rows.Picture = InDrawingFormat(picture);
    rows.Bits = rows.Picture.constBits();
    rows.Stride = rows.Picture.bytesPerLine();
    rows.Size = rows.Picture.size();
    rows.Used = true;
    rowsAdded_ = true;
    return lastRows_ = free;
}

void TCanvas::DrawNew(int x, int y, const QImage& picture, qint64 key) {
    if (key == 0) return;  // a null picture
    const std::size_t rows = RowsOf(picture, key);
    const QRect place(QPoint(x, y), rows_[rows].Size);
    const QRect local = Local(place);
    if (local.isEmpty()) return;
    const bool moved = turn_ < standing_.size() && standing_[turn_].Place != place;
    if (moved) ++moved_;
    changes_.push_back(TChange{turn_, moved, {key, place, local, rows}});
    ++turn_;
    if (batch_ == 0) {
        Apply();
        Flush();
    }
}

void TCanvas::Forget(const QRect& clientRect) {
    const QRect lost = Local(clientRect);
    if (lost.isEmpty()) return;
    // What was drawn before goes first.
    if (turn_ > 0) Apply();
    stale_ += lost;
    forgotten_.push_back(lost);
    Changed(lost, false);
    if (batch_ == 0) Flush();
}

void TCanvas::EndBatch() {
    if (--batch_ > 0) return;
    Apply();
    Flush();
}

void TCanvas::Apply() {
    // An empty batch leaves the surface, and what is known of it, as it was.
    if (turn_ == 0) return;
    uchar* const surface = surface_.bits();
    if (moved_ * 2 > turn_) {
        // Laid out anew: copying it all costs less than finding what stays.
        LayAnew(surface);
    } else {
        LayChanges(surface);
    }
    Commit();
}

void TCanvas::LayAnew(uchar* surface) {
    std::size_t next = 0;  // the next change
    for (std::size_t turn = 0; turn < turn_; ++turn) {
        const bool changed = next < changes_.size() && changes_[next].Turn == turn;
        const TDrawing& drawing = changed ? changes_[next++].Drawing : standing_[turn];
        Copy(surface, drawing, drawing.Local);
        Changed(drawing.Local, true);
    }
}

void TCanvas::LayChanges(uchar* surface) {
    for (const QRect& lost : forgotten_) dirty_.Mark(lost, true);
    // Where a drawing of the last batch lay that this one does not repeat at the same place,
    // the pixels may now belong to an earlier drawing of this batch.
    if (moved_ > 0) {
        for (const TChange& change : changes_)
            if (change.Moved) dirty_.Mark(standing_[change.Turn].Local, true);
    }
    for (std::size_t turn = turn_; turn < standing_.size(); ++turn) dirty_.Mark(standing_[turn].Local, true);

    std::size_t next = 0;  // the next change
    for (std::size_t turn = 0; turn < turn_;) {
        if (next < changes_.size() && changes_[next].Turn == turn) {
            const TDrawing& drawing = changes_[next++].Drawing;
            Copy(surface, drawing, drawing.Local);
            // A later repeated picture that overlaps it must be laid again over it; when every
            // turn left is a change, none is.
            if (changes_.size() - next != turn_ - turn - 1) dirty_.Mark(drawing.Local, false);
            Changed(drawing.Local, true);
            ++turn;
        } else if (dirty_.Empty()) {
            // Nothing to lay again before the next change.
            turn = next < changes_.size() ? changes_[next].Turn : turn_;
        } else {
            const TDrawing& drawing = standing_[turn];
            if (dirty_.MayMeet(drawing.Local)) {
                dirty_.ForEachUnder(drawing.Local, [&](const TDirtyIndex::TDirty& dirty) {
                    const QRect part = TDirtyIndex::Meet(drawing.Local, dirty.Rect);
                    Copy(surface, drawing, part);
                    // Pixels written by a changed picture are already to be repainted.
                    if (dirty.Lost) Changed(part, true);
                });
            }
            ++turn;
        }
    }
    dirty_.Clear();
}

void TCanvas::Commit() {
    // What now stands: a repeated turn keeps its record.
    for (const TChange& change : changes_) {
        if (change.Turn < standing_.size())
            standing_[change.Turn] = change.Drawing;
        else
            standing_.push_back(change.Drawing);  // turns past the last batch's come in order
    }
    standing_.resize(turn_);
    turn_ = 0;
    changes_.clear();
    moved_ = 0;
    forgotten_.clear();
    // Rows that no standing drawing lays any more are let go, looked for only when new ones came:
    // otherwise the standing drawings lay the same pictures as before.
    if (rowsAdded_) {
        for (TRows& rows : rows_) rows.Used = false;
        for (const TDrawing& drawing : standing_) rows_[drawing.Rows].Used = true;
        for (TRows& rows : rows_)
            if (!rows.Used) rows = TRows();
        rowsAdded_ = false;
    }
}

namespace {

// Rows of opaque pixels, Bytes long: a fixed size the compiler lays out as a few moves.
template <std::size_t Bytes>
void CopyRows(uchar* to, qsizetype toStride, const uchar* from, qsizetype fromStride, int rows) {
    for (int row = 0; row < rows; ++row, to += toStride, from += fromStride) std::memcpy(to, from, Bytes);
}

// Most pictures laid are a board's tiles, 30 pixels wide.
constexpr std::size_t TileRowBytes = 30 * 4;

}  // namespace

void TCanvas::Copy(uchar* surface, const TDrawing& drawing, const QRect& clip) {
    const QRect target = TDirtyIndex::Meet(clip, drawing.Local);
    if (target.isEmpty()) return;
    const TRows& rows = rows_[drawing.Rows];
    // The picture's corner in area coordinates may lie left of or above the area.
    const QPoint corner = drawing.Place.topLeft() - area_.topLeft();
    const auto rowBytes = static_cast<std::size_t>(target.width()) * 4;
    uchar* to = surface + target.y() * surfaceStride_ + target.x() * 4;
    const uchar* from = rows.Bits + (target.y() - corner.y()) * rows.Stride + (target.x() - corner.x()) * 4;
    if (rowBytes == TileRowBytes) {
        CopyRows<TileRowBytes>(to, surfaceStride_, from, rows.Stride, target.height());
    } else {
        for (int row = 0; row < target.height(); ++row, to += surfaceStride_, from += rows.Stride)
            std::memcpy(to, from, rowBytes);
    }
    pixelsCopied_ += static_cast<std::uint64_t>(target.width()) * static_cast<std::uint64_t>(target.height());
}

void TCanvas::Changed(const QRect& areaRect, bool opaque) {
    // Neighbours in a row join, so a whole board is a handful of rectangles.
    if (!changed_.empty()) {
        TChanged& last = changed_.back();
        if (last.Opaque == opaque && last.Rect.top() == areaRect.top() && last.Rect.height() == areaRect.height() &&
            last.Rect.right() + 1 == areaRect.left()) {
            last.Rect.setRight(areaRect.right());
            return;
        }
    }
    changed_.push_back({areaRect, opaque});
}

void TCanvas::Flush() {
    if (!changed_.empty()) {
        // In drawing order each rectangle mostly comes after the last: the region appends it.
        QRegion region;
        for (const TChanged& changed : changed_) {
            region += changed.Rect;
            if (changed.Opaque)
                opaque_ += changed.Rect;
            else
                opaque_ -= changed.Rect;
        }
        changed_.clear();
        // What was drawn over since it was forgotten holds its picture.
        if (!stale_.isEmpty()) stale_ -= opaque_;
        update(region);
    }
    if (opaque_ == shown_) return;
    // The canvas is shown only where it is opaque, and there Qt paints nothing under it; where
    // nothing drawn remains, the window shows what lies below. With nothing opaque it is not
    // shown at all: an empty mask would mean all of it.
    shown_ = opaque_;
    if (shown_.isEmpty()) {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        clearMask();
    } else {
        setAttribute(Qt::WA_OpaquePaintEvent, true);
        setMask(shown_);
    }
}

void TCanvas::ClearStale() const {
    // Every pixel drawn since it was forgotten is in opaque_; the rest is to be transparent.
    const QRegion clear = stale_ - opaque_;
    stale_ = QRegion();
    uchar* const surface = surface_.bits();
    for (const QRect& rect : clear) {
        for (int row = rect.top(); row <= rect.bottom(); ++row)
            std::memset(surface + row * surfaceStride_ + rect.x() * 4, 0, static_cast<std::size_t>(rect.width()) * 4);
    }
}

void TCanvas::paintEvent(QPaintEvent* event) {
    if (shown_.isEmpty()) return;
    // Only opaque pixels are painted, so they are copied as opaque rows rather than blended:
    // the same pixels read as Format_RGB32.
    const QImage rows(surface_.constBits(), surface_.width(), surface_.height(), surface_.bytesPerLine(),
                      QImage::Format_RGB32);
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : event->region() & shown_) painter.drawImage(rect.topLeft(), rows, rect);
}

}  // namespace grimstol
