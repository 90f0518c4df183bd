// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/convert.h"
#include "platform/errors.h"
#include "tests/support/decimal_text.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace grimstol {
namespace {

// Checks the path from typed text to a stored 32-bit number: StrToFloat parses the text as a long
// double with a given decimal separator or raises EConvertError, and TruncToLow32 cuts the value
// down to an integer. The entry table runs both steps together for a point and a comma, and later
// tests take each step alone. Rejection builds the one message expected for refused text. The last
// test reads the separator from the locale, which needs a separate process for each setting.
QString Rejection(const QString& text) { return "'" + text + "' is not a valid floating point value"; }

// The message of the EConvertError the conversion raises, or nothing.
std::optional<QString> RejectionOf(const QString& text, QChar separator) {
    try {
        (void)StrToFloat(text, separator);
    } catch (const EConvertError& e) {
        // Only EConvertError is turned into a value; any other exception goes on to the test
        // framework and fails the test.
        return e.Message();
    }
    // An accepted text yields nothing, which never equals an expected message, so wrongly accepted
    // input fails the comparison.
    return std::nullopt;
}

// Texts written with '.' as the separator; for a comma locale '.' and ','
// swap places, so "12,9" (a point locale's reject) becomes "12.9".
struct TEntryCase {
    const char* text;
    std::optional<std::int32_t> stored;  // nothing: rejected
};

// Accepted values lose their fraction and then keep the low 32 bits as a signed number: 3000000000
// - 2^32 is -1294967296, and -9223372036854775803 is -2^63 + 5, leaving 5. Values outside the
// signed 64-bit range, such as 1e20, give 0 and are not rejected. The cases next to 2^63 need a
// long double with at least 64 bits of precision; a double would round 2^63 - 1 up to 2^63 and
// give 0, not -1.
const TEntryCase EntryCases[] = {
    {"7", 7},
    {"12.9", 12},
    {"-3.9", -3},
    {" 42 ", 42},
    {"1e3", 1000},
    {"2.5E1", 25},
    {"12,9", std::nullopt},
    {"", std::nullopt},
    {"abc", std::nullopt},
    {"4294967297", 1},
    {"3000000000", -1294967296},
    {"1e20", 0},
    {"5.", 5},
    {".5", 0},
    {"+8", 8},
    {"-0", 0},
    {"   -7.75e+0   ", -7},
    {"1E-1", 0},
    {"2147483648", -2147483648},
    {"-2147483649", 2147483647},
    {"9223372036854775807", -1},  // 2^63 - 1, the largest that fits
    {"9223372036854775808", 0},   // 2^63 does not
    {"-9223372036854775803", 5},  // near -2^63, still fits
    {"-9223372036854775809", 0},  // just below -2^63
    {"0x10", std::nullopt},
    {"inf", std::nullopt},
    {"-INF", std::nullopt},
    {"nan", std::nullopt},
    {"infinity", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"+", std::nullopt},
    {"-.", std::nullopt},
    {".", std::nullopt},
    {" ", std::nullopt},
    {"e5", std::nullopt},
    {"1e5000", std::nullopt},
    {"-1e5000", std::nullopt},
    {"1.2.3", std::nullopt},
    {"1e3.5", std::nullopt},
    {"--1", std::nullopt},
    {"+-1", std::nullopt},
    {"1 2", std::nullopt},
    {"- 1", std::nullopt},
    {"1,000", std::nullopt},
    {"\t7", std::nullopt},
    {"7\n", std::nullopt},
    {"1d3", std::nullopt},
    {"7 x", std::nullopt},
};

class TEntryConversion : public testing::TestWithParam<QChar> {};

TEST_P(TEntryConversion, StoresTruncatedLow32BitsOrRejectsWithWholeText) {
    const QChar separator = GetParam();
    for (const TEntryCase& c : EntryCases) {
        const QString text = WithDecimalSeparator(QString::fromLatin1(c.text), separator);
        SCOPED_TRACE(text.toStdString());
        if (c.stored) {
            EXPECT_EQ(TruncToLow32(StrToFloat(text, separator)), *c.stored);
        } else {
            // The message must quote the text after the separators were swapped, since that is
            // what the conversion was given.
            EXPECT_EQ(RejectionOf(text, separator), Rejection(text));
        }
    }
}

// Test names may hold only letters, digits and underscores, so the separators are named in words.
INSTANTIATE_TEST_SUITE_P(PointAndComma, TEntryConversion, testing::Values(QChar(u'.'), QChar(u',')),
                         [](const auto& param) { return param.param == u'.' ? "Point" : "Comma"; });

TEST(StrToFloat, GivesTheNearestLongDouble) {
    EXPECT_EQ(StrToFloat("0.1", u'.'), 0.1L);  // not the double 0.1
    EXPECT_EQ(StrToFloat("-1e-3", u'.'), -1e-3L);
    EXPECT_EQ(StrToFloat("1,5", u','), 1.5L);
    EXPECT_EQ(StrToFloat(" 25E-1 ", u','), 2.5L);
    // The largest finite value must still be accepted, whereas "1e5000" in the table above
    // overflows and is rejected. Its exponent is far beyond the range of a double, so parsing
    // through one would fail here.
    EXPECT_EQ(StrToFloat("1.18973149535723176502e4932", u'.'), std::numeric_limits<long double>::max());
    // A long text is no problem: 2000 zeros after the point, then a 5.
    EXPECT_EQ(StrToFloat("0." + QString(2000, u'0') + "5e2001", u'.'), 5.0L);
}

TEST(StrToFloat, UnderflowGivesTheDenormalOrASignedZero) {
    // 1e-4940 lies below the smallest normal long double, about 3.4e-4932, but is still above zero
    // as a denormal. Too small a number is thus accepted, unlike one that is too large.
    const long double denormal = StrToFloat("1e-4940", u'.');
    EXPECT_GT(denormal, 0.0L);
    EXPECT_LT(denormal, std::numeric_limits<long double>::min());

    const long double zero = StrToFloat("-1e-5000", u'.');
    EXPECT_EQ(zero, 0.0L);
    // Negative zero compares equal to zero, so the sign has to be checked separately.
    EXPECT_TRUE(std::signbit(zero));
    EXPECT_EQ(TruncToLow32(zero), 0);
}

TEST(StrToFloat, AcceptsOnlyAsciiDigitsAndPlainSpaces) {
    for (const QString& text : {QString::fromUtf8("\u0667"),   // Arabic-Indic seven
                                QString::fromUtf8("\uFF17"),   // fullwidth seven
                                QString::fromUtf8("\u00A07"),  // no-break space
                                QString::fromUtf8("7\u2009"),  // thin space
                                QString::fromUtf8("\u22127"),  // minus sign
                                QString(QChar(u'\0')) + "7"}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(RejectionOf(text, u'.'), Rejection(text));
    }
}

TEST(StrToFloat, MessageKeepsTheTextAsTyped) {
    // Spaces, percent signs and placeholders are not interpreted.
    for (const QString& text : {QString("  abc  "), QString("%1 %s"), QString::fromUtf8("уровень")}) {
        try {
            (void)StrToFloat(text, u'.');
            // Without this, a text that was accepted would raise nothing and the test would pass
            // unnoticed.
            ADD_FAILURE() << "accepted " << text.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), Rejection(text));
            EXPECT_STREQ(e.what(), Rejection(text).toUtf8().constData());
        }
    }
}

TEST(TruncToLow32, TruncatesTowardZeroThenKeepsTheLow32Bits) {
    constexpr long double two63 = 0x1p63L;
    // 2147483648 has only bit 31 set in its low half, which reads as -2147483648 when signed. The
    // value 2^63 + 3 * 2^32 + 7 would leave 7 if its low bits were taken, but it does not fit in
    // 64 bits and so must give 0; infinities and NaN give 0 as well.
    const struct {
        long double value;
        std::int32_t expected;
    } cases[] = {
        {0.0L, 0},
        {-0.5L, 0},
        {0.999L, 0},
        {-1.5L, -1},
        {2147483647.9L, 2147483647},
        {2147483648.0L, -2147483648},
        {-2147483648.5L, -2147483648},
        {-2147483649.0L, 2147483647},
        {4294967295.9L, -1},
        {4294967296.0L, 0},
        {4294967297.0L, 1},
        {two63 - 1, -1},  // INT64_MAX
        {two63 - 4294967296.0L + 7, 7},
        {two63, 0},  // does not fit
        {two63 + 4294967296.0L * 3 + 7, 0},
        {-two63, 0},  // INT64_MIN fits; its low bits are zero
        {-two63 + 5, 5},
        {-two63 - 1, 0},  // just below INT64_MIN
        {1e20L, 0},
        {-1e4000L, 0},
        {std::numeric_limits<long double>::infinity(), 0},
        {-std::numeric_limits<long double>::infinity(), 0},
        {std::numeric_limits<long double>::quiet_NaN(), 0},
        {std::numeric_limits<long double>::denorm_min(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        EXPECT_EQ(TruncToLow32(c.value), c.expected);
    }
}

TEST(IntToStr, WritesPlainDecimal) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-10), "-10");
    EXPECT_EQ(IntToStr(1234567), "1234567");
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int32_t>::max()), "2147483647");
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

// The separator comes from the user's locale settings, which a process
// reads once: run a probe process per locale.
QStringList ProbeEntries(const QString& locale, const QStringList& texts) {
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("LC_NUMERIC");
    env.remove("LANG");
    // LC_ALL takes precedence over the other locale variables, so the probe does not depend on the
    // settings of whoever runs the tests.
    env.insert("LC_ALL", locale);
    probe.setProcessEnvironment(env);
    probe.start(GRIMSTOL_LOCALE_PROBE, texts);
    // A probe that fails comes back as a one-line list, so the caller's comparison fails and
    // prints the reason.
    if (!probe.waitForFinished() || probe.exitCode() != 0) return {"probe failed: " + probe.errorString()};
    QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split('\n');
    // The output ends with a newline, so the split leaves an empty last piece to drop.
    lines.removeLast();
    return lines;
}

TEST(StrToInt32Entry, UsesTheDecimalSeparatorOfTheUserLocale) {
    const QStringList texts = {"12.9", "12,9", " -3.9e0 ", "1e3"};
    EXPECT_EQ(ProbeEntries("en_US.UTF-8", texts), QStringList({"12", Rejection("12,9"), "-3", "1000"}));
    // The comma locale turns the first two results round: "12,9" now gives 12 and "12.9" is
    // refused. " -3.9e0 " is refused for its point, with its spaces kept in the message, while
    // "1e3" has no separator and reads the same everywhere.
    EXPECT_EQ(ProbeEntries("de_DE.UTF-8", texts),
              QStringList({Rejection("12.9"), "12", Rejection(" -3.9e0 "), "1000"}));
    EXPECT_EQ(ProbeEntries("C", texts), QStringList({"12", Rejection("12,9"), "-3", "1000"}));
}

}  // namespace
}  // namespace grimstol
