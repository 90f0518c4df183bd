// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// What the player reads off the window: long negative numbers keep their
// minus sign in view, disabled text is readable, the menu's separator is a
// line alone.

#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QHash>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <limits>

#include "harness.h"
#include "platform/menus.h"

namespace grimstol {
namespace {

double Luminance(const QColor& colour) {
    const auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text drawn in a grab of a control, inside its frame of inset pixels.
struct TInk {
    QColor Face;     // the commonest colour: the control's background
    QColor Darkest;  // the text's own colour, where a stroke covers whole pixels
    QRect FirstGlyph;
    bool Found = false;
};

TInk InkOf(const QImage& grab, int inset) {
    TInk ink;
    const QRect inside = grab.rect().adjusted(inset, inset, -inset, -inset);
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) ++counts[grab.pixel(x, y)];
    QRgb face = 0;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        if (it.value() > counts.value(face)) face = it.key();
    ink.Face = QColor(face);
    const auto isInk = [&](int x, int y) { return qGray(grab.pixel(x, y)) < qGray(face) - 60; };
    const auto columnHasInk = [&](int x) {
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            if (isInk(x, y)) return true;
        return false;
    };
    double darkest = Luminance(ink.Face);
    ink.Darkest = ink.Face;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor colour(grab.pixel(x, y));
            if (Luminance(colour) < darkest) darkest = Luminance(colour), ink.Darkest = colour;
        }
    int x = inside.left();
    while (x <= inside.right() && !columnHasInk(x)) ++x;
    if (x > inside.right()) return ink;
    ink.Found = true;
    int top = inside.bottom(), bottom = inside.top(), right = x;
    for (; right <= inside.right() && columnHasInk(right); ++right)
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            if (isInk(right, y)) top = std::min(top, y), bottom = std::max(bottom, y);
    ink.FirstGlyph = QRect(QPoint(x, top), QPoint(right - 1, bottom));
    return ink;
}

// A minus sign: a bar one or two pixels high; a digit's first strokes run most of the line's height.
bool StartsWithAMinus(const TInk& ink) {
    return ink.Found && ink.FirstGlyph.height() <= 2 && ink.FirstGlyph.width() >= ink.FirstGlyph.height();
}

struct TLook : ::testing::Test, TWindowFixture {
    TTileFolder Tiles;
    TLook() { StopTimers(); }
    QImage GrabOf(const QWidget& control) const { return Grab(control.geometry()); }
};

TEST_F(TLook, StatusFieldsShowTheMinusSignOfNumbersTooLongForThem) {
    StartLevelOn({"P"}, '.');
    State.Score = -1234567890;
    State.Level = std::numeric_limits<std::int32_t>::min();
    State.MovesUsed = std::numeric_limits<std::int32_t>::min();  // moves left wrap to -2147483618
    State.InfotronsNeeded = -1234567890;
    State.TimeLeft = 100;
    Form->Timer1->DoTimer();

    struct TField {
        TEdit* Field;
        const char* Text;
    };
    const TField fields[] = {{Form->Edit2, "-2147483618"},
                             {Form->Edit4, "-1234567890"},
                             {Form->Edit5, "-2147483648"},
                             {Form->LabeledEdit1, "-1234567890"}};
    for (const TField& shown : fields) {
        ASSERT_EQ(shown.Field->Text(), shown.Text);
        ASSERT_GT(QFontMetrics(shown.Field->font()).horizontalAdvance(shown.Text), shown.Field->Width())
            << shown.Text << " fits whole: nothing to cut";
        const TInk ink = InkOf(GrabOf(*shown.Field), 3);
        EXPECT_TRUE(StartsWithAMinus(ink)) << shown.Field->objectName().toStdString() << " starts with a glyph "
                                           << ink.FirstGlyph.width() << " x " << ink.FirstGlyph.height();
    }
    // A field that shows a short value keeps it whole from the start.
    EXPECT_EQ(Form->Edit3->Text(), "100");
    EXPECT_FALSE(StartsWithAMinus(InkOf(GrabOf(*Form->Edit3), 3)));
}

TEST_F(TLook, AnEntryFieldTypedIntoKeepsTheCaretAndTheEndInView) {
    Form->N7->Click();
    Form->Edit1->SetText(QString());
    QTest::mouseClick(Form->Edit1, Qt::LeftButton);
    QTest::keyClicks(Form->Edit1, QStringLiteral("-123456789012345678"));
    ASSERT_EQ(Form->Edit1->Text(), "-123456789012345678");
    // The digits typed last are in view, the minus sign has scrolled off.
    EXPECT_FALSE(StartsWithAMinus(InkOf(GrabOf(*Form->Edit1), 3)));
}

TEST_F(TLook, DisabledTextStandsOutFromItsFaceByAtLeast4Point5To1) {
    StartLevelOn({"P"}, '.');
    State.Score = 888;
    Form->Timer1->DoTimer();
    struct TControl {
        const char* Name;
        const QWidget* Control;
        int Inset;
    };
    const TControl controls[] = {
        {"Edit2", Form->Edit2, 3},
        {"Edit3", Form->Edit3, 3},
        {"Edit4", Form->Edit4, 3},
        {"Edit5", Form->Edit5, 3},
        {"LabeledEdit1", Form->LabeledEdit1, 3},
        {"инфотроны", Form->LabeledEdit1->EditLabel(), 0},
    };
    for (const TControl& control : controls) {
        EXPECT_FALSE(control.Control->isEnabled()) << control.Name;
        const TInk ink = InkOf(GrabOf(*control.Control), control.Inset);
        ASSERT_TRUE(ink.Found) << control.Name << " shows no text";
        EXPECT_GE(Contrast(ink.Darkest, ink.Face), 4.5)
            << control.Name << ": " << ink.Darkest.name().toStdString() << " on " << ink.Face.name().toStdString();
    }
}

TEST_F(TLook, TheMenusSeparatorIsALineWithoutText) {
    EXPECT_EQ(Form->N2->Caption(), "-");
    EXPECT_TRUE(Form->N2->Action()->isSeparator());
    EXPECT_TRUE(Form->N2->Action()->text().isEmpty());
    // Every other item keeps its caption.
    EXPECT_EQ(Form->N1->Action()->text(), "Выход");
    EXPECT_FALSE(Form->N1->Action()->isSeparator());
}

}  // namespace
}  // namespace grimstol
