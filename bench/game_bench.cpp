// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include <benchmark/benchmark.h>

#include "game/generator.h"
#include "game/gravity.h"
#include "game/random.h"

namespace grimstol {
namespace {

// The window is not wanted here: nobody is crushed on the benchmark boards.
struct TSilentWindow : TGameWindow {
    void SetTimerEnabled(TFlowTimer, bool) override {}
    void PlaceExplosion(int, int) override {}
    void SetExplosionVisible(bool) override {}
    void SetWelcomeVisible(bool) override {}
    void ShowMessage(const std::string&) override {}
    int AskQuestion(const std::string&, const std::string&) override { return 2; }
    void Terminate() override {}
};

template <void (*Generate)(TGameState&, TRandomSource&)>
void BM_Generate(benchmark::State& bench) {
    TGameState start;
    ComputeLevelParameters(start, static_cast<std::int32_t>(bench.range(0)));
    for (auto _ : bench) {
        TGameState state = start;
        TRandomSource random;
        Generate(state, random);
        benchmark::DoNotOptimize(state.Board.Cells.data());
        benchmark::DoNotOptimize(random.RandomState);
    }
}

void BM_GenerateBoard(benchmark::State& bench) { BM_Generate<GenerateBoard>(bench); }
void BM_GenerateBoardOneByOne(benchmark::State& bench) { BM_Generate<GenerateBoardOneByOne>(bench); }

BENCHMARK(BM_GenerateBoard)
    ->Arg(1)
    ->Arg(50)
    ->Arg(1000000)
    ->Arg(200000000)
    ->Arg(2147483647)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateBoardOneByOne)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateBoardOneByOne)->Arg(1000000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateBoardOneByOne)->Arg(200000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A busy board: boulders everywhere with gaps below, so every pass has work.
void BM_GravityTick(benchmark::State& bench) {
    TGameState busy;
    for (int r = 0; r < BoardRows; ++r)
        for (int c = 0; c < BoardCols; ++c)
            busy.Board.At(r, c) =
                (r % 3 == 0) ? ctBoulder : (r % 3 == 1 ? ctEmpty : ((c % 2) ? ctEarth : ctFallingBoulder));
    TSilentWindow window;
    TGameState state = busy;
    int ticks = 0;
    for (auto _ : bench) {
        if (++ticks == 20) {  // the boulders have settled by now; start again from the busy board
            bench.PauseTiming();
            state = busy;
            ticks = 0;
            bench.ResumeTiming();
        }
        GravityTick(state, window);
        benchmark::DoNotOptimize(state.Board.Cells.data());
    }
}
BENCHMARK(BM_GravityTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grimstol

BENCHMARK_MAIN();
