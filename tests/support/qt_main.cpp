// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// Runs tests that need the application object, under Qt's offscreen platform
// unless told otherwise. Test discovery runs the binary at build time
// without a display, hence the default.

#include <gtest/gtest.h>

#include <QString>

#include <cstdlib>

#include "platform/application.h"

namespace {

QtMessageHandler DefaultHandler = nullptr;

// The offscreen platform warns about every box it sizes; nothing to learn from that.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("does not support propagateSizeHints"))) return;
    DefaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    DefaultHandler = qInstallMessageHandler(QuietHandler);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    grimstol::TApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
