// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "app/window_icon.h"

#include <QDir>
#include <QDirIterator>
#include <QImageReader>
#include <QString>

namespace grimstol {

QIcon GameIcon() {
    QIcon icon;
    // Each size is drawn for itself; a task bar then picks the nearest instead of scaling one down.
    QDirIterator files(QStringLiteral(":/icons"), QDir::Files);
    while (files.hasNext()) {
        const QString file = files.next();
        icon.addFile(file, QImageReader(file).size());
    }
    return icon;
}

}  // namespace grimstol
