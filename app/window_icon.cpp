// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "app/window_icon.h"

#include <QApplication>
#include <QEvent>
#include <QImageReader>
#include <QPixmap>
#include <QString>
#include <QTimer>

namespace grimstol {

namespace {

constexpr int WindowIconSizes[] = {16, 32, 48, 64};

// Waits for the window's first paint, then hands the icon to the application once that paint
// has reached the screen.
class TIconAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                QApplication::setWindowIcon(GameIcon());
                deleteLater();
            });
        }
        return false;
    }
};

}  // namespace

QIcon GameIcon() {
    QIcon icon;
    // Each size is drawn for itself; a task bar then picks the nearest instead of scaling one down.
    for (int size : WindowIconSizes) {
        // Named as PNG and not sniffed: asking every image plugin whether it can read the file
        // would load them all.
        QImageReader reader(QStringLiteral(":/icons/grimstol-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

void SetGameIconAfterFirstPaint(QWidget& window) { window.installEventFilter(new TIconAfterFirstPaint(&window)); }

}  // namespace grimstol
