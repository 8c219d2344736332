// The rules engine: the move finder on single pieces, the position queries on a whole board, and
// the move counter's whole turns, each against one Refresh of a crowded 536 × 536 board.
#include "Benches.h"

#include "Baselines.h"
#include "Draughts.h"
#include "HeapCount.h"
#include "Paired.h"
#include "Perft.h"
#include "Positions.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void FindMovesOf(benchmark::State& State, const char* Position, TBoardPos Piece) {
    TChessBoard Board;
    Positions::SetUp(Board, Position);
    TPosList Moves, Landings, Captured;
    const auto Find = [&] {
        Board.FindMoves(Piece.Col, Piece.Row, Moves, Landings, Captured);
        benchmark::DoNotOptimize(Moves);
        benchmark::DoNotOptimize(Landings);
        benchmark::DoNotOptimize(Captured);
    };
    // Counted apart from the timing, on this thread only.
    constexpr int Calls = 1000;
    const std::uint64_t Before = HeapCount::Allocations();
    for (int i = 0; i < Calls; ++i)
        Find();
    State.counters["allocations"] = double(HeapCount::Allocations() - Before) / Calls;
    Paired::Run(State, {1024, 1}, Find, Baselines::Refresh536);
}

void SetUp(TChessBoard& Board, bool Crowded) {
    if (Crowded)
        Positions::SetUp(Board, Positions::Crowded);
    else
        Board.NewGame();
}

void CapturingDraughts(benchmark::State& State, bool Crowded) {
    TChessBoard Board;
    SetUp(Board, Crowded);
    Paired::Run(
        State, {64, 1},
        [&] {
            TPosList L = Board.GetCapturingDraughts(0);
            benchmark::DoNotOptimize(L);
        },
        Baselines::Refresh536);
}

void Count(benchmark::State& State, bool Crowded) {
    TChessBoard Board;
    SetUp(Board, Crowded);
    Paired::Run(
        State, {1024, 1}, [&] { benchmark::DoNotOptimize(Board.CountDraughts(0)); },
        Baselines::Refresh536);
}

void CanMove(benchmark::State& State, bool Crowded) {
    TChessBoard Board;
    SetUp(Board, Crowded);
    Paired::Run(
        State, {64, 1}, [&] { benchmark::DoNotOptimize(Board.CanMove(0)); }, Baselines::Refresh536);
}

// What the game flow asks of a position at every press: who can capture, and can the side move.
void CapturingAndCanMove(benchmark::State& State, bool Crowded) {
    TChessBoard Board;
    SetUp(Board, Crowded);
    Paired::Run(
        State, {64, 1},
        [&] {
            TPosList L = Board.GetCapturingDraughts(0);
            benchmark::DoNotOptimize(L);
            benchmark::DoNotOptimize(Board.CanMove(0));
        },
        Baselines::Refresh536);
}

void PerftSeven(benchmark::State& State) {
    TChessBoard Board;
    Board.NewGame();
    std::uint64_t Leaves = 0;
    Paired::Run(
        State, {1, 64}, [&] { Leaves = Perft(Board, 0, 7); }, Baselines::Refresh536);
    State.counters["leaves"] = double(Leaves);
}

} // namespace

void RegisterRulesBenchmarks() {
    const auto Paired = [](benchmark::internal::Benchmark* B) { B->UseManualTime(); };
    Paired(benchmark::RegisterBenchmark("Rules/FindMoves/Man", FindMovesOf, Positions::LoneMan,
                                        TBoardPos{4, 3}));
    Paired(benchmark::RegisterBenchmark("Rules/FindMoves/King", FindMovesOf,
                                        Positions::KingOnLongDiagonal, TBoardPos{1, 8}));
    Paired(benchmark::RegisterBenchmark("Rules/FindMoves/FourCaptures", FindMovesOf,
                                        Positions::FourCaptures, TBoardPos{4, 5}));
    for (bool Crowded : {false, true}) {
        const std::string Where = Crowded ? "Crowded" : "Start";
        Paired(benchmark::RegisterBenchmark(("Rules/GetCapturingDraughts/" + Where).c_str(),
                                            CapturingDraughts, Crowded));
        Paired(
            benchmark::RegisterBenchmark(("Rules/CountDraughts/" + Where).c_str(), Count, Crowded));
        Paired(benchmark::RegisterBenchmark(("Rules/CanMove/" + Where).c_str(), CanMove, Crowded));
        Paired(benchmark::RegisterBenchmark(("Rules/CapturingAndCanMove/" + Where).c_str(),
                                            CapturingAndCanMove, Crowded));
    }
    Paired(benchmark::RegisterBenchmark("Rules/Perft7", PerftSeven)->Unit(benchmark::kMillisecond));
}
