// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// Start-up and shutdown.

#include "app/window_icon.h"
#include "game/random.h"
#include "game/state.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "ui/unit1.h"

namespace {

// The program's one set of game values and its random source, for the whole run.
grimstol::TGameState GameState;
grimstol::TRandomSource RandomSource;

}  // namespace

int main(int argc, char** argv) {
    using namespace grimstol;
    // The command line is not read; Qt is handed only the program's name.
    int qtArgc = argc > 0 ? 1 : 0;
    TApplication application(qtArgc, argv);
    application.LoadTranslations();
    try {
        Application->Initialize();
        Application->CreateForm(Form1, GameState, RandomSource);
        SetGameIconAfterFirstPaint(*Form1);
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e.Message());
    } catch (...) {
        Application->ShowException(QString());
    }
    return 0;
}
