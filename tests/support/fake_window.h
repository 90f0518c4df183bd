// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "game/window.h"

namespace grimstol {

// Keeps what the player would see (the timers' state, the pictures, the boxes in the order they
// opened) and records every call in order. Questions are answered from a script; an unscripted
// question is recorded as "unexpected" and answered Cancel, so the test fails on the boxes.
// With RandomAnswers set it answers OK or Cancel at random instead and records nothing, for
// long random runs.
class TFakeWindow : public TGameWindow {
public:
    std::vector<std::string> Calls;
    std::vector<std::string> Boxes;  // "Вы проиграли", or "question / caption -> OK" for a question
    std::deque<TModalResult> Answers;
    std::mt19937* RandomAnswers = nullptr;
    bool Timers[3] = {false, true, true};  // frames off, gravity and clock on, as at program start
    bool ExplosionVisible = false;
    bool WelcomeVisible = true;
    int ExplosionRow = 0, ExplosionCol = 0;
    bool TerminateRequested = false;
    std::function<void()> OnBox;         // runs while the next box is open, as the timers would under it
    std::function<void()> UnderEachBox;  // runs while every box is open

    bool TimerOn(TFlowTimer timer) const { return Timers[static_cast<int>(timer)]; }
    void ClearCalls() {
        Calls.clear();
        Boxes.clear();
    }

    static const char* TimerName(TFlowTimer timer) {
        switch (timer) {
        case TFlowTimer::Frames: return "frames";
        case TFlowTimer::Gravity: return "gravity";
        case TFlowTimer::Clock: return "clock";
        }
        return "?";
    }

    void SetTimerEnabled(TFlowTimer timer, bool enabled) override {
        Timers[static_cast<int>(timer)] = enabled;
        Record(std::string(TimerName(timer)) + (enabled ? " on" : " off"));
    }
    void PlaceExplosion(int row, int col) override {
        ExplosionRow = row;
        ExplosionCol = col;
        Record("explosion at " + std::to_string(row) + "," + std::to_string(col));
    }
    void SetExplosionVisible(bool visible) override {
        ExplosionVisible = visible;
        Record(visible ? "explosion shown" : "explosion hidden");
    }
    void SetWelcomeVisible(bool visible) override {
        WelcomeVisible = visible;
        Record(visible ? "welcome shown" : "welcome hidden");
    }
    void ShowMessage(const std::string& text) override {
        Record("box " + text);
        if (!RandomAnswers) Boxes.push_back(text);
        RunBox();
    }
    TModalResult AskQuestion(const std::string& text, const std::string& caption) override {
        if (RandomAnswers) {
            RunBox();
            return (*RandomAnswers)() % 2 == 0 ? mrOk : mrCancel;
        }
        const TModalResult answer = Answers.empty() ? mrCancel : Answers.front();
        const std::string box = (Answers.empty() ? "unexpected question " : "question ") + text + " / " + caption +
                                " -> " + (answer == mrOk ? "OK" : "Cancel");
        Calls.push_back(box);
        Boxes.push_back(box);
        if (!Answers.empty()) Answers.pop_front();
        RunBox();
        return answer;
    }
    void Terminate() override {
        TerminateRequested = true;
        Record("terminate");
    }

private:
    void Record(std::string call) {
        if (!RandomAnswers) Calls.push_back(std::move(call));
    }
    void RunBox() {
        if (UnderEachBox) UnderEachBox();
        if (OnBox) {
            auto hook = std::move(OnBox);  // a box opened from inside the hook does not run it again
            OnBox = nullptr;
            hook();
        }
    }
};

}  // namespace grimstol
