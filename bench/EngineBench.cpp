// The computer's search on one core: its time per node on middle games against the rules
// engine's perft walk per leaf on the same positions, the depth it reaches in one second, and
// how long each level takes to answer.
#include "Benches.h"

#include "Engine.h"
#include "Paired.h"
#include "Positions.h"
#include "Turns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct TMiddleGame {
    const char* Pieces;
    std::int32_t ToMove;
};

// Two quiet middle games from play, and the crowded one with kings, where black must capture.
const TMiddleGame MiddleGames[] = {
    {"w21 w41 w81 w32 w72 w43 w83 b16 b27 b47 b67 b87 b18 b38 b58 b78", ColorWhite},
    {"w21 w41 w81 w32 w43 w63 w83 b16 b36 b47 b67 b87 b18 b38 b58 b78", ColorBlack},
    {Positions::Crowded, ColorBlack}};

TEnginePosition EngineAt(const TMiddleGame& G) {
    TChessBoard Board;
    SetUpPosition(Board, G.Pieces);
    return TEnginePosition::FromBoard(Board, G.ToMove);
}

TSearchLimits ToDepth(int Depth) {
    return {Depth, {}, {}, 0, 18};
}

// A search of a fixed time measures itself: it runs once, also in a run of repetitions.
template <class Body> void Once(const std::string& Name, Body&& Measure) {
    benchmark::RegisterBenchmark(Name.c_str(), std::forward<Body>(Measure))
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

void RegisterEngineBenchmarks() {
    benchmark::RegisterBenchmark("Engine/SearchPerNode",
                                 [](benchmark::State& State) {
                                     std::vector<TEnginePosition> Searched;
                                     for (const TMiddleGame& G : MiddleGames)
                                         Searched.push_back(EngineAt(G));
                                     std::vector<std::unique_ptr<TChessBoard>> Walked;
                                     for (const TMiddleGame& G : MiddleGames) {
                                         Walked.push_back(std::make_unique<TChessBoard>());
                                         SetUpPosition(*Walked.back(), G.Pieces);
                                     }
                                     std::uint64_t Nodes = 0, Leaves = 0;
                                     Paired::Run(
                                         State, {1, 1},
                                         [&] {
                                             Nodes = 0;
                                             for (const TEnginePosition& P : Searched)
                                                 Nodes += ChooseTurn(P, ToDepth(9), 1, {}).Nodes;
                                         },
                                         [&] {
                                             Leaves = 0;
                                             for (std::size_t i = 0; i < Walked.size(); ++i)
                                                 Leaves +=
                                                     Perft(*Walked[i], MiddleGames[i].ToMove, 4);
                                         });
                                     State.counters["nodes"] = double(Nodes);
                                     State.counters["leaves"] = double(Leaves);
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

    Once("Engine/DepthInOneSecond", [](benchmark::State& State) {
        const TEnginePosition P = EngineAt(MiddleGames[2]);
        int Depth = 0;
        for (auto _ : State)
            Depth =
                ChooseTurn(P, {60, std::chrono::seconds{1}, std::chrono::seconds{1}, 0, 20}, 1, {})
                    .Depth;
        State.counters["depth"] = Depth;
    });

    // «Прервать игру» and «Выход» wait for the search to end: a Master search stopped at moments
    // spread over its first quarter second, the longest wait from the request to its return.
    Once("Engine/StopWait", [](benchmark::State& State) {
        const TEnginePosition P = EngineAt(MiddleGames[0]);
        double Longest = 0;
        for (auto _ : State)
            for (int i = 0; i < 20; ++i) {
                std::stop_source Source;
                std::chrono::steady_clock::time_point Returned;
                std::jthread Search([&] {
                    benchmark::DoNotOptimize(ChooseTurn(P, TLevel::Master, 1, Source.get_token()));
                    Returned = std::chrono::steady_clock::now();
                });
                std::this_thread::sleep_for(std::chrono::milliseconds(1 + 13 * i));
                const auto Asked = std::chrono::steady_clock::now();
                Source.request_stop();
                Search.join();
                Longest = std::max(
                    Longest, std::chrono::duration<double, std::milli>(Returned - Asked).count());
            }
        State.counters["longest_ms"] = Longest;
    });

    for (const auto& [Name, Level] :
         {std::pair{"Novice", TLevel::Novice}, std::pair{"Amateur", TLevel::Amateur},
          std::pair{"Master", TLevel::Master}})
        Once(std::string("Engine/Reply/") + Name, [Level = Level](benchmark::State& State) {
            double Longest = 0;
            for (auto _ : State)
                for (const TMiddleGame& G : MiddleGames) {
                    const TEnginePosition P = EngineAt(G);
                    const auto Start = std::chrono::steady_clock::now();
                    benchmark::DoNotOptimize(ChooseTurn(P, Level, 1, {}));
                    Longest = std::max(Longest, std::chrono::duration<double, std::milli>(
                                                    std::chrono::steady_clock::now() - Start)
                                                    .count());
                }
            State.counters["longest_ms"] = Longest;
        });
}
