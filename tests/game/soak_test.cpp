// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <random>

#include "game/cheats.h"
#include "game/flow.h"
#include "game/generator.h"
#include "game/gravity.h"
#include "game/moves.h"
#include "tests/support/board_text.h"
#include "tests/support/fake_window.h"
#include "tests/support/invariants.h"

namespace grimstol {

namespace {

constexpr std::int32_t MinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MaxInt = std::numeric_limits<std::int32_t>::max();

// Random play: every event the window can deliver, in a seeded random order. Boxes answer at
// random, and while one is open the timers that are on may fire underneath, as they do in the
// window.
class TSoak {
public:
    explicit TSoak(std::uint32_t seed) : Rng(seed) {
        Window.RandomAnswers = &Rng;
        Window.UnderEachBox = [this] { UnderBox(); };
    }

    TGameState State;
    TRandomSource Random;
    TFakeWindow Window;
    bool Generated = false;
    long Events = 0;

    void RunEvent(bool underBox) {
        ++Events;
        const int kind = Pick(underBox ? 4 : 16);
        switch (kind) {
        case 0:
            if (Window.TimerOn(TFlowTimer::Frames)) CheckLimits(State, Window);
            break;
        case 1:
            if (Window.TimerOn(TFlowTimer::Gravity)) GravityTick(State, Window);
            break;
        case 2:
            if (Window.TimerOn(TFlowTimer::Clock)) ClockTick(State);
            break;
        case 3: DriftSpreadOffset(State); break;
        case 4: KeyDown(State, Random, Window, VkReturn); break;
        case 5: WheelNotchDown(State); break;
        case 6: WheelNotchUp(State); break;
        case 7: RefillMovesAndTime(State); break;
        case 8: State.Level = EnteredValue(); break;
        case 9: State.Score = EnteredValue(); break;
        default: KeyDown(State, Random, Window, static_cast<std::uint16_t>(VkLeft + Pick(4))); break;
        }
        if (kind == 4 && State.LevelOver == 0) Generated = true;
    }

    // What is wrong with the state, or empty.
    std::string Broken() const { return BrokenState(State, Generated); }

private:
    std::mt19937 Rng;
    int Depth = 0;

    int Pick(int n) { return static_cast<int>(Rng() % static_cast<std::uint32_t>(n)); }

    std::int32_t EnteredValue() {
        static constexpr std::int32_t Notable[] = {MinInt, MinInt + 1, -155, -42, -1,         0,
                                                   1,      50,         51,   200, MaxInt - 1, MaxInt};
        return Pick(3) == 0 ? static_cast<std::int32_t>(Rng()) : Notable[Pick(std::size(Notable))];
    }

    // Timers keep firing while a box is open; a few ticks, and boxes inside boxes, now and then.
    void UnderBox() {
        if (Depth >= 3 || Pick(4) != 0) return;
        ++Depth;
        for (int i = Pick(4); i > 0; --i) RunEvent(true);
        --Depth;
    }
};

long SoakEvents() {
    const char* text = std::getenv("GRIMSTOL_SOAK_EVENTS");
    return text ? std::atol(text) : 1000000;
}

}  // namespace

TEST(Soak, RandomPlayKeepsTheBoardAndThePlayerWhole) {
    const long events = SoakEvents();
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        TSoak soak(seed);
        while (soak.Events < events / 4) {
            soak.RunEvent(false);
            const std::string broken = soak.Broken();
            ASSERT_TRUE(broken.empty()) << broken << " after event " << soak.Events << " of seed " << seed
                                        << soak.State.Board;
        }
    }
}

}  // namespace grimstol
