// The board view: a full redraw with pieces against the bare fill of its 64 cells on a surface
// like its own, and the marks of a king's longest diagonal.
#include "Benches.h"

#include "Baselines.h"
#include "Paired.h"
#include "Positions.h"
#include "VChessBoard.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void Refresh(benchmark::State& State, int Side) {
    TVisualChessBoard View(nullptr);
    View.resize(Side, Side);
    SetUpPosition(*View.Board, Positions::Crowded);
    // Batches of a few, so that neither surface has to come back from memory at every call.
    Paired::Run(
        State, {4, 4}, [&] { View.Refresh(); }, [Side] { Baselines::CellFill(Side); });
}

void ShowMovesKingDiagonal(benchmark::State& State, int Side) {
    TVisualChessBoard View(nullptr);
    View.resize(Side, Side);
    SetUpPosition(*View.Board, Positions::KingOnLongDiagonal);
    View.Refresh();
    TPosList Moves, Landings, Captured;
    View.Board->FindMoves(1, 8, Moves, Landings, Captured);
    Paired::Run(
        State, {16, 1}, [&] { View.ShowMoves(Moves, std::nullopt); },
        [Side] { Baselines::CellFill(Side); });
    State.counters["marks"] = double(Moves->Count());
}

} // namespace

void RegisterViewBenchmarks() {
    for (int Side : {536, 1200})
        benchmark::RegisterBenchmark(("View/Refresh/" + std::to_string(Side)).c_str(), Refresh,
                                     Side)
            ->UseManualTime();
    benchmark::RegisterBenchmark("View/ShowMovesKingDiagonal/536", ShowMovesKingDiagonal, 536)
        ->UseManualTime();
}
