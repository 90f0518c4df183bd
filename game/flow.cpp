// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "game/flow.h"

#include "game/generator.h"
#include "game/wrap.h"

namespace grimstol {

namespace {

void StopLevelTimers(TGameWindow& window) {
    window.SetTimerEnabled(TFlowTimer::Frames, false);
    window.SetTimerEnabled(TFlowTimer::Gravity, false);
    window.SetTimerEnabled(TFlowTimer::Clock, false);
}

}  // namespace

void StartNewLevel(TGameState& state, TRandomSource& random, TGameWindow& window) {
    ComputeLevelParameters(state, state.Level);
    state.TimeLeft = state.TimeLimit;
    window.SetTimerEnabled(TFlowTimer::Frames, true);
    window.SetTimerEnabled(TFlowTimer::Gravity, true);
    window.SetWelcomeVisible(false);
    window.SetTimerEnabled(TFlowTimer::Clock, true);
    if (state.LevelOver == 1) {
        GenerateBoard(state, random);
    } else if (window.AskQuestion("Вы действительно уверены?", "Вы в тупике?") == mrOk) {
        // The level goes on under the question, so this reads the state as the box left it.
        LoseLevel(state, window);
    }
}

void WinLevel(TGameState& state, TGameWindow& window) {
    StopLevelTimers(window);
    if (state.Level <= 50) window.ShowMessage("Вы победили!!");
    if (state.Level > 50 && state.Score < 200 && window.AskQuestion("Вы не набрали 200 очков", "Победа!???") == mrOk)
        state.Level = 9;
    if (state.Level > 50 && state.Score > 200 && window.AskQuestion("Вы прошли GRIMSTOL!!", "Победа!!!") == mrOk)
        window.Terminate();
    state.Score = WrapAdd(state.Score, state.Level);
    state.Level = WrapAdd(state.Level, 1);
    state.LevelOver = 1;
    state.MovesUsed = 0;
    PauseGame(state, window);
}

void LoseLevel(TGameState& state, TGameWindow& window) {
    StopLevelTimers(window);
    window.ShowMessage("Вы проиграли");
    state.Score = WrapSub(state.Score, WrapAdd(state.Score / 3, state.Level));
    state.LevelOver = 1;
    if (state.Score < 0) state.Score = 0;
    state.MovesUsed = 0;
    PauseGame(state, window);
}

void ExplodePlayer(TGameState& state, TGameWindow& window) {
    window.SetTimerEnabled(TFlowTimer::Frames, false);
    window.SetTimerEnabled(TFlowTimer::Gravity, false);
    window.PlaceExplosion(state.PlayerRow, state.PlayerCol);
    window.SetExplosionVisible(true);
    LoseLevel(state, window);
    window.SetExplosionVisible(false);
    // Frames and gravity run on over the old board, the boulder still above the player: the next
    // gravity tick crushes the player again, and so does every one after it until a new level.
    window.SetTimerEnabled(TFlowTimer::Frames, true);
    window.SetTimerEnabled(TFlowTimer::Gravity, true);
}

void PauseGame(TGameState& state, TGameWindow& window) {
    window.SetWelcomeVisible(true);
    state.Paused = 1;
}

void CheckLimits(TGameState& state, TGameWindow& window) {
    // Both tests run whatever the first did: a frame that breaks both limits loses twice.
    if (state.MovesUsed > state.MoveLimit) LoseLevel(state, window);
    if (state.TimeLeft < 0) LoseLevel(state, window);
}

void ClockTick(TGameState& state) { state.TimeLeft = WrapSub(state.TimeLeft, 1); }

}  // namespace grimstol
