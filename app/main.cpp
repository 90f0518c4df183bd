// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// Start-up and shutdown.

#include "app/window_icon.h"
#include "game/random.h"
#include "game/state.h"
#include "platform/application.h"
#include "platform/displayserver.h"
#include "platform/errors.h"
#include "ui/unit1.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <new>

#include <fcntl.h>

namespace {

// The program's one set of game values and its random source, for the whole run.
grimstol::TGameState GameState;
grimstol::TRandomSource RandomSource;

// Started with standard input, output or error closed, the program would
// hand that number to the next thing it opens: the X connection on 2 takes
// Qt's warnings into the X stream. So each closed one is opened on
// /dev/null first; open() takes the lowest free number, which is that one.
void OpenStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1) (void)::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    }
}

}  // namespace

int main(int argc, char** argv) {
    OpenStandardDescriptors();
    using namespace grimstol;
    // The command line is not read; Qt is handed only the program's name.
    int qtArgc = argc > 0 ? 1 : 0;
    ChooseDisplayServer();
    TApplication application(qtArgc, argv);
    application.LoadTranslations();
    // A start that failed does not report success.
    int status = EXIT_SUCCESS;
    try {
        Application->Initialize();
        Application->CreateForm(Form1, GameState, RandomSource);
        SetGameIconAfterFirstPaint(*Form1);
        Application->Run();
    } catch (const std::bad_alloc&) {
        // A box needs memory too.
        EndForLackOfMemory();
    } catch (const Exception& e) {
        Application->ShowException(e.Message());
        status = EXIT_FAILURE;
    } catch (...) {
        Application->ShowException(QString());
        status = EXIT_FAILURE;
    }
    // Qt 6.4's Wayland plugin can deadlock while it takes its connection down (its last event
    // thread waits for a read that never comes), which would leave the process behind its closed
    // window. Nothing is left to do, so the program ends here.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
