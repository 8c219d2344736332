// The move finder allocates nothing: the game flow calls it at every press and the rules' whole
// walk at every node, where a heap allocation would cost more than the finding itself.
#include "Allocations.h"
#include "Benches.h"

#include "TestSupport.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <tuple>

void RegisterRulesBenchmarks() {
    // A lone man, a king at the end of the longest diagonal, a man that can jump in all four
    // directions.
    for (const auto& [Name, Position, Piece] :
         {std::tuple{"Man", "w43", TBoardPos{4, 3}}, std::tuple{"King", "W18", TBoardPos{1, 8}},
          std::tuple{"FourCaptures", "w45 b36 b56 b34 b54", TBoardPos{4, 5}}})
        benchmark::RegisterBenchmark(
            (std::string("Rules/FindMoves/") + Name).c_str(),
            [Position, Piece](benchmark::State& State) {
                TChessBoard Board;
                SetUpPosition(Board, Position);
                TPosList Moves, Landings, Captured;
                std::uint64_t Allocated = 0;
                for (auto _ : State) {
                    const std::uint64_t Before = Allocations();
                    Board.FindMoves(Piece.Col, Piece.Row, Moves, Landings, Captured);
                    Allocated += Allocations() - Before;
                    benchmark::DoNotOptimize(Moves);
                    benchmark::DoNotOptimize(Captured);
                }
                State.counters["allocations"] = double(Allocated) / double(State.iterations());
            });
}
