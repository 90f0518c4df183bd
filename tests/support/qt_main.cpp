// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// Runs tests that need the application object, always under Qt's offscreen platform unless
// GRIMSTOL_TEST_PLATFORM names another, and with none of the caller's Qt settings that change
// scaling, fonts or style: the tests compare pixels and sizes. GRIMSTOL_TEST_SCALE_FACTOR sets
// Qt's scale factor for a run at another pixel ratio. Test discovery runs the binary
// at build time without a display, hence the default. A box that opens while no test expects
// one fails the running test at once, with the box's text, rather than waiting for an answer
// until the test's time runs out.

#include <gtest/gtest.h>

#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QString>

#include <cstdio>
#include <cstdlib>

#include "platform/application.h"
#include "tests/support/box_answerer.h"

namespace {

QtMessageHandler DefaultHandler = nullptr;

// The offscreen platform warns about every box it sizes; nothing to learn from that.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("does not support propagateSizeHints"))) return;
    DefaultHandler(type, context, message);
}

void TakeNoQtSettingsFromTheCaller() {
    const char* platform = std::getenv("GRIMSTOL_TEST_PLATFORM");
    setenv("QT_QPA_PLATFORM", platform != nullptr && *platform != '\0' ? platform : "offscreen", 1);
    for (const char* name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
          "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI", "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME",
          "QT_DEVICE_PIXEL_RATIO", "QT_USE_PHYSICAL_DPI"}) {
        unsetenv(name);
    }
    // A test run at another pixel ratio asks for it by a name of its own.
    const char* scale = std::getenv("GRIMSTOL_TEST_SCALE_FACTOR");
    if (scale != nullptr && *scale != '\0') setenv("QT_SCALE_FACTOR", scale, 1);
}

class TUnexpectedBoxes : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || grimstol::TBoxesExpected::Any()) return false;
        const auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow()) return false;
        const auto* box = qobject_cast<const QMessageBox*>(dialog);
        ADD_FAILURE() << "a box no test expects opened: \"" << (box ? box->text() : dialog->windowTitle()).toStdString()
                      << '"';
        // Answering it would let the program go on to boxes that may never stop coming.
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    }
};

}  // namespace

int main(int argc, char** argv) {
    DefaultHandler = qInstallMessageHandler(QuietHandler);
    TakeNoQtSettingsFromTheCaller();
    grimstol::TApplication application(argc, argv);
    TUnexpectedBoxes watchdog;
    application.installEventFilter(&watchdog);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
