// A figure and its baseline measured by turns within one benchmark, so that both meet the same
// load on the machine: each iteration times a batch of the figure and then a batch of the
// baseline. The benchmark's own time is that of the figure's batch; the counters "figure" and
// "baseline" are the times of one call of each, in nanoseconds, and "ratio" is their quotient,
// all from the same iterations.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace Paired {

struct TBatch {
    int Figure = 1;   // calls of the figure per iteration
    int Baseline = 1; // calls of the baseline per iteration
};

inline void Report(benchmark::State& State, double FigureTotal, double BaselineTotal) {
    if (State.iterations() == 0 || BaselineTotal <= 0)
        return;
    const double Iterations = double(State.iterations());
    State.counters["figure"] = FigureTotal * 1e9 / Iterations;
    State.counters["baseline"] = BaselineTotal * 1e9 / Iterations;
    State.counters["ratio"] = FigureTotal / BaselineTotal;
}

inline void Run(benchmark::State& State, TBatch Batch, auto&& Prepare, auto&& Figure,
                auto&& Baseline) {
    using TClock = std::chrono::steady_clock;
    double FigureTotal = 0;
    double BaselineTotal = 0;
    for (auto _ : State) {
        double Took = 0;
        for (int i = 0; i < Batch.Figure; ++i) {
            Prepare(); // not timed: what the figure must start from
            const auto Start = TClock::now();
            Figure();
            Took += std::chrono::duration<double>(TClock::now() - Start).count();
        }
        const auto Start = TClock::now();
        for (int i = 0; i < Batch.Baseline; ++i)
            Baseline();
        const double BaselineTook = std::chrono::duration<double>(TClock::now() - Start).count();
        State.SetIterationTime(Took);
        FigureTotal += Took / Batch.Figure;
        BaselineTotal += BaselineTook / Batch.Baseline;
    }
    Report(State, FigureTotal, BaselineTotal);
}

// The same for a figure that needs no preparation: its batch is timed as a whole, so that even
// an operation of a few nanoseconds is timed well.
inline void Run(benchmark::State& State, TBatch Batch, auto&& Figure, auto&& Baseline) {
    using TClock = std::chrono::steady_clock;
    double FigureTotal = 0;
    double BaselineTotal = 0;
    for (auto _ : State) {
        auto Start = TClock::now();
        for (int i = 0; i < Batch.Figure; ++i)
            Figure();
        const double Took = std::chrono::duration<double>(TClock::now() - Start).count();
        Start = TClock::now();
        for (int i = 0; i < Batch.Baseline; ++i)
            Baseline();
        const double BaselineTook = std::chrono::duration<double>(TClock::now() - Start).count();
        State.SetIterationTime(Took);
        FigureTotal += Took / Batch.Figure;
        BaselineTotal += BaselineTook / Batch.Baseline;
    }
    Report(State, FigureTotal, BaselineTotal);
}

} // namespace Paired
