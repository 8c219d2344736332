// The speed run of the engine, the board view and the game flow: Google Benchmark runs every
// family, then each figure is set against its baseline from this same run.
//
//   zarvel_bench [--tables-only] [Google Benchmark's flags]
//
// --tables-only prints the tables alone, without a line per benchmark. QT_SCALE_FACTOR=N runs
// them on a screen of N device pixels per logical pixel.
#include "Baselines.h"
#include "Benches.h"
#include "Paired.h"
#include "Startup.h"
#include "Table.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

// Every allocation of the run but the over-aligned ones comes through here (the library's array
// and nothrow forms call it), so that a figure's can be counted; per thread, since the toolkit's
// own threads allocate at their own pace.
namespace {
thread_local std::uint64_t AllocationCount = 0;
}

std::uint64_t Paired::Allocations() {
    return AllocationCount;
}

void* operator new(std::size_t Size) {
    ++AllocationCount;
    if (void* P = std::malloc(Size == 0 ? 1 : Size))
        return P;
    throw std::bad_alloc();
}
void operator delete(void* P) noexcept {
    std::free(P);
}
void operator delete(void* P, std::size_t) noexcept {
    std::free(P);
}

namespace {

class TCollector : public benchmark::ConsoleReporter {
public:
    bool Quiet = false;
    // The one run of every benchmark, or, when it was repeated, the median aggregate that follows
    // its repetitions.
    std::map<std::string, Run> Runs;

    bool ReportContext(const Context& C) override {
        return Quiet || ConsoleReporter::ReportContext(C);
    }

    void ReportRuns(const std::vector<Run>& Reported) override {
        for (const Run& R : Reported)
            if (R.run_type == Run::RT_Iteration || R.aggregate_name == "median")
                Runs.insert_or_assign(R.run_name.function_name, R);
        if (!Quiet)
            ConsoleReporter::ReportRuns(Reported);
    }

    // A counter of a benchmark that ran to its end, or nothing.
    std::optional<double> Counter(const std::string& Name, const std::string& Counter) const {
        const auto R = Runs.find(Name);
        if (R == Runs.end() || R->second.error_occurred)
            return std::nullopt;
        const auto C = R->second.counters.find(Counter);
        if (C == R->second.counters.end())
            return std::nullopt;
        return C->second.value;
    }
};

// Adds the row of a paired benchmark, if it was run; one that stopped short says why.
void Row(TTable& Table, const TCollector& C, const std::string& Figure, const std::string& Name,
         const std::string& Baseline, std::optional<double> Target = {}) {
    if (const auto R = C.Runs.find(Name); R != C.Runs.end() && R->second.error_occurred) {
        Table.Add(Figure, "stopped: " + R->second.error_message, Baseline, "",
                  Target ? "≤ " + TTable::Number(*Target, 2) : "",
                  Target ? std::optional<bool>(false) : std::nullopt);
        return;
    }
    const auto Time = C.Counter(Name, "figure");
    const auto Base = C.Counter(Name, "baseline");
    const auto Ratio = C.Counter(Name, "ratio");
    if (Time && Base && Ratio)
        Table.AddRatio(Figure, *Time, Baseline, *Base, *Ratio, Target);
}

void PrintTables(const TCollector& C, qreal Ratio) {
    TTable Rules("Rules engine, the time of one call; baseline: one Refresh of a 536 × 536 board "
                 "with 24 pieces");
    const std::string Refresh = "Refresh 536";
    Row(Rules, C, "FindMoves, a man", "Rules/FindMoves/Man", Refresh);
    Row(Rules, C, "FindMoves, a king on the open long diagonal", "Rules/FindMoves/King", Refresh);
    Row(Rules, C, "FindMoves, a man with four captures", "Rules/FindMoves/FourCaptures", Refresh);
    std::optional<double> Allocations;
    for (const char* Name :
         {"Rules/FindMoves/Man", "Rules/FindMoves/King", "Rules/FindMoves/FourCaptures"})
        if (const auto A = C.Counter(Name, "allocations"))
            Allocations = std::max(Allocations.value_or(0), *A);
    if (Allocations)
        Rules.Add("Heap allocations per FindMoves", TTable::Number(*Allocations, 0), "", "", "= 0",
                  *Allocations == 0);
    for (const std::string Where : {"Start", "Crowded"}) {
        const std::string Of = Where == "Start" ? ", starting position" : ", crowded middle game";
        Row(Rules, C, "GetCapturingDraughts" + Of, "Rules/GetCapturingDraughts/" + Where, Refresh);
        Row(Rules, C, "CountDraughts" + Of, "Rules/CountDraughts/" + Where, Refresh);
        Row(Rules, C, "CanMove" + Of, "Rules/CanMove/" + Where, Refresh);
        Row(Rules, C, "GetCapturingDraughts + CanMove" + Of, "Rules/CapturingAndCanMove/" + Where,
            Refresh, 0.02);
    }
    // Perft's figure is its whole walk divided by the sequences it counts, the leaves of depth 7.
    const auto Perft = C.Counter("Rules/Perft7", "figure");
    const auto Leaves = C.Counter("Rules/Perft7", "leaves");
    const auto PerftBase = C.Counter("Rules/Perft7", "baseline");
    const auto PerftRatio = C.Counter("Rules/Perft7", "ratio");
    if (Perft && Leaves && PerftBase && PerftRatio && *Leaves > 0)
        Rules.AddRatio("Perft depth 7, the walk per leaf (" + TTable::Number(*Leaves, 0) +
                           " leaves, " + TTable::Number(*Leaves / *Perft * 1e3, 2) +
                           " million a second)",
                       *Perft / *Leaves, Refresh, *PerftBase, *PerftRatio / *Leaves, {});
    Rules.Print();

    TTable Engine("The computer's search on one core; baseline: the rules engine's perft walk "
                  "per leaf on the same three middle games");
    const auto Search = C.Counter("Engine/SearchPerNode", "figure");
    const auto Nodes = C.Counter("Engine/SearchPerNode", "nodes");
    const auto Walk = C.Counter("Engine/SearchPerNode", "baseline");
    const auto WalkLeaves = C.Counter("Engine/SearchPerNode", "leaves");
    // A node of the search also evaluates, orders and probes its table, which a leaf of the walk
    // does not: the figure to watch is the depth below, which this speed buys.
    if (Search && Nodes && Walk && WalkLeaves && *Nodes > 0 && *WalkLeaves > 0)
        Engine.AddRatio("Search to depth 9, time per node (" + TTable::Number(*Nodes, 0) +
                            " nodes, " + TTable::Number(*Nodes / *Search * 1e3, 2) +
                            " million a second)",
                        *Search / *Nodes, "perft 4 per leaf", *Walk / *WalkLeaves,
                        (*Search / *Nodes) / (*Walk / *WalkLeaves), {});
    // Three-piece shots lie some eight plies deep, with the captures searched beyond.
    if (const auto Depth = C.Counter("Engine/DepthInOneSecond", "depth"))
        Engine.Add("Depth reached in one second, crowded middle game", TTable::Number(*Depth, 0),
                   "", "", "≥ 10", *Depth >= 10);
    // What the player waits for, before the window shows the first jump: Master within its
    // clock of one second, well under the two a slow machine may take with the window alive.
    for (const auto& [Level, Target] :
         {std::pair{"Novice", 100.0}, std::pair{"Amateur", 500.0}, std::pair{"Master", 1100.0}})
        if (const auto Longest = C.Counter(std::string("Engine/Reply/") + Level, "longest_ms"))
            Engine.Add(std::string("Reply of ") + Level + ", the longest of the three",
                       TTable::Time(*Longest * 1e6), "", "", "≤ " + TTable::Time(Target * 1e6),
                       *Longest <= Target);
    // A stop must feel immediate to the player who ends the game while the computer thinks.
    if (const auto Wait = C.Counter("Engine/StopWait", "longest_ms"))
        Engine.Add("Wait for a stopped Master search, the longest of 20", TTable::Time(*Wait * 1e6),
                   "", "", "≤ 5 ms", *Wait <= 5);
    Engine.Print();

    // Device pixels: the side of the surface times the ratio.
    const auto Device = [Ratio](int Side) {
        const std::string D = std::to_string(int(Side * Ratio));
        return Ratio == 1 ? std::string() : " (" + D + " × " + D + " device pixels)";
    };
    TTable View("Board view at device-pixel ratio " +
                TTable::Number(Ratio, Ratio == int(Ratio) ? 0 : 1) +
                ", the time of one call; baseline: its 64 cells filled alone on a surface like "
                "its own");
    Row(View, C, "Refresh 536 × 536" + Device(536) + ", 24 pieces with kings", "View/Refresh/536",
        "cell fill 536");
    Row(View, C, "Refresh 1200 × 1200" + Device(1200) + ", 24 pieces with kings",
        "View/Refresh/1200", "cell fill 1200", 1.25);
    Row(View, C, "ShowMoves, a king's longest diagonal (7 marks), 536",
        "View/ShowMovesKingDiagonal/536", "cell fill 536");
    View.Print();

    TTable Flow("Game flow on the main window, the time of one press, move or step; baseline: "
                "one Refresh of its board, 536 × 536");
    Row(Flow, C, "A press that selects a man (2 marks), until the view has painted them",
        "Flow/SelectingPress", "Refresh", 0.3);
    // The press's selection (≤ 0.30 above) and the move's full Refresh, with a little to spare.
    Row(Flow, C,
        "A whole quiet move of a king (press and release): the press's selection and marks, "
        "then the move's full Refresh",
        "Flow/QuietMove", "Refresh", 1.35);
    // A move's pixels sent to the window system: only the cells it changed, so its cost does not
    // grow with the board's area.
    if (const auto Shown = C.Counter("Flow/QuietMove", "cells_shown"))
        if (const auto Changed = C.Counter("Flow/QuietMove", "cells_changed"))
            Flow.Add("The area a quiet move of a king shows anew, in cells",
                     TTable::Number(*Shown, 1), "", "",
                     "≤ its two cells and its marks (" + TTable::Number(*Changed, 0) + ")",
                     *Shown <= *Changed);
    Row(Flow, C, "One jump of a capture sequence", "Flow/CaptureJump", "Refresh");
    Row(Flow, C, "A window resize step, until the window is painted", "Flow/ResizeStep", "Refresh");
    Flow.Print();

    TTable Network("A game between two windows over loopback; baseline: one Refresh of a board, "
                   "536 × 536");
    Row(Network, C, "A quiet move, from its release here until the peer's board has painted it",
        "Network/MoveToPeer", "Refresh");
    // A frame at 60 Hz.
    if (const auto Time = C.Counter("Network/MoveToPeer", "figure"))
        Network.Add("The same, against a frame", TTable::Time(*Time), "", "", "≤ 16.7 ms",
                    *Time <= 16.7e6);
    Network.Print();

    TTable Computer("A game against the computer, what the player waits for: from the release "
                    "that ends a turn to the computer's first jump painted, on the main window; "
                    "the worst of 4 middle-game positions, each twice");
    // A reply that the eye takes for the program's own pace is well under a second; the
    // strongest level may think, but not so long that the player wonders whether it does.
    for (const auto& [Level, Name, Target] :
         {std::tuple{"«Новичок»", "Novice", 0.5}, std::tuple{"«Любитель»", "Amateur", 0.5},
          std::tuple{"«Мастер»", "Master", 2.0}}) {
        const std::string Bench = std::string("Computer/Reply/") + Name;
        const auto Worst = C.Counter(Bench, "worst");
        const auto Mean = C.Counter(Bench, "mean");
        if (const auto R = C.Runs.find(Bench); R != C.Runs.end() && R->second.error_occurred)
            Computer.Add(std::string("The reply of ") + Level,
                         "stopped: " + R->second.error_message, "", "",
                         "≤ " + TTable::Number(Target, 1) + " s", false);
        else if (Worst && Mean)
            Computer.Add(std::string("The reply of ") + Level + " (mean " + TTable::Time(*Mean) +
                             ")",
                         TTable::Time(*Worst), "", "", "≤ " + TTable::Number(Target, 1) + " s",
                         *Worst <= Target * 1e9);
    }
    Computer.Print();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> Args(argv, argv + argc);
    const bool TablesOnly = std::erase_if(Args, [](const char* A) {
                                return std::string_view(A) == "--tables-only";
                            }) > 0;
    int ArgCount = int(Args.size());
    benchmark::Initialize(&ArgCount, Args.data());
    if (benchmark::ReportUnrecognizedArguments(ArgCount, Args.data()))
        return 1;
    // The game flow is measured without a display, as the tests drive it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    SetUpApplication();
    SetUpAfterFirstFrame();

    RegisterRulesBenchmarks();
    RegisterEngineBenchmarks();
    RegisterViewBenchmarks();
    RegisterFlowBenchmarks();
    RegisterNetworkBenchmarks();
    RegisterComputerBenchmarks();
    TCollector Collector;
    Collector.Quiet = TablesOnly;
    benchmark::RunSpecifiedBenchmarks(&Collector);
    FinishFlowBenchmarks();
    FinishNetworkBenchmarks();
    Baselines::Finish();
    benchmark::Shutdown();

    // The verdicts are for the reader; a run that falls short still ran.
    PrintTables(Collector, Application.devicePixelRatio());
    return 0;
}
