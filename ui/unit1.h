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

    TImage* Image1 = nullptr;  // the last tile picture a frame loaded; never shown
    TLabel* Label1 = nullptr;
    TImage* Image2 = nullptr;  // the explosion picture
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TEdit* Edit1 = nullptr;                // the level entry
    TEdit* Edit2 = nullptr;                // moves left
    TEdit* Edit3 = nullptr;                // time left
    TEdit* Edit4 = nullptr;                // score
    TEdit* Edit5 = nullptr;                // level
    TTimer* Timer1 = nullptr;              // frames (TFlowTimer::Frames)
    TPopupMenu* PopupMenu1 = nullptr;      // the right-click menu
    TMenuItem* N1 = nullptr;               // "Выход"
    TMenuItem* N2 = nullptr;               // separator
    TMenuItem* N3 = nullptr;               // "Новая игра"
    TMenuItem* N4 = nullptr;               // "сложность", the submenu of N7, N9, N12, N5
    TMenuItem* N7 = nullptr;               // "Ввести": shows the level entry
    TMenuItem* N9 = nullptr;               // "Заморозить время": does nothing
    TMenuItem* N12 = nullptr;              // "пустить время": does nothing
    TTimer* Timer2 = nullptr;              // gravity (TFlowTimer::Gravity)
    TTimer* Timer4 = nullptr;              // drift of the spread region
    TTimer* Timer3 = nullptr;              // the clock (TFlowTimer::Clock)
    TImage* Image3 = nullptr;              // the welcome picture
    TLabeledEdit* LabeledEdit1 = nullptr;  // infotrons still needed
    TEdit* Edit6 = nullptr;                // the score entry
    TMenuItem* N5 = nullptr;               // "жулить": shows the score entry and the refill button
    TSpeedButton* SpeedButton1 = nullptr;  // refills the moves and the clock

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
    void PlaceExplosion(int row, int col) override;
    void SetExplosionVisible(bool visible) override;
    void SetWelcomeVisible(bool visible) override;
    void ShowMessage(const std::string& text) override;
    TModalResult AskQuestion(const std::string& text, const std::string& caption) override;
    void Terminate() override;

private:
    void CreateControls();
    void CreateMenu();
    void CreateTimers();

    TGameState& state_;
    TRandomSource& random_;
};

// The one window: set as soon as it is constructed, before its OnCreate runs.
extern TForm1* Form1;

}  // namespace grimstol
