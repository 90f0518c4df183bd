// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/dirtyindex.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace grimstol {
namespace {

std::string Describe(const QRect& r) {
    std::ostringstream out;
    out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return out.str();
}

// Marks and questions at random against the plain answer (every mark looked at): each mark that
// meets the question is visited exactly once, with its flag, and no other. The surfaces are of
// sizes that are and are not whole bins; the counts stay below and go well past the point where
// the index sorts its marks into bins, and marks also come between questions, after the index
// has sorted the earlier ones.
TEST(TDirtyIndex, VisitsEachMarkUnderARectangleOnce) {
    std::mt19937 random(11);
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    TDirtyIndex index;
    for (const QSize size : {QSize(916, 635), QSize(64, 48), QSize(17, 300), QSize(1, 1), QSize(916, 635)}) {
        index.Reset(size);
        for (int round = 0; round < 60; ++round) {
            std::vector<TDirtyIndex::TDirty> marks;
            const int count = round % 3 == 0 ? below(16) : below(400);
            for (int step = 0; step < count + 40; ++step) {
                if (step < count && below(3) != 0) {
                    // Inside the surface, from a pixel to all of it.
                    const int x = below(size.width()), y = below(size.height());
                    const QRect rect(x, y, 1 + below(size.width() - x), 1 + below(std::min(size.height() - y, 90)));
                    const bool lost = below(2) == 0;
                    index.Mark(rect, lost);
                    marks.push_back({rect, lost});
                    continue;
                }
                // Questions may reach past the surface.
                const QRect question(below(size.width() + 40) - 20, below(size.height() + 40) - 20, 1 + below(120),
                                     1 + below(120));
                std::map<std::size_t, int> visits;
                index.ForEachUnder(question, [&](const TDirtyIndex::TDirty& dirty) {
                    // Marks are told apart by their place in marks: equal ones are counted together.
                    for (std::size_t i = 0; i < marks.size(); ++i)
                        if (marks[i].Rect == dirty.Rect && marks[i].Lost == dirty.Lost) {
                            ++visits[i];
                            break;
                        }
                });
                std::map<std::size_t, int> expected;
                for (std::size_t i = 0; i < marks.size(); ++i) {
                    if (!marks[i].Rect.intersects(question)) continue;
                    std::size_t first = i;  // equal marks are counted under the first of them
                    for (std::size_t j = 0; j < i; ++j)
                        if (marks[j].Rect == marks[i].Rect && marks[j].Lost == marks[i].Lost) {
                            first = j;
                            break;
                        }
                    ++expected[first];
                }
                ASSERT_EQ(visits, expected) << "surface " << size.width() << "x" << size.height() << ", round " << round
                                            << ", " << marks.size() << " marks, question " << Describe(question);
                // The cheap test may say yes wrongly, never no.
                if (!expected.empty()) {
                    ASSERT_TRUE(index.MayMeet(question)) << Describe(question);
                }
            }
            ASSERT_EQ(index.Empty(), marks.empty());
            index.Clear();
            ASSERT_TRUE(index.Empty());
            ASSERT_FALSE(index.MayMeet(QRect(0, 0, size.width(), size.height())));
        }
    }
}

TEST(TDirtyIndex, IgnoresEmptyMarks) {
    TDirtyIndex index;
    index.Reset(QSize(100, 100));
    index.Mark(QRect(10, 10, 0, 5), true);
    index.Mark(QRect(), false);
    EXPECT_TRUE(index.Empty());
    int visits = 0;
    index.ForEachUnder(QRect(0, 0, 100, 100), [&](const TDirtyIndex::TDirty&) { ++visits; });
    EXPECT_EQ(visits, 0);
}

}  // namespace
}  // namespace grimstol
