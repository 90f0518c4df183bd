// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <QChar>
#include <QString>

namespace grimstol {

// The tests write numbers with a full stop; under a comma separator the full stop and the
// comma trade places, so "12.9" is accepted and "12,9" rejected under either.
inline QString WithDecimalSeparator(QString text, QChar separator) {
    if (separator != u',') return text;
    for (QChar& c : text) {
        if (c == u'.')
            c = u',';
        else if (c == u',')
            c = u'.';
    }
    return text;
}

}  // namespace grimstol
