// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include <gtest/gtest.h>

#include <QSet>

#include "tests/tools/picture_files.h"

namespace grimstol {

namespace {

// Compares the two embedded pictures, pixel by pixel, with a written description of how they are
// drawn. Picture loads and decodes a record, At reads one opaque colour, and Extent and Runs
// measure where a colour lies and how wide its strokes are. The welcome tests hold those
// measurements against the Words table and the OnFrame rule, while the explosion tests hold single
// pixels against sample points. Colours are matched exactly, so a blended edge pixel fails the
// checks on allowed colours.
const QRgb White = qRgb(255, 255, 255), Fuchsia = qRgb(255, 0, 255), Green = qRgb(0, 128, 0), Blue = qRgb(0, 0, 255),
           Teal = qRgb(0, 128, 128), Red = qRgb(255, 0, 0), Lime = qRgb(0, 255, 0), Aqua = qRgb(0, 255, 255),
           Yellow = qRgb(255, 255, 0);

// A file that cannot be read or decoded gives a null image of size 0 x 0, which the tests that
// assert the size report first.
QImage Picture(const char* file) {
    return DecodeRecord(ReadWholeFile(AssetPath(file))).convertToFormat(QImage::Format_RGB32);
}

// qRgb sets the alpha byte to 255, so the pixel gets the same byte before the two are compared as
// whole numbers.
QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

// The smallest rectangle holding every pixel of the colour (null when there is none).
QRect Extent(const QImage& image, QRgb colour) {
    // Uniting a null rectangle with another gives the other, so the first match sets r and later
    // ones can only widen it.
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (At(image, x, y) == colour) r |= QRect(x, y, 1, 1);
    return r;
}

// Lengths of the runs of `colour` along row y, within [left, right].
std::vector<int> Runs(const QImage& image, int y, int left, int right, QRgb colour) {
    std::vector<int> runs;
    int run = 0;
    // The extra step past `right` closes a run that ends on the right edge. The bound is tested
    // before At, so that step reads no pixel. Two matching pixels, one other and three matching
    // give {2, 3}.
    for (int x = left; x <= right + 1; ++x) {
        if (x <= right && At(image, x, y) == colour)
            ++run;
        else if (run > 0)
            runs.push_back(std::exchange(run, 0));
    }
    return runs;
}

// Each word has a colour of its own, different from the frame's, so Extent can find a word by
// colour alone.
struct TWord {
    const char* Name;
    QRgb Colour;
    QRect Box;  // from the corners, both included
    int Stroke;
};

const TWord Words[] = {
    {"ВАС", Fuchsia, QRect(QPoint(237, 13), QPoint(552, 178)), 8},
    {"ПРИВЕТСТВУЕТ", Green, QRect(QPoint(54, 211), QPoint(785, 296)), 4},
    {"GRIM", Teal, QRect(QPoint(59, 385), QPoint(423, 546)), 4},
    {"STOL!", Red, QRect(QPoint(450, 385), QPoint(870, 546)), 6},
};

const QRect Frame(QPoint(19, 192), QPoint(832, 322));

// The outline is two pixels thick and lies inside Frame: columns 19, 20, 831 and 832, and rows
// 192, 193, 321 and 322.
bool OnFrame(int x, int y) { return Frame.contains(x, y) && !Frame.adjusted(2, 2, -2, -2).contains(x, y); }

}  // namespace

TEST(WelcomePicture, EachWordFillsItsBoxInItsColourAndNowhereElse) {
    const QImage image = Picture("welcome.picture");
    ASSERT_EQ(image.size(), QSize(900, 600));
    for (const TWord& w : Words) {
        SCOPED_TRACE(w.Name);
        // The whole image is searched, not just the box, so a stray pixel of this colour anywhere
        // widens the ink and fails the containment check.
        const QRect ink = Extent(image, w.Colour);
        ASSERT_FALSE(ink.isNull());
        // The edge checks below need this one beside them: ink spilling over an edge makes a
        // difference negative, which would still pass as at most 1.
        EXPECT_TRUE(w.Box.contains(ink)) << "ink " << ink.left() << "," << ink.top() << " .. " << ink.right() << ","
                                         << ink.bottom();
        // The strokes reach all four edges of the box, give or take a pixel of rounding.
        EXPECT_LE(ink.left() - w.Box.left(), 1);
        EXPECT_LE(ink.top() - w.Box.top(), 1);
        EXPECT_LE(w.Box.right() - ink.right(), 1);
        EXPECT_LE(w.Box.bottom() - ink.bottom(), 1);
        // Across the middle row the narrowest crossing is an upright stroke: the stroke width.
        const std::vector<int> runs = Runs(image, w.Box.center().y(), w.Box.left(), w.Box.right(), w.Colour);
        // Stops here on too few crossings; min_element on an empty list would return an end
        // iterator that must not be dereferenced.
        ASSERT_GE(runs.size(), 4u);
        const int narrowest = *std::min_element(runs.begin(), runs.end());
        EXPECT_GE(narrowest, w.Stroke - 1);
        EXPECT_LE(narrowest, w.Stroke + 1);
    }
}

TEST(WelcomePicture, ExclamationMarkHasAThickStem) {
    const QImage image = Picture("welcome.picture");
    // Row 440 within the box of "STOL!". The mark is the last character, so its stem is the last
    // run.
    const std::vector<int> runs = Runs(image, 440, 450, 870, Red);
    ASSERT_FALSE(runs.empty());
    EXPECT_GE(runs.back(), 12);
    EXPECT_LE(runs.back(), 14);
}

TEST(WelcomePicture, WhiteGroundWithTheBlueFrameAndOnlyTheWordColours) {
    const QImage image = Picture("welcome.picture");
    const QSet<QRgb> allowed = {White, Fuchsia, Green, Blue, Teal, Red};
    int white = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = At(image, x, y);
            ASSERT_TRUE(allowed.contains(c)) << "odd colour at " << x << "," << y;
            // Comparing the two conditions checks both directions: a gap in the frame fails, and
            // so does blue anywhere else.
            ASSERT_EQ(c == Blue, OnFrame(x, y)) << "frame at " << x << "," << y;
            white += c == White;
        }
    // More than 432000 of the 540000 pixels must be white.
    EXPECT_GT(white, 900 * 600 * 8 / 10);
    // Points in the gaps: (450, 185) lies between the first word's box, ending at row 178, and the
    // frame, starting at 192; (436, 470) lies between "GRIM" and "STOL!"; (25, 250) is just inside
    // the frame.
    for (QPoint p : {QPoint(0, 0), QPoint(899, 599), QPoint(100, 100), QPoint(450, 185), QPoint(450, 360),
                     QPoint(436, 470), QPoint(880, 470), QPoint(840, 250), QPoint(25, 250)})
        EXPECT_EQ(At(image, p.x(), p.y()), White) << p.x() << "," << p.y();
}

TEST(ExplosionPicture, GroundCrossStarDiscAndSparksSitWhereDrawn) {
    const QImage image = Picture("explosion.picture");
    ASSERT_EQ(image.size(), QSize(90, 90));
    struct TSample {
        int X, Y;
        QRgb Colour;
        const char* What;
    };
    // Pairs of samples on either side of an edge pin the bars down: the upright one covers columns
    // 42 to 46, the level one rows 42 to 45. The "bar broken" points lie within those columns or
    // rows but must show yellow, so the star has to be drawn over the bars.
    const TSample samples[] = {
        {30, 10, Lime, "ground"},         {60, 80, Lime, "ground"},         {88, 30, Lime, "ground"},
        {44, 3, Lime, "above the cross"}, {42, 8, Aqua, "vertical bar"},    {46, 8, Aqua, "vertical bar"},
        {44, 89, Aqua, "vertical bar"},   {41, 80, Lime, "beside the bar"}, {47, 80, Lime, "beside the bar"},
        {1, 42, Aqua, "horizontal bar"},  {89, 45, Aqua, "horizontal bar"}, {80, 41, Lime, "above the bar"},
        {80, 46, Lime, "below the bar"},  {12, 12, Red, "corner disc"},     {77, 12, Red, "corner disc"},
        {12, 77, Red, "corner disc"},     {77, 77, Red, "corner disc"},     {3, 12, Lime, "outside a disc"},
        {44, 44, Red, "star centre"},     {52, 47, Yellow, "a sector"},     {37, 40, Yellow, "a sector"},
        {44, 32, Red, "a spoke"},         {56, 44, Red, "a spoke"},         {35, 35, Red, "a spoke"},
        {27, 27, Red, "dot in an arm"},   {61, 61, Red, "dot in an arm"},   {24, 24, Fuchsia, "an arm"},
        {64, 24, Fuchsia, "an arm"},      {24, 64, Fuchsia, "an arm"},      {64, 64, Fuchsia, "an arm"},
        {19, 19, Yellow, "a tip"},        {69, 69, Yellow, "a tip"},        {42, 30, Yellow, "bar broken"},
        {46, 58, Yellow, "bar broken"},   {30, 43, Yellow, "bar broken"},   {58, 45, Yellow, "bar broken"},
    };
    for (const TSample& s : samples) EXPECT_EQ(At(image, s.X, s.Y), s.Colour) << s.What << " at " << s.X << "," << s.Y;
    const QSet<QRgb> allowed = {Lime, Aqua, Red, Fuchsia, Yellow};
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 90; ++x) ASSERT_TRUE(allowed.contains(At(image, x, y))) << x << "," << y;
}

TEST(ExplosionPicture, RedMarksEveryTenthPixelOfTheTopRowAndLeftColumn) {
    const QImage image = Picture("explosion.picture");
    // The marks fall on 9, 19 and so on up to 89. None of them lies in rows 42 to 45, so marks and
    // bar never compete for a pixel.
    for (int i = 0; i < 90; ++i) {
        const QRgb between = i >= 42 && i <= 45 ? Aqua : Lime;  // the bar reaches the left edge
        EXPECT_EQ(At(image, i, 0), i % 10 == 9 ? Red : Lime) << "top row at " << i;
        EXPECT_EQ(At(image, 0, i), i % 10 == 9 ? Red : between) << "left column at " << i;
    }
}

}  // namespace grimstol
