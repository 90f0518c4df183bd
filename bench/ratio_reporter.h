// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace grimstol {

// Prints the runs as usual (in colour only on a terminal), keeps one time of each benchmark (the
// median of its repetitions, or its one run), and at the end prints the ratios of pairs of
// benchmarks timed in the same run. A benchmark is named as in the output without its settings:
// "BM_Floor/0", "BM_GenerateWorstCase".
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    enum class TClock { Cpu, Real };

    struct TRatio {
        std::string What, Of, To;  // the ratio is the time of Of over the time of To
    };

    TRatioReporter(TClock clock, std::vector<TRatio> ratios)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular),
          Clock(clock),
          Ratios(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && run.run_type != Run::RT_Iteration) continue;
            const double seconds = (Clock == TClock::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime()) /
                                   benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string& args = run.run_name.args;
            (median ? Medians : Singles)[run.run_name.function_name + (args.empty() ? "" : "/" + args)] = seconds;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nratios of %s time%s:\n", Clock == TClock::Cpu ? "CPU" : "real",
                    Medians.empty() ? "" : " (medians)");
        for (const TRatio& ratio : Ratios) {
            const double of = Seconds(ratio.Of), to = Seconds(ratio.To);
            if (of > 0 && to > 0)
                std::printf("  %-58s %12.3f  (%.3f us / %.3f us)\n", ratio.What.c_str(), of / to, of * 1e6, to * 1e6);
        }
        std::fflush(stdout);
    }

private:
    double Seconds(const std::string& name) const {
        if (const auto it = Medians.find(name); it != Medians.end()) return it->second;
        const auto it = Singles.find(name);
        return it == Singles.end() ? 0 : it->second;
    }

    TClock Clock;
    std::vector<TRatio> Ratios;
    std::map<std::string, double> Medians, Singles;
};

}  // namespace grimstol
