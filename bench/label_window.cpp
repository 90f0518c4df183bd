// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// An empty Qt window of the game's size that shows one label in the game's font: what any text
// at all costs at start-up (the font configuration and Qt's font database) beside an empty window.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Label"));
    window.resize(996, 635);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    window.setFont(font);
    QLabel label(QStringLiteral("Осталось"), &window);
    label.move(8, 56);
    window.show();
    return QApplication::exec();
}
