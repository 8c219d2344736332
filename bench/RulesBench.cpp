// The rules engine: the move finder on single pieces, the position queries on a whole board, and
// the move counter's whole walk, each against one Refresh of a crowded 536 × 536 board.
#include "Benches.h"

#include "Baselines.h"
#include "Draughts.h"
#include "Paired.h"
#include "Positions.h"
#include "Turns.h"

#include <benchmark/benchmark.h>

#include <string>
#include <tuple>

namespace {

// Every rules row: Call on a board holding Position, in batches of Batch.Figure calls.
void OnBoard(benchmark::State& State, const char* Position, Paired::TBatch Batch, auto&& Call) {
    TChessBoard Board;
    SetUpPosition(Board, Position);
    Paired::Run(
        State, Batch, [&] { Call(Board); }, Baselines::Refresh536);
}

benchmark::internal::Benchmark* Add(const std::string& Name, auto&& Body) {
    return benchmark::RegisterBenchmark(Name.c_str(), Body)->UseManualTime();
}

// A query of a whole position, on the starting position and on the crowded one.
void Query(const std::string& Name, int Batch, auto Call) {
    for (const auto& [Where, Position] :
         {std::pair{"Start", Positions::Start}, std::pair{"Crowded", Positions::Crowded}})
        Add("Rules/" + Name + "/" + Where, [=](benchmark::State& State) {
            OnBoard(State, Position, {Batch, 1}, Call);
        });
}

} // namespace

void RegisterRulesBenchmarks() {
    for (const auto& [Name, Position, Piece] :
         {std::tuple{"Man", Positions::LoneMan, TBoardPos{4, 3}},
          std::tuple{"King", Positions::KingOnLongDiagonal, TBoardPos{1, 8}},
          std::tuple{"FourCaptures", Positions::FourCaptures, TBoardPos{4, 5}}})
        Add(std::string("Rules/FindMoves/") + Name, [Position, Piece](benchmark::State& State) {
            // The lists and the cell live in the call itself, so that it reaches them directly.
            auto Find = [P = Piece, Moves = TPosList(), Landings = TPosList(),
                         Captured = TPosList()](TChessBoard& Board) mutable {
                Board.FindMoves(P.Col, P.Row, Moves, Landings, Captured);
                benchmark::DoNotOptimize(Moves);
                benchmark::DoNotOptimize(Landings);
                benchmark::DoNotOptimize(Captured);
            };
            OnBoard(State, Position, {1024, 1}, Find);
        });
    Query("GetCapturingDraughts", 64, [](TChessBoard& Board) {
        TPosList L = Board.GetCapturingDraughts(ColorWhite);
        benchmark::DoNotOptimize(L);
    });
    Query("CountDraughts", 1024,
          [](TChessBoard& Board) { benchmark::DoNotOptimize(Board.CountDraughts(ColorWhite)); });
    Query("CanMove", 64,
          [](TChessBoard& Board) { benchmark::DoNotOptimize(Board.CanMove(ColorWhite)); });
    // What the game flow asks of a position at every press: who can capture, and can the side
    // move.
    Query("CapturingAndCanMove", 64, [](TChessBoard& Board) {
        TPosList L = Board.GetCapturingDraughts(ColorWhite);
        benchmark::DoNotOptimize(L);
        benchmark::DoNotOptimize(Board.CanMove(ColorWhite));
    });
    Add("Rules/Perft7", [](benchmark::State& State) {
        std::uint64_t Leaves = 0;
        OnBoard(State, Positions::Start, {1, 64},
                [&](TChessBoard& Board) { Leaves = Perft(Board, ColorWhite, 7); });
        State.counters["leaves"] = double(Leaves);
    })->Unit(benchmark::kMillisecond);
}
