// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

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
    surface_ = QImage(clientRect.size(), QImage::Format_ARGB32_Premultiplied);
    surface_.fill(Qt::transparent);
    surfaceStride_ = surface_.bytesPerLine();
    turn_ = 0;
    changes_.clear();
    moved_ = 0;
    standing_.clear();
    forgotten_.clear();
    changed_.clear();
    binColumns_ = (clientRect.width() + BinSize - 1) / BinSize;
    binRows_ = (clientRect.height() + BinSize - 1) / BinSize;
    // Before the bins change size: the used ones are numbered for the old array.
    ClearDirty();
    binHead_.assign(static_cast<std::size_t>(binColumns_) * static_cast<std::size_t>(binRows_), -1);
    update();
}

void TCanvas::DrawNew(int x, int y, const QImage& picture, qint64 key) {
    if (picture.isNull()) return;
    const QRect place(QPoint(x, y), picture.size());
    const QRect local = Local(place);
    if (local.isEmpty()) return;
    const bool moved = turn_ < standing_.size() && standing_[turn_].Place != place;
    if (moved) ++moved_;
    // Held until the batch is laid, and then as the standing picture of its turn. Opaque 32-bit
    // rows copy straight onto the surface.
    TChange& change = changes_.emplace_back(TChange{turn_, moved, {place, local, key, picture}});
    QImage& held = change.Drawing.Picture;
    if (held.format() != QImage::Format_RGB32) held = held.convertToFormat(QImage::Format_RGB32);
    change.Drawing.Bits = held.constBits();
    change.Drawing.Stride = held.bytesPerLine();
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
    uchar* dest = surface_.bits();
    for (int row = lost.top(); row <= lost.bottom(); ++row)
        std::memset(dest + row * surfaceStride_ + lost.x() * 4, 0, static_cast<std::size_t>(lost.width()) * 4);
    forgotten_.push_back(lost);
    Changed(lost);
    if (batch_ == 0) Flush();
}

void TCanvas::EndBatch() {
    if (--batch_ > 0) return;
    Apply();
    Flush();
}

void TCanvas::Apply() {
    // An empty batch leaves the surface, and what is known of it, as it was.
    const std::size_t turns = turn_;
    if (turns == 0) return;
    uchar* surface = surface_.bits();
    std::size_t next = 0;  // the next change
    const auto changeAt = [&](std::size_t turn) { return next < changes_.size() && changes_[next].Turn == turn; };

    if (moved_ * 2 > turns) {
        // Laid out anew: copying it all costs less than finding what stays.
        for (std::size_t turn = 0; turn < turns; ++turn) {
            const TStanding& drawing = changeAt(turn) ? changes_[next++].Drawing : standing_[turn];
            Copy(surface, drawing, drawing.Local);
            Changed(drawing.Local);
        }
    } else {
        for (const QRect& lost : forgotten_) MarkDirty(lost, true);
        // Where a drawing of the last batch lay that this one does not repeat at the same place,
        // the pixels may now belong to an earlier drawing of this batch.
        if (moved_ > 0) {
            for (const TChange& change : changes_)
                if (change.Moved) MarkDirty(standing_[change.Turn].Local, true);
        }
        for (std::size_t turn = turns; turn < standing_.size(); ++turn) MarkDirty(standing_[turn].Local, true);
        for (std::size_t turn = 0; turn < turns;) {
            if (changeAt(turn)) {
                const TStanding& drawing = changes_[next++].Drawing;
                Copy(surface, drawing, drawing.Local);
                // A later repeated picture that overlaps it must be laid again over it.
                MarkDirty(drawing.Local, false);
                Changed(drawing.Local);
                ++turn;
            } else if (dirty_.empty()) {
                turn = next < changes_.size() ? changes_[next].Turn : turns;
            } else {
                const TStanding& drawing = standing_[turn];
                if (Overlaps(dirtyBounds_, drawing.Local)) {
                    ForEachDirtyUnder(drawing.Local, [&](const TDirty& dirty) {
                        const QRect part = Meet(drawing.Local, dirty.Rect);
                        Copy(surface, drawing, part);
                        // Pixels written by a changed picture are already to be repainted.
                        if (dirty.Lost) Changed(part);
                    });
                }
                ++turn;
            }
        }
        ClearDirty();
    }

    // What now stands: a repeated turn's picture stays as it is.
    for (TChange& change : changes_) {
        if (change.Turn < standing_.size())
            standing_[change.Turn] = std::move(change.Drawing);
        else
            standing_.push_back(std::move(change.Drawing));  // turns past the last batch's come in order
    }
    standing_.resize(turns);
    turn_ = 0;
    changes_.clear();
    moved_ = 0;
    forgotten_.clear();
}

void TCanvas::Copy(uchar* surface, const TStanding& drawing, const QRect& clip) {
    const QRect target = Meet(clip, drawing.Local);
    if (target.isEmpty()) return;
    // The picture's corner in area coordinates may lie left of or above the area.
    const QPoint corner = drawing.Place.topLeft() - area_.topLeft();
    const int sourceX = target.x() - corner.x();
    const int sourceY = target.y() - corner.y();
    const auto rowBytes = static_cast<std::size_t>(target.width()) * 4;
    const qsizetype destStride = surfaceStride_;
    uchar* dest = surface + target.y() * destStride + target.x() * 4;
    const uchar* from = drawing.Bits + sourceY * drawing.Stride + sourceX * 4;
    for (int row = 0; row < target.height(); ++row, dest += destStride, from += drawing.Stride)
        std::memcpy(dest, from, rowBytes);
    pixelsCopied_ += static_cast<std::uint64_t>(target.width()) * static_cast<std::uint64_t>(target.height());
}

void TCanvas::MarkDirty(const QRect& areaRect, bool lost) {
    if (areaRect.isEmpty()) return;
    dirty_.push_back({areaRect, lost});
    dirtySeen_.push_back(0);
    dirtyBounds_ = dirtyBounds_.isEmpty() ? areaRect
                                          : QRect(QPoint(std::min(dirtyBounds_.left(), areaRect.left()),
                                                         std::min(dirtyBounds_.top(), areaRect.top())),
                                                  QPoint(std::max(dirtyBounds_.right(), areaRect.right()),
                                                         std::max(dirtyBounds_.bottom(), areaRect.bottom())));
}

void TCanvas::Bin(int dirty) {
    const QRect& rect = dirty_[static_cast<std::size_t>(dirty)].Rect;
    for (int by = rect.top() / BinSize; by <= rect.bottom() / BinSize; ++by) {
        for (int bx = rect.left() / BinSize; bx <= rect.right() / BinSize; ++bx) {
            int& head = binHead_[static_cast<std::size_t>(by * binColumns_ + bx)];
            if (head < 0) binsUsed_.push_back(by * binColumns_ + bx);
            binEntries_.push_back({dirty, head});
            head = static_cast<int>(binEntries_.size()) - 1;
        }
    }
}

template <class TVisit>
void TCanvas::ForEachDirtyUnder(const QRect& areaRect, TVisit visit) {
    // A few are looked through; many are binned first, as late as a drawing asks.
    constexpr std::size_t FewDirty = 16;
    if (dirty_.size() <= FewDirty) {
        for (const TDirty& dirty : dirty_)
            if (Overlaps(dirty.Rect, areaRect)) visit(dirty);
        return;
    }
    for (; binned_ < dirty_.size(); ++binned_) Bin(static_cast<int>(binned_));
    if (++visit_ == 0) {
        std::fill(dirtySeen_.begin(), dirtySeen_.end(), 0);
        visit_ = 1;
    }
    for (int by = areaRect.top() / BinSize; by <= areaRect.bottom() / BinSize; ++by) {
        for (int bx = areaRect.left() / BinSize; bx <= areaRect.right() / BinSize; ++bx) {
            for (int e = binHead_[static_cast<std::size_t>(by * binColumns_ + bx)]; e >= 0;
                 e = binEntries_[static_cast<std::size_t>(e)].Next) {
                const auto index = static_cast<std::size_t>(binEntries_[static_cast<std::size_t>(e)].Dirty);
                if (dirtySeen_[index] == visit_) continue;
                dirtySeen_[index] = visit_;
                if (Overlaps(dirty_[index].Rect, areaRect)) visit(dirty_[index]);
            }
        }
    }
}

void TCanvas::ClearDirty() {
    for (int bin : binsUsed_) binHead_[static_cast<std::size_t>(bin)] = -1;
    binsUsed_.clear();
    binEntries_.clear();
    dirty_.clear();
    dirtySeen_.clear();
    binned_ = 0;
    dirtyBounds_ = QRect();
}

void TCanvas::Changed(const QRect& areaRect) {
    // Neighbours in a row join, so a whole board is a handful of rectangles.
    if (!changed_.empty()) {
        QRect& last = changed_.back();
        if (last.top() == areaRect.top() && last.height() == areaRect.height() && last.right() + 1 == areaRect.left()) {
            last.setRight(areaRect.right());
            return;
        }
    }
    changed_.push_back(areaRect);
}

void TCanvas::Flush() {
    if (changed_.empty()) return;
    // In drawing order each rectangle mostly comes after the last: the region appends it.
    QRegion region;
    for (const QRect& rect : changed_) region += rect;
    changed_.clear();
    update(region);
}

void TCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (const QRect& rect : event->region()) painter.drawImage(rect.topLeft(), surface_, rect);
}

}  // namespace grimstol
