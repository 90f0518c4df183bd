// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// What the window's tests share: a window on its own state and a folder of
// tile pictures to run it in.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "game/random.h"
#include "game/state.h"
#include "tests/support/box_answerer.h"
#include "ui/frame.h"
#include "ui/unit1.h"

namespace grimstol {

// A folder holding the eight tile pictures, each a plain colour with a white
// top-left pixel, made the current directory while it lives.
class TTileFolder {
public:
    TTileFolder();
    ~TTileFolder();
    static QColor ColourOf(const char* fileName);
    // Writes the file afresh by renaming a new one over it, as editors do.
    void Replace(const char* fileName, const QImage& picture);
    void Remove(const char* fileName);
    void Restore(const char* fileName);

private:
    QTemporaryDir dir_;
    QString previous_;
};

QImage PlainTile(const QColor& colour, int size = 30);

// Draws the picture with its corner at the logical point, filling the device pixels that Qt's
// clip region gives its rectangle at the painter's device pixel ratio (at a fractional ratio a
// picture's edges may fall inside device pixels).
void DrawInPlace(QPainter& painter, QPoint at, const QImage& picture);

// A window on its own state, created as the program creates it, on the screen and active.
struct TWindowFixture {
    TGameState State;
    TRandomSource Random;
    std::unique_ptr<TForm1> Form;

    TWindowFixture();
    ~TWindowFixture();
    void StopTimers();
    // The level is started, then the board replaced by the text (see tests/support/board_text.h).
    void StartLevelOn(const std::vector<std::string>& rows, char fill = '#');
    QImage Grab(const QRect& clientRect) const;
    QImage GrabBoard() const;
    // What the window last handed to the screen there, in device pixels.
    QImage GrabScreen(const QRect& clientRect) const;
    // The platform asks the window, on the screen, to repaint the region, as Qt hands that on.
    void Expose(const QRegion& clientRegion);
    // The five status fields (moves left, time, score, level, infotrons needed) as shown, and as
    // the state says they should read.
    QStringList Status() const;
    QStringList StatusOfState() const;
    void SendKey(Qt::Key key);
    void Wheel(int angleDelta, QWidget* over = nullptr);
};

}  // namespace grimstol
