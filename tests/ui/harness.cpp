// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "harness.h"

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QBackingStore>
#include <QFile>
#include <QPaintEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include "game/wrap.h"
#include "tests/support/board_text.h"

namespace grimstol {

namespace {

// Gives the window tests a folder of one-colour tile pictures and a live form to drive and look
// at. TTileFolder writes the pictures and makes its folder the working directory, so it has to be
// in place before a frame loads them. TWindowFixture shows a TForm1 working on its State, starts
// levels with the timers stopped, and sends wheel, key and expose events. Grab renders the form
// anew, while GrabScreen reads what has already been painted.
struct TTileColour {
    const char* Name;
    QColor Colour;
};

// The colours all differ, so a pixel names its file, and none is white, which PlainTile keeps for
// the corner.
const TTileColour TileColours[] = {
    {"B1.bmp", QColor(0, 0, 128)},     {"B2.bmp", QColor(139, 69, 19)}, {"my.bmp", QColor(255, 255, 0)},
    {"BL.bmp", QColor(128, 128, 128)}, {"sn.bmp", QColor(255, 0, 255)}, {"Ex.bmp", QColor(0, 200, 0)},
    {"zo.bmp", QColor(192, 192, 192)}, {"in.bmp", QColor(0, 255, 255)},
};

}  // namespace

// The white pixel at (0, 0) makes a shifted tile visible, which a plain fill would hide.
QImage PlainTile(const QColor& colour, int size) {
    QImage tile(size, size, QImage::Format_RGB32);
    tile.fill(colour);
    tile.setPixelColor(0, 0, Qt::white);
    return tile;
}

// Draws onto whole device pixels. The target is scaled to device coordinates and the inverse scale
// cancels the painter's own: at ratio 1.5 a 30-pixel picture at (30, 0) fills 45 device pixels
// from x = 45.
void DrawInPlace(QPainter& painter, QPoint at, const QImage& picture) {
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QTransform scale = QTransform::fromScale(ratio, ratio);
    const QRect device = scale.map(QRegion(QRect(at, picture.size()))).boundingRect();
    painter.save();
    painter.setWorldTransform(scale.inverted(), true);
    painter.drawImage(device, picture);
    painter.restore();
}

TTileFolder::TTileFolder() : previous_(QDir::currentPath()) {
    for (const TTileColour& tile : TileColours)
        PlainTile(tile.Colour).save(dir_.filePath(QLatin1String(tile.Name)), "BMP");
    QDir::setCurrent(dir_.path());
}

// The body runs before the members are destroyed, so the working directory has left dir_ by then.
TTileFolder::~TTileFolder() { QDir::setCurrent(previous_); }

// An unknown name gives an invalid colour, which equals no pixel, so a comparison with it fails.
QColor TTileFolder::ColourOf(const char* fileName) {
    for (const TTileColour& tile : TileColours)
        if (qstrcmp(tile.Name, fileName) == 0) return tile.Colour;
    return QColor();
}

// The new picture is saved under another name first, so a failed save leaves the old one in place.
// The old file is removed because QFile::rename does not overwrite. A failed ASSERT_TRUE leaves
// only this method; the calling test goes on.
void TTileFolder::Replace(const char* fileName, const QImage& picture) {
    const QString name = dir_.filePath(QLatin1String(fileName));
    const QString fresh = name + QStringLiteral(".new");
    ASSERT_TRUE(picture.save(fresh, "BMP"));
    QFile::remove(name);
    ASSERT_TRUE(QFile::rename(fresh, name));
}

// Renames instead of deleting, so that Restore can bring the same file back.
void TTileFolder::Remove(const char* fileName) {
    const QString name = dir_.filePath(QLatin1String(fileName));
    ASSERT_TRUE(QFile::rename(name, name + QStringLiteral(".away")));
}

void TTileFolder::Restore(const char* fileName) {
    const QString name = dir_.filePath(QLatin1String(fileName));
    ASSERT_TRUE(QFile::rename(name + QStringLiteral(".away"), name));
}

TWindowFixture::TWindowFixture() : Form(std::make_unique<TForm1>(State, Random)) {
    Form->DoCreate();
    Form->show();
    // EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
}

TWindowFixture::~TWindowFixture() = default;

void TWindowFixture::StopTimers() {
    for (TTimer* timer : {Form->Timer1, Form->Timer2, Form->Timer3, Form->Timer4}) timer->SetEnabled(false);
}

// The click comes first, so limits and counters are those of a started level; only the board and
// the player's place are then taken from rows. StopTimers follows the click to catch any timer it
// started.
void TWindowFixture::StartLevelOn(const std::vector<std::string>& rows, char fill) {
    Form->N3->Click();
    StopTimers();
    const TGameState shaped = StateWithBoard(rows, fill);
    State.Board = shaped.Board;
    State.PlayerRow = shaped.PlayerRow;
    State.PlayerCol = shaped.PlayerCol;
}

QImage TWindowFixture::Grab(const QRect& clientRect) const {
    return Form->grab(clientRect).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage TWindowFixture::GrabBoard() const {
    return Grab(QRect(BoardLeft, 0, BoardCols * TileSize, BoardRows * TileSize));
}

QImage TWindowFixture::GrabScreen(const QRect& clientRect) const {
    // The backing store is what Qt hands to the screen; under the offscreen platform it is the screen.
    const QPaintDevice* store = Form->backingStore() ? Form->backingStore()->paintDevice() : nullptr;
    EXPECT_TRUE(store && store->devType() == QInternal::Image) << "no backing store image";
    // The cast below holds only for an image. The EXPECT above has to fail the test, since a loop
    // over the empty result would find no wrong pixel.
    if (!store || store->devType() != QInternal::Image) return {};
    const auto& image = *static_cast<const QImage*>(store);
    const qreal ratio = image.devicePixelRatio();
    // Rounds outwards to whole device pixels: at ratio 1.5, x = 7 with width 1 covers 10.5 to 12
    // and becomes 10 to 12.
    const QRect device =
        QRectF(QPointF(clientRect.topLeft()) * ratio, QSizeF(clientRect.size()) * ratio).toAlignedRect();
    QImage part = image.copy(device).convertToFormat(QImage::Format_RGB32);
    part.setDevicePixelRatio(ratio);
    return part;
}

void TWindowFixture::Expose(const QRegion& clientRegion) {
    // A window already exposed hears of it as a paint event first, then as an expose.
    QWindow* window = Form->windowHandle();
    // sendEvent delivers before it returns and takes no ownership, so events on the stack will do.
    QPaintEvent paint(clientRegion);
    QApplication::sendEvent(window, &paint);
    QExposeEvent expose(clientRegion);
    QApplication::sendEvent(window, &expose);
}

void TWindowFixture::SendKey(Qt::Key key) {
    // Through the window, so that the key goes where the focus is.
    QTest::keyClick(Form->windowHandle(), key);
}

void TWindowFixture::Wheel(int angleDelta, QWidget* over) {
    QWidget* target = over ? over : Form.get();
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, angleDelta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // As from the window system, so that a control that does not take it passes it on.
    QSpontaneKeyEvent::setSpontaneous(&event);
    // Calls notify directly because sendEvent would clear the spontaneous mark.
    QApplication::instance()->notify(target, &event);
}

QStringList TWindowFixture::Status() const {
    return {Form->Edit2->Text(), Form->Edit3->Text(), Form->Edit4->Text(), Form->Edit5->Text(),
            Form->LabeledEdit1->Text()};
}

// Same five values in the same order as Status, so the two lists can be compared. WrapSub keeps an
// overflowing difference defined.
QStringList TWindowFixture::StatusOfState() const {
    return {QString::number(WrapSub(State.MoveLimit, State.MovesUsed)), QString::number(State.TimeLeft),
            QString::number(State.Score), QString::number(State.Level), QString::number(State.InfotronsNeeded)};
}

}  // namespace grimstol
