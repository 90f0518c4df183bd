// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/dirtyindex.h"

namespace grimstol {

// Collects marked rectangles in a flat list and, on demand, threads their indexes into per-bin
// linked lists kept in one shared array. Marking only appends and widens the bounds; a lookup over
// many marks bins the pending ones first.
void TDirtyIndex::Reset(const QSize& size) {
    // Before the bins change size: the used ones are numbered for the old array.
    Clear();
    // Rounds up, so a width of 17 gives (17 + 15) / 16 = 2 columns.
    columns_ = (std::max(size.width(), 0) + BinSize - 1) / BinSize;
    rows_ = (std::max(size.height(), 0) + BinSize - 1) / BinSize;
    binHead_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), -1);
}

void TDirtyIndex::Mark(const QRect& rect, bool lost) {
    if (rect.isEmpty()) return;
    dirty_.push_back({rect, lost});
    // Stays parallel to dirty_; 0 matches no visit, since lookups skip that number.
    seen_.push_back(0);
    bounds_ = bounds_.isEmpty()
                  ? rect
                  : QRect(QPoint(std::min(bounds_.left(), rect.left()), std::min(bounds_.top(), rect.top())),
                          QPoint(std::max(bounds_.right(), rect.right()), std::max(bounds_.bottom(), rect.bottom())));
}

void TDirtyIndex::Bin(std::size_t dirty) {
    // Clipped to the grid, or the bin numbers could run outside binHead_.
    const QRect rect = Meet(dirty_[dirty].Rect, QRect(0, 0, columns_ * BinSize, rows_ * BinSize));
    if (rect.isEmpty()) return;
    for (int row = rect.top() / BinSize; row <= rect.bottom() / BinSize; ++row) {
        for (int column = rect.left() / BinSize; column <= rect.right() / BinSize; ++column) {
            std::ptrdiff_t& head = binHead_[BinOf(column, row)];
            if (head < 0) binsUsed_.push_back(BinOf(column, row));
            // The old head becomes Next, so the newest mark comes first.
            binEntries_.push_back({dirty, head});
            head = static_cast<std::ptrdiff_t>(binEntries_.size()) - 1;
        }
    }
}

void TDirtyIndex::Clear() {
    for (std::size_t bin : binsUsed_) binHead_[bin] = -1;
    binsUsed_.clear();
    binEntries_.clear();
    dirty_.clear();
    seen_.clear();
    binned_ = 0;
    bounds_ = QRect();
}

}  // namespace grimstol
