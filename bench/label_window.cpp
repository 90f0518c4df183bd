// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// An empty Qt window of the game's size that shows one label in the game's font: what any text
// at all costs at start-up (the font configuration and Qt's font database) beside an empty window.
// With --timers it also runs the game's four timers, one of them changing the label once a
// second: what the rhythms themselves cost while a level idles.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstring>

int main(int argc, char** argv) {
    const bool timed = argc > 1 && std::strcmp(argv[1], "--timers") == 0;
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(timed ? QStringLiteral("Timers") : QStringLiteral("Label"));
    window.resize(996, 635);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    window.setFont(font);
    QLabel label(QStringLiteral("Осталось"), &window);
    label.move(8, 56);
    std::array<QTimer, 4> timers;
    int seconds = 60;
    if (timed) {
        const std::array<int, 4> periods{50, 500, 1000, 1000};
        for (std::size_t i = 0; i < timers.size(); ++i) {
            timers[i].setTimerType(Qt::PreciseTimer);
            timers[i].start(periods[i]);
        }
        QObject::connect(&timers[2], &QTimer::timeout, &label, [&] { label.setNum(--seconds); });
    }
    window.show();
    return QApplication::exec();
}
