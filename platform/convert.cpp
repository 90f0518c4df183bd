// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/convert.h"

#include "platform/errors.h"

#include <QLocale>

#include <locale.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace grimstol {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Rewrites a text that follows the number grammar in C form
// ("-12.5e3", always with digits on both sides of the point), or returns
// nothing. Only this form ever reaches strtold, so hex, "inf", "nan" and the
// process locale play no part.
std::optional<std::string> Normalise(const QString& text, QChar separator) {
    const char16_t sep = separator.unicode();
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto at = [&](qsizetype k) -> char16_t { return k < n ? text[k].unicode() : u'\0'; };

    while (at(i) == u' ') ++i;

    std::string out;
    out.reserve(static_cast<std::size_t>(n) + 4);
    if (at(i) == u'+' || at(i) == u'-') {
        if (at(i) == u'-') out += '-';
        ++i;
    }

    std::string whole, fraction;
    while (i < n && IsDigit(at(i))) whole += static_cast<char>(at(i++));
    if (i < n && at(i) == sep) {
        ++i;
        while (i < n && IsDigit(at(i))) fraction += static_cast<char>(at(i++));
    }
    if (whole.empty() && fraction.empty()) return std::nullopt;
    out += whole.empty() ? "0" : whole;
    out += '.';
    out += fraction.empty() ? "0" : fraction;

    if (i < n && (at(i) == u'e' || at(i) == u'E')) {
        ++i;
        out += 'e';
        if (at(i) == u'+' || at(i) == u'-') {
            out += static_cast<char>(at(i));
            ++i;
        }
        if (!(i < n && IsDigit(at(i)))) return std::nullopt;
        while (i < n && IsDigit(at(i))) out += static_cast<char>(at(i++));
    }

    while (at(i) == u' ' && i < n) ++i;
    if (i != n) return std::nullopt;
    return out;
}

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

[[noreturn]] void Reject(const QString& text) {
    throw EConvertError(u'\'' + text + QStringLiteral("' is not a valid floating point value"));
}

}  // namespace

long double StrToFloat(const QString& text, QChar decimalSeparator) {
    const std::optional<std::string> normal = Normalise(text, decimalSeparator);
    if (!normal) Reject(text);

    errno = 0;
    char* end = nullptr;
    const long double value = strtold_l(normal->c_str(), &end, CLocale());
    // ERANGE also flags underflow; that keeps strtold's result (a denormal
    // or a signed zero). Only overflow is an error.
    if (end != normal->c_str() + normal->size() || std::isinf(value)) Reject(text);
    return value;
}

long double StrToFloat(const QString& text) {
    const QString point = QLocale::system().decimalPoint();
    return StrToFloat(text, point.size() == 1 ? point[0] : QChar(u'.'));
}

std::int32_t TruncToLow32(long double value) {
    constexpr long double limit = 0x1p63L;
    const long double whole = std::trunc(value);
    if (!(whole >= -limit && whole < limit))  // also false for NaN
        return 0;
    const auto wide = static_cast<std::int64_t>(whole);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

std::int32_t StrToInt32Entry(const QString& text) { return TruncToLow32(StrToFloat(text)); }

QString IntToStr(std::int32_t value) { return QString::number(value); }

}  // namespace grimstol
