// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "app/window_icon.h"

#include <QString>

namespace grimstol {

QIcon GameIcon() {
    QIcon icon;
    // Each size is drawn for itself; a task bar then picks the nearest instead of scaling one down.
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/grimstol-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace grimstol
