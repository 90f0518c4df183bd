// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// Prints what an entry field stores for each argument, or the error text,
// one line each. Run by the tests under a chosen locale environment, since
// the user's locale is read once per process.

#include "platform/convert.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // sets the C locale from the environment, as the game does
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        try {
            out << grimstol::StrToInt32Entry(args[i]) << '\n';
        } catch (const grimstol::EConvertError& e) {
            out << e.Message() << '\n';
        }
    }
    return 0;
}
