// A figure and its baseline measured by turns within one benchmark, so that both meet the same
// load on the machine: each iteration prepares what the figure starts from (not timed), times a
// batch of the figure and then a batch of the baseline. A batch is timed as a whole, so that even
// an operation of a few nanoseconds is timed well. The benchmark's own time is that of the
// figure's batch; the counters "figure" and "baseline" are the times of one call of each, in
// nanoseconds, "ratio" is their quotient, and "allocations" the heap allocations of one call of
// the figure, all from the same iterations.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace Paired {

// The calls of the global operator new this thread has made; the speed run's main counts them.
std::uint64_t Allocations();

struct TBatch {
    int Figure = 1;   // calls of the figure per iteration
    int Baseline = 1; // calls of the baseline per iteration
};

inline void Nothing() {}

template <class TFigure, class TBaseline, class TPrepare = void (&)()>
void Run(benchmark::State& State, TBatch Batch, TFigure&& Figure, TBaseline&& Baseline,
         TPrepare&& Prepare = Nothing) {
    using TClock = std::chrono::steady_clock;
    const auto Since = [](TClock::time_point T) {
        return std::chrono::duration<double>(TClock::now() - T).count();
    };
    double FigureTotal = 0;
    double BaselineTotal = 0;
    std::uint64_t Allocated = 0;
    for (auto _ : State) {
        Prepare();
        const std::uint64_t Before = Allocations();
        auto Start = TClock::now();
        for (int i = 0; i < Batch.Figure; ++i)
            Figure();
        const double Took = Since(Start);
        Allocated += Allocations() - Before;
        Start = TClock::now();
        for (int i = 0; i < Batch.Baseline; ++i)
            Baseline();
        BaselineTotal += Since(Start) / Batch.Baseline;
        State.SetIterationTime(Took);
        FigureTotal += Took / Batch.Figure;
    }
    if (State.iterations() == 0 || BaselineTotal <= 0)
        return;
    const double Iterations = double(State.iterations());
    State.counters["figure"] = FigureTotal * 1e9 / Iterations;
    State.counters["baseline"] = BaselineTotal * 1e9 / Iterations;
    State.counters["ratio"] = FigureTotal / BaselineTotal;
    State.counters["allocations"] = double(Allocated) / (Iterations * Batch.Figure);
}

} // namespace Paired
