// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/ratio_reporter.h"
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
    // The one override that has to return a value; the others can simply do nothing.
    TModalResult AskQuestion(const std::string&, const std::string&) override { return mrCancel; }
    void Terminate() override {}
};

// All that sets one generation apart from another, so that a case can be run again from its three
// numbers.
struct TCase {
    std::int32_t Level;
    std::int32_t SpreadOffset;
    std::uint64_t RandomState;
};

// The slowest generation found so far: its three big phases need 21 680 placements to cover
// their cells.
constexpr TCase WorstCase{31606045, 3, 8545364749154022356ull};

// Prepares the state a generation begins from, SpreadOffset being set before the level's
// parameters are computed. Callers do this outside their timed part.
TGameState StartFor(const TCase& c) {
    TGameState state;
    state.Level = c.Level;
    state.SpreadOffset = c.SpreadOffset;
    ComputeLevelParameters(state, c.Level);
    return state;
}

// The generator is a template argument, so both generators are timed by the same loop.
template <void (*Generate)(TGameState&, TRandomSource&)>
void TimeGeneration(benchmark::State& bench, const TCase& c) {
    const TGameState start = StartFor(c);
    for (auto _ : bench) {
        // Each iteration starts from fresh copies; otherwise the second would generate from the
        // board and random state the first left behind. The copying is timed too, alike for both
        // generators.
        TGameState state = start;
        TRandomSource random{c.RandomState};
        Generate(state, random);
        benchmark::DoNotOptimize(state.Board.Cells.data());
        benchmark::DoNotOptimize(random.RandomState);
    }
}

// Levels from the start state of the random source.
template <void (*Generate)(TGameState&, TRandomSource&)>
void BM_Generate(benchmark::State& bench) {
    // The argument arrives as a 64-bit number and is narrowed to the level's 32 bits; 2147483647,
    // the largest used below, still fits.
    TimeGeneration<Generate>(bench, TCase{static_cast<std::int32_t>(bench.range(0)), 0, TRandomSource{}.RandomState});
}

// BENCHMARK names a benchmark after the function it is given, so these plain wrappers give the
// names that the ratios in main look up.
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
// The iteration count is fixed here, so the library does not choose one itself. The reporter
// brings every time to seconds, so milliseconds here and microseconds above still make a true
// ratio.
BENCHMARK(BM_GenerateBoardOneByOne)->Arg(1000000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateBoardOneByOne)->Arg(200000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GenerateWorstCase(benchmark::State& bench) { TimeGeneration<GenerateBoard>(bench, WorstCase); }
void BM_GenerateWorstCaseOneByOne(benchmark::State& bench) { TimeGeneration<GenerateBoardOneByOne>(bench, WorstCase); }

BENCHMARK(BM_GenerateWorstCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateWorstCaseOneByOne)->Iterations(1)->Unit(benchmark::kMillisecond);

// The slowest case of the last sweep, for the summary.
std::string SlowestOfSweep;

// Generations of random (Level, SpreadOffset, random state) from a fixed seed, each timed on its
// own as the fastest of a few runs, so that an interrupt does not pass for a slow board.
void BM_GenerateSweep(benchmark::State& bench) {
    constexpr int Cases = 10000, Runs = 5;
    std::mt19937_64 seed(20260101);
    std::vector<TCase> cases(Cases);
    for (TCase& c : cases) {
        // The low 32 bits of the draw, taken as signed, so negative levels occur as well.
        c.Level = static_cast<std::int32_t>(static_cast<std::uint32_t>(seed()));
        // The remainder is 0 to 10, which gives offsets from -5 to 5.
        c.SpreadOffset = static_cast<std::int32_t>(seed() % 11) - 5;
        c.RandomState = seed();
    }
    std::vector<double> micros(Cases);
    std::size_t worst = 0;
    for (auto _ : bench) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const TGameState start = StartFor(cases[i]);
            // Larger than any real time, so the first run always replaces it.
            double best = 1e300;
            for (int run = 0; run < Runs; ++run) {
                TGameState state = start;
                TRandomSource random{cases[i].RandomState};
                // The clock starts after the copies are made, so unlike in TimeGeneration they are
                // not counted.
                const auto t0 = std::chrono::steady_clock::now();
                GenerateBoard(state, random);
                benchmark::DoNotOptimize(state.Board.Cells.data());
                benchmark::DoNotOptimize(random.RandomState);
                const auto t1 = std::chrono::steady_clock::now();
                best = std::min(best, std::chrono::duration<double, std::micro>(t1 - t0).count());
            }
            micros[i] = best;
        }
        // An index into micros is also one into cases, as both keep the same order.
        worst = static_cast<std::size_t>(std::max_element(micros.begin(), micros.end()) - micros.begin());
    }
    // A copy is sorted, because sorting micros itself would break its match with cases.
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    bench.counters["median_us"] = sorted[sorted.size() / 2];
    // Multiplied before dividing to stay in whole numbers: 10000 * 99 / 100 is index 9900.
    bench.counters["p99_us"] = sorted[sorted.size() * 99 / 100];
    bench.counters["worst_us"] = sorted.back();
    const TCase& w = cases[worst];
    char slowest[128];
    std::snprintf(slowest, sizeof slowest, "Level %d, SpreadOffset %d, random state %llu: %.1f us", w.Level,
                  w.SpreadOffset, static_cast<unsigned long long>(w.RandomState), sorted.back());
    // Kept beyond this function because main prints it once more after the ratios.
    SlowestOfSweep = slowest;
    bench.SetLabel("slowest: " + SlowestOfSweep);
}
// One iteration is already 50000 generations, 10000 cases of 5 runs each.
BENCHMARK(BM_GenerateSweep)->Iterations(1)->Unit(benchmark::kMillisecond);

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
        // The reset comes before the tick, so the iteration that resets also runs the first tick
        // on the busy board. The copy is kept out of the timing.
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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the options it knows, so anything still left is a mistake and ends
    // the program before a long run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    using grimstol::TRatioReporter;
    std::vector<TRatioReporter::TRatio> ratios;
    // Only levels timed with both generators are paired; 2147483647 has no one-by-one run. The
    // names must match the registered ones, as a pair with a missing time is left out of the
    // summary without a word.
    for (const char* level : {"1", "50", "1000000", "200000000"})
        ratios.push_back({std::string("Level ") + level + ": one by one / GenerateBoard",
                          std::string("BM_GenerateBoardOneByOne/") + level, std::string("BM_GenerateBoard/") + level});
    ratios.push_back(
        {"slowest known case: one by one / GenerateBoard", "BM_GenerateWorstCaseOneByOne", "BM_GenerateWorstCase"});
    ratios.push_back({"slowest known case / Level 1000000", "BM_GenerateWorstCase", "BM_GenerateBoard/1000000"});
    TRatioReporter reporter(TRatioReporter::TClock::Real, std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Empty when the sweep did not run, for instance because a filter on the command line left it
    // out.
    if (!grimstol::SlowestOfSweep.empty())
        std::printf("slowest of the last sweep: %s\n", grimstol::SlowestOfSweep.c_str());
    benchmark::Shutdown();
    return 0;
}
