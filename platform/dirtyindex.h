// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// Rectangles of a surface marked dirty during one pass over its drawings, each with a flag that
// tells whether its pixels are lost (no drawing of the pass wrote them). A drawing asks which of
// them lie under it. A few are looked through one by one; many are sorted into square bins
// first, as late as a drawing asks, so that each finds only its neighbours.

#include <QRect>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace grimstol {

class TDirtyIndex {
public:
    struct TDirty {
        QRect Rect;
        bool Lost;
    };

    // A surface of this size, nothing marked.
    void Reset(const QSize& size);

    // Marks a rectangle inside the surface; an empty one is ignored.
    void Mark(const QRect& rect, bool lost);

    bool Empty() const { return dirty_.empty(); }
    // Whether anything marked may meet rect: a cheap test before ForEachUnder.
    bool MayMeet(const QRect& rect) const { return !dirty_.empty() && Overlaps(bounds_, rect); }

    // Calls visit(const TDirty&) once for each marked rectangle that meets rect, in no set order.
    template <class TVisit>
    void ForEachUnder(const QRect& rect, TVisit visit);

    // Forgets every mark, keeping the size.
    void Clear();

    // Whether the two rectangles share a pixel; false when either is empty. Qt's own rectangle
    // operations are not inline, and these run for every cell of a frame.
    static bool Overlaps(const QRect& a, const QRect& b) {
        return std::max(a.left(), b.left()) <= std::min(a.right(), b.right()) &&
               std::max(a.top(), b.top()) <= std::min(a.bottom(), b.bottom());
    }
    static QRect Meet(const QRect& a, const QRect& b) {
        return QRect(QPoint(std::max(a.left(), b.left()), std::max(a.top(), b.top())),
                     QPoint(std::min(a.right(), b.right()), std::min(a.bottom(), b.bottom())));
    }

private:
    static constexpr int BinSize = 16;
    // Up to this many are looked through without bins.
    static constexpr std::size_t FewDirty = 16;

    std::size_t BinOf(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
    }
    void Bin(std::size_t dirty);

    std::vector<TDirty> dirty_;
    QRect bounds_;  // of every mark

    int columns_ = 0, rows_ = 0;
    struct TBinEntry {
        std::size_t Dirty;
        std::ptrdiff_t Next;  // the next entry of the same bin, or -1
    };
    std::vector<std::ptrdiff_t> binHead_;  // the first entry of each bin, or -1
    std::vector<TBinEntry> binEntries_;
    std::vector<std::size_t> binsUsed_;  // bins whose head is set, to clear them quickly
    std::size_t binned_ = 0;             // marks before this one are in the bins
    // A mark under several bins of one drawing is visited once: seen_ holds the visit it was
    // last seen in.
    std::vector<std::uint32_t> seen_;
    std::uint32_t visit_ = 0;
};

template <class TVisit>
void TDirtyIndex::ForEachUnder(const QRect& rect, TVisit visit) {
    if (dirty_.size() <= FewDirty) {
        for (const TDirty& dirty : dirty_)
            if (Overlaps(dirty.Rect, rect)) visit(dirty);
        return;
    }
    for (; binned_ < dirty_.size(); ++binned_) Bin(binned_);
    if (++visit_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        visit_ = 1;
    }
    const QRect within = Meet(rect, QRect(0, 0, columns_ * BinSize, rows_ * BinSize));
    if (within.isEmpty()) return;
    for (int row = within.top() / BinSize; row <= within.bottom() / BinSize; ++row) {
        for (int column = within.left() / BinSize; column <= within.right() / BinSize; ++column) {
            for (std::ptrdiff_t e = binHead_[BinOf(column, row)]; e >= 0;
                 e = binEntries_[static_cast<std::size_t>(e)].Next) {
                const std::size_t index = binEntries_[static_cast<std::size_t>(e)].Dirty;
                if (seen_[index] == visit_) continue;
                seen_[index] = visit_;
                if (Overlaps(dirty_[index].Rect, rect)) visit(dirty_[index]);
            }
        }
    }
}

}  // namespace grimstol
