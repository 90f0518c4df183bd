// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/canvas.h"

#include "platform/picturecache.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstring>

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
    surface_ = QImage();
    laid_.clear();
    live_ = 0;
    compactAt_ = 1024;
    const QSize size = clientRect.size().expandedTo(QSize(1, 1));
    laidColumns_ = (size.width() + LaidBinSize - 1) / LaidBinSize;
    laidBins_.assign(static_cast<std::size_t>(laidColumns_) *
                         static_cast<std::size_t>((size.height() + LaidBinSize - 1) / LaidBinSize),
                     {});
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
    Lay({lost, QPoint(), 0, true, true});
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
    if (moved_ * 2 > turn_) {
        // Laid out anew: copying it all costs less than finding what stays.
        LayAnew();
    } else {
        LayChanges();
    }
    Commit();
}

void TCanvas::LayAnew() {
    std::size_t next = 0;  // the next change
    for (std::size_t turn = 0; turn < turn_; ++turn) {
        const bool changed = next < changes_.size() && changes_[next].Turn == turn;
        const TDrawing& drawing = changed ? changes_[next++].Drawing : standing_[turn];
        Copy(drawing, drawing.Local);
        Changed(drawing.Local, true);
    }
}

void TCanvas::LayChanges() {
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
            Copy(drawing, drawing.Local);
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
                    Copy(drawing, part);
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
        for (const TLaid& laid : laid_)
            if (laid.Live && !laid.Clear) rows_[laid.Rows].Used = true;
        for (TRows& rows : rows_)
            if (!rows.Used) rows = TRows();
        rowsAdded_ = false;
    }
}

void TCanvas::Copy(const TDrawing& drawing, const QRect& clip) {
    const QRect target = TDirtyIndex::Meet(clip, drawing.Local);
    if (target.isEmpty()) return;
    // The picture's corner in area coordinates may lie left of or above the area.
    Lay({target, drawing.Place.topLeft() - area_.topLeft(), drawing.Rows, false, true});
    pixelsCopied_ += static_cast<std::uint64_t>(target.width()) * static_cast<std::uint64_t>(target.height());
}

void TCanvas::Lay(const TLaid& laid) {
    surface_ = QImage();
    // Earlier writes that this one covers whole are gone from the window; their corners lie in it.
    const QRect& target = laid.Target;
    for (int row = target.top() / LaidBinSize; row <= target.bottom() / LaidBinSize; ++row) {
        for (int column = target.left() / LaidBinSize; column <= target.right() / LaidBinSize; ++column) {
            std::vector<std::uint32_t>& bin =
                laidBins_[static_cast<std::size_t>(row) * static_cast<std::size_t>(laidColumns_) +
                          static_cast<std::size_t>(column)];
            for (std::size_t i = 0; i < bin.size();) {
                TLaid& earlier = laid_[bin[i]];
                if (target.contains(earlier.Target)) {
                    earlier.Live = false;
                    --live_;
                    bin[i] = bin.back();
                    bin.pop_back();
                } else {
                    ++i;
                }
            }
        }
    }
    laidBins_[LaidBin(target.topLeft())].push_back(static_cast<std::uint32_t>(laid_.size()));
    laid_.push_back(laid);
    ++live_;
    if (laid_.size() > 2 * live_ + 256) Rebin();
    if (live_ > compactAt_) Compact();
}

void TCanvas::Rebin() {
    std::size_t kept = 0;
    for (const TLaid& laid : laid_)
        if (laid.Live) laid_[kept++] = laid;
    laid_.resize(kept);
    for (std::vector<std::uint32_t>& bin : laidBins_) bin.clear();
    for (std::size_t i = 0; i < laid_.size(); ++i)
        laidBins_[LaidBin(laid_[i].Target.topLeft())].push_back(static_cast<std::uint32_t>(i));
}

void TCanvas::Compact() {
    // From the last write back: one that later ones hide whole is let go.
    QRegion covered;
    for (std::size_t i = laid_.size(); i-- > 0;) {
        TLaid& laid = laid_[i];
        if (!laid.Live) continue;
        if ((QRegion(laid.Target) - covered).isEmpty()) {
            laid.Live = false;
            --live_;
        } else {
            covered += laid.Target;
        }
    }
    Rebin();
    // Writes that each still show a pixel are kept; the next pass waits until as many came again.
    compactAt_ = std::max(2 * live_, 4 * standing_.size()) + 1024;
}

const QImage& TCanvas::Surface() const {
    if (!surface_.isNull()) return surface_;
    surface_ = QImage(area_.size().expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
    surface_.fill(0);
    uchar* const bits = surface_.bits();
    const qsizetype stride = surface_.bytesPerLine();
    for (const TLaid& laid : laid_) {
        if (!laid.Live) continue;
        const QRect& target = laid.Target;
        const auto rowBytes = static_cast<std::size_t>(target.width()) * 4;
        uchar* to = bits + target.y() * stride + target.x() * 4;
        if (laid.Clear) {
            for (int row = 0; row < target.height(); ++row, to += stride) std::memset(to, 0, rowBytes);
            continue;
        }
        const TRows& rows = rows_[laid.Rows];
        const uchar* from =
            rows.Bits + (target.y() - laid.Corner.y()) * rows.Stride + (target.x() - laid.Corner.x()) * 4;
        for (int row = 0; row < target.height(); ++row, to += stride, from += rows.Stride)
            std::memcpy(to, from, rowBytes);
    }
    return surface_;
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

void TCanvas::paintEvent(QPaintEvent* event) {
    if (shown_.isEmpty()) return;
    // Only opaque pixels are painted, each by the last write that reached it since it was last
    // cleared, so the writes are replayed in order as opaque rows rather than blended. A cleared
    // pixel that is shown was written again since.
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : event->region() & shown_) {
        for (const TLaid& laid : laid_) {
            if (!laid.Live || laid.Clear || !TDirtyIndex::Overlaps(laid.Target, rect)) continue;
            const QRect part = TDirtyIndex::Meet(laid.Target, rect);
            painter.drawImage(part.topLeft(), rows_[laid.Rows].Picture, part.translated(-laid.Corner));
        }
    }
}

}  // namespace grimstol
