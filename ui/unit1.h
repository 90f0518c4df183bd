// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <cstdint>

#include "game/random.h"
#include "game/state.h"
#include "game/window.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/picturecache.h"
#include "platform/timer.h"

namespace grimstol {

// The game's one window. Its handlers call the game's routines on the one state.
class TForm1 : public TForm, public TGameWindow {
public:
    TForm1(TGameState& state, TRandomSource& random);

    TImage* Image1;  // holds the tile picture being drawn; never shown
    TLabel* Label1;
    TImage* Image2;  // the explosion picture
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TEdit* Edit1;    // the level entry
    TEdit* Edit2;    // moves left
    TEdit* Edit3;    // time left
    TEdit* Edit4;    // score
    TEdit* Edit5;    // level
    TTimer* Timer1;  // frames
    TPopupMenu* PopupMenu1;
    TMenuItem* N1;
    TMenuItem* N2;
    TMenuItem* N3;
    TMenuItem* N4;
    TMenuItem* N7;
    TMenuItem* N9;
    TMenuItem* N12;
    TTimer* Timer2;              // gravity
    TTimer* Timer4;              // drift of the spread region
    TTimer* Timer3;              // the clock
    TImage* Image3;              // the welcome picture
    TLabeledEdit* LabeledEdit1;  // infotrons still needed
    TEdit* Edit6;                // the score entry
    TMenuItem* N5;
    TSpeedButton* SpeedButton1;  // refills the moves and the clock

    void Timer1Timer(TObject* Sender);
    void N3Click(TObject* Sender);
    void N1Click(TObject* Sender);
    void N7Click(TObject* Sender);
    void Edit1DblClick(TObject* Sender);
    void Timer2Timer(TObject* Sender);
    void Timer4Timer(TObject* Sender);
    void FormKeyDown(TObject* Sender, std::uint16_t& Key);
    void FormCreate(TObject* Sender);
    void Timer3Timer(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void Edit6DblClick(TObject* Sender);
    void N5Click(TObject* Sender);
    void FormMouseWheelDown(TObject* Sender);
    void FormMouseWheelUp(TObject* Sender);

    // The decoded tile pictures behind Image1.
    TPictureCache TilePictures;

    // TGameWindow
    void SetTimerEnabled(TFlowTimer timer, bool enabled) override;
    void PlaceExplosion(int left, int top) override;
    void SetExplosionVisible(bool visible) override;
    void SetWelcomeVisible(bool visible) override;
    void ShowMessage(const std::string& text) override;
    int AskQuestion(const std::string& text, const std::string& caption) override;
    void Terminate() override;

private:
    void CreateControls();
    void CreateMenu();
    void CreateTimers();

    TGameState& State;
    TRandomSource& Random;
};

// The one window, set before its construction runs.
extern TForm1* Form1;

}  // namespace grimstol
