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

// Records every call in order and answers questions from a script. An unscripted question is
// recorded as "unexpected" and answered Cancel, so the test fails on the call log.
// With RandomAnswers set it answers OK or Cancel at random instead and records nothing, for
// long random runs.
class TFakeWindow : public TGameWindow {
public:
    std::vector<std::string> Calls;
    std::deque<int> Answers;
    std::mt19937* RandomAnswers = nullptr;
    bool Timers[3] = {false, true, true};  // Timer1 off, Timer2 and Timer3 on, as at program start
    bool ExplosionVisible = false;
    bool WelcomeVisible = true;
    int ExplosionLeft = 0, ExplosionTop = 0;
    bool TerminateRequested = false;
    std::function<void()> OnBox;         // runs while the next box is open, as the timers would under it
    std::function<void()> UnderEachBox;  // runs while every box is open

    bool TimerOn(TFlowTimer timer) const { return Timers[static_cast<int>(timer)]; }
    void ClearCalls() { Calls.clear(); }

    void SetTimerEnabled(TFlowTimer timer, bool enabled) override {
        Timers[static_cast<int>(timer)] = enabled;
        Record("Timer" + std::to_string(static_cast<int>(timer) + 1) + (enabled ? " on" : " off"));
    }
    void PlaceExplosion(int left, int top) override {
        ExplosionLeft = left;
        ExplosionTop = top;
        Record("explosion at " + std::to_string(left) + "," + std::to_string(top));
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
        RunBox();
    }
    int AskQuestion(const std::string& text, const std::string& caption) override {
        if (RandomAnswers) {
            RunBox();
            return 1 + static_cast<int>((*RandomAnswers)() % 2);
        }
        const int answer = Answers.empty() ? 2 : Answers.front();
        Calls.push_back((Answers.empty() ? "unexpected question " : "question ") + text + " / " + caption + " -> " +
                        std::to_string(answer));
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
