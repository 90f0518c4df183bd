// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// Any text through the entry conversion: it must never crash, and it must
// agree with the number grammar written as a regular expression and with a
// plain conversion of the same text.
//
// Input: the first byte picks the decimal separator ('.' or ',' for
// themselves, any other byte by its value, which includes the Arabic
// separator), the rest is the text in UTF-8.

#include "platform/convert.h"
#include "platform/errors.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <regex>
#include <string>

namespace {

using grimstol::EConvertError;

struct TSeparator {
    char16_t ch;
    const char* utf8;
};

// Point, comma, and the Arabic decimal separator (two bytes in UTF-8).
constexpr TSeparator Separators[] = {{u'.', "."}, {u',', ","}, {u'\u066B', "\xD9\xAB"}};

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "fuzz_convert: %s for \"%s\"\n", what, text.c_str());
    std::abort();
}

const std::regex& Grammar(int which) {
    static const auto build = [](const TSeparator& s) {
        const std::string sep = s.ch == u'.' ? "\\." : s.utf8;
        return std::regex(" *[+-]?(?:[0-9]+(?:" + sep + "[0-9]*)?|" + sep + "[0-9]+)(?:[eE][+-]?[0-9]+)? *",
                          std::regex::ECMAScript | std::regex::optimize);
    };
    static const std::regex grammars[] = {build(Separators[0]), build(Separators[1]), build(Separators[2])};
    return grammars[which];
}

// The text with the spaces and a '+' dropped and the separator made a point,
// as std::from_chars reads it.
std::string Plain(const std::string& text, const TSeparator& s) {
    std::string out = text;
    out.erase(0, out.find_first_not_of(' '));
    out.erase(out.find_last_not_of(' ') + 1);
    if (!out.empty() && out[0] == '+') out.erase(0, 1);
    const std::size_t at = out.find(s.utf8);
    if (at != std::string::npos) out.replace(at, std::strlen(s.utf8), ".");
    return out;
}

// Decimal order of magnitude of a grammatical number, enough to tell
// overflow (positive) from underflow (negative) when from_chars reports that
// the value is out of range.
long long Magnitude(const std::string& plain) {
    std::size_t i = plain[0] == '-' ? 1 : 0;
    long long magnitude = 0;
    bool seenDigit = false, afterPoint = false;
    for (; i < plain.size() && plain[i] != 'e' && plain[i] != 'E'; ++i) {
        if (plain[i] == '.') {
            afterPoint = true;
        } else if (!seenDigit && plain[i] == '0') {
            if (afterPoint) --magnitude;
        } else {
            seenDigit = true;
            if (!afterPoint) ++magnitude;
        }
    }
    long long exponent = 0;
    if (i < plain.size()) {
        ++i;
        const bool negative = plain[i] == '-';
        if (plain[i] == '-' || plain[i] == '+') ++i;
        for (; i < plain.size(); ++i) exponent = std::min(exponent * 10 + (plain[i] - '0'), 1000000000LL);
        if (negative) exponent = -exponent;
    }
    return magnitude + exponent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 512)  // the regex engine recurses per character
        return 0;
    const int which = data[0] == '.' ? 0 : data[0] == ',' ? 1 : data[0] % 3;
    const TSeparator& sep = Separators[which];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const std::string utf8 = text.toStdString();
    const bool grammatical = std::regex_match(utf8, Grammar(which));

    long double value = 0;
    bool accepted = true;
    try {
        value = grimstol::StrToFloat(text, QChar(sep.ch));
    } catch (const EConvertError& e) {
        accepted = false;
        if (e.Message() != "'" + text + "' is not a valid floating point value") Fail("wrong message", utf8);
    }

    if (!grammatical) {
        if (accepted) Fail("accepted outside the grammar", utf8);
        return 0;
    }

    const std::string plain = Plain(utf8, sep);
    long double expected = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), expected);
    if (ec == std::errc() && end != plain.data() + plain.size()) Fail("from_chars stopped early", utf8);
    const bool outOfRange = ec == std::errc::result_out_of_range;
    const bool overflow = outOfRange && Magnitude(plain) > 0;

    if (overflow) {
        if (accepted) Fail("accepted an overflow", utf8);
        return 0;
    }
    if (!accepted) Fail("rejected a number in range", utf8);
    if (outOfRange) {  // underflow: a denormal or a zero
        if (!(std::fabs(value) < std::numeric_limits<long double>::min())) Fail("underflow gave a normal number", utf8);
    } else if (std::memcmp(&value, &expected, 10) != 0) {
        Fail("value differs from the plain conversion", utf8);
    }

    const std::int32_t low = grimstol::TruncToLow32(value);
    if (std::fabs(value) < 2147483648.0L && low != static_cast<std::int32_t>(value)) Fail("truncation differs", utf8);
    return 0;
}
