// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "game/window.h"

namespace grimstol {

// Records every call in order and answers questions from a script. An unscripted question is
// recorded as "unexpected" and answered Cancel, so the test fails on the call log.
class TFakeWindow : public TGameWindow {
public:
    std::vector<std::string> Calls;
    std::deque<int> Answers;
    bool Timers[3] = {false, true, true};  // Timer1 off, Timer2 and Timer3 on, as at program start
    bool ExplosionVisible = false;
    bool WelcomeVisible = true;
    int ExplosionLeft = 0, ExplosionTop = 0;
    bool TerminateRequested = false;
    std::function<void()> OnBox;  // runs while a box is open, as the timers would under it

    bool TimerOn(TFlowTimer timer) const { return Timers[static_cast<int>(timer)]; }
    void ClearCalls() { Calls.clear(); }

    void SetTimerEnabled(TFlowTimer timer, bool enabled) override {
        Timers[static_cast<int>(timer)] = enabled;
        Calls.push_back("Timer" + std::to_string(static_cast<int>(timer) + 1) + (enabled ? " on" : " off"));
    }
    void PlaceExplosion(int left, int top) override {
        ExplosionLeft = left;
        ExplosionTop = top;
        Calls.push_back("explosion at " + std::to_string(left) + "," + std::to_string(top));
    }
    void SetExplosionVisible(bool visible) override {
        ExplosionVisible = visible;
        Calls.push_back(visible ? "explosion shown" : "explosion hidden");
    }
    void SetWelcomeVisible(bool visible) override {
        WelcomeVisible = visible;
        Calls.push_back(visible ? "welcome shown" : "welcome hidden");
    }
    void ShowMessage(const std::string& text) override {
        Calls.push_back("box " + text);
        RunBox();
    }
    int AskQuestion(const std::string& text, const std::string& caption) override {
        const int answer = Answers.empty() ? 2 : Answers.front();
        Calls.push_back((Answers.empty() ? "unexpected question " : "question ") + text + " / " + caption + " -> " +
                        std::to_string(answer));
        if (!Answers.empty()) Answers.pop_front();
        RunBox();
        return answer;
    }
    void Terminate() override {
        TerminateRequested = true;
        Calls.push_back("terminate");
    }

private:
    void RunBox() {
        if (OnBox) {
            auto hook = std::move(OnBox);  // a box opened from inside the hook does not run it again
            OnBox = nullptr;
            hook();
        }
    }
};

}  // namespace grimstol
