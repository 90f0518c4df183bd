// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// Text <-> number conversions of the entry and status fields.

#include <QChar>
#include <QString>

#include <cstdint>

namespace grimstol {

// Strict text to number: optional spaces (U+0020), an optional sign, digits
// with at most one decimalSeparator (at least one digit in all), an optional
// exponent ('E' or 'e', optional sign, digits), optional spaces. Anything else,
// and values beyond the range of long double, throw EConvertError
// "'<text>' is not a valid floating point value" with the whole text.
// Values too small to represent become the nearest denormal or a signed zero.
long double StrToFloat(const QString& text, QChar decimalSeparator);

// The same with the decimal separator of the user's locale.
long double StrToFloat(const QString& text);

// Truncates toward zero to a signed 64-bit integer (0 when the result does not
// fit, and for NaN) and returns its low 32 bits read as signed.
std::int32_t TruncToLow32(long double value);

// What an entry field stores: TruncToLow32(StrToFloat(text)).
std::int32_t StrToInt32Entry(const QString& text);

// Decimal text: '-' for negatives, no grouping, no padding.
QString IntToStr(std::int32_t value);

}  // namespace grimstol
