// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// A Qt window of the game's size running the game's four timers, one of them changing a label
// once a second: what the rhythms themselves cost while a level idles, beside which the game's
// own idle play is measured.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <array>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Timers"));
    window.resize(996, 635);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    window.setFont(font);
    QLabel label(QStringLiteral("60"), &window);
    label.move(8, 56);
    std::array<QTimer, 4> timers;
    const std::array<int, 4> periods{50, 500, 1000, 1000};
    int seconds = 60;
    for (std::size_t i = 0; i < timers.size(); ++i) {
        timers[i].setTimerType(Qt::PreciseTimer);
        timers[i].start(periods[i]);
    }
    QObject::connect(&timers[2], &QTimer::timeout, &label, [&] { label.setNum(--seconds); });
    window.show();
    return QApplication::exec();
}
