// The speed run of the game in this process: Google Benchmark runs every family, then one table
// sets each figure against its target.
//
//   zarvel_bench [--tables-only] [Google Benchmark's flags]
//
// --tables-only prints the table alone, without a line per benchmark.
#include "Benches.h"
#include "Engine.h"
#include "Startup.h"
#include "Table.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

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

std::string Seconds(double Nanoseconds) {
    return TTable::Number(Nanoseconds / 1e9, 2) + " s";
}

void PrintTables(const TCollector& C) {
    TTable Table("The game on its main window, driven as a player drives it (offscreen)");
    std::optional<double> Allocations;
    for (const char* Name :
         {"Rules/FindMoves/Man", "Rules/FindMoves/King", "Rules/FindMoves/FourCaptures"})
        if (const auto A = C.Counter(Name, "allocations"))
            Allocations = std::max(Allocations.value_or(0), *A);
    if (Allocations)
        Table.Add("Heap allocations per FindMoves, the most of a man, a king and a capture",
                  TTable::Number(*Allocations, 2), "", "", "0: it runs at every press and node",
                  *Allocations == 0);

    // The press draws its marks (some 0.4 of a Refresh), the release redraws the surface (one)
    // and Qt paints the changed cells (under one): 2.5 leaves a little to spare.
    const std::string Move = "Flow/QuietMove";
    const auto Time = C.Counter(Move, "figure");
    const auto Refresh = C.Counter(Move, "refresh");
    const auto Ratio = C.Counter(Move, "ratio");
    if (Time && Refresh && Ratio)
        Table.AddRatio("A quiet move of a king, from its press until the board has painted it",
                       *Time, "one Refresh", *Refresh, *Ratio, 2.5);
    // Only what changed goes to the window system, so a move's cost does not grow with the
    // board's area.
    if (const auto Shown = C.Counter(Move, "cells_shown"))
        if (const auto Changed = C.Counter(Move, "cells_changed"))
            Table.Add("The area the release of a quiet move shows anew, in cells",
                      TTable::Number(*Shown, 1), "", "",
                      "≤ the cells it changes: its two and the press's marks (" +
                          TTable::Number(*Changed, 0) + ")",
                      *Shown <= *Changed);

    // Each level stops its search at its hard limit; what the window adds beyond it is the jump's
    // paint and the event loop's turn, well under a tenth of a second.
    for (const auto& [Level, Name, Limits] :
         {std::tuple{"«Новичок»", "Novice", LimitsOf(TLevel::Novice)},
          std::tuple{"«Любитель»", "Amateur", LimitsOf(TLevel::Amateur)},
          std::tuple{"«Мастер»", "Master", LimitsOf(TLevel::Master)}}) {
        const std::string Bench = std::string("Computer/Reply/") + Name;
        const double Target = std::chrono::duration<double>(Limits.Hard).count() * 1e9 + 0.1e9;
        const std::string Why = "≤ " + Seconds(Target) + ": its " +
                                Seconds(std::chrono::nanoseconds(Limits.Hard).count()) +
                                " limit and 0.1 s";
        const auto Worst = C.Counter(Bench, "worst");
        const auto Mean = C.Counter(Bench, "mean");
        if (Worst && Mean)
            Table.Add(std::string("The computer's reply at ") + Level +
                          ", release to its first jump painted, the worst of 8 (mean " +
                          TTable::Time(*Mean) + ")",
                      TTable::Time(*Worst), "", "", Why, *Worst <= Target);
    }
    if (const auto Wait = C.Counter("Computer/StopWait", "longest"))
        Table.Add("Wait for a stopped «Мастер» search, the longest of 20", TTable::Time(*Wait), "",
                  "", "≤ 5 ms: a stop must feel immediate", *Wait <= 5e6);
    // Master's search on one thread, a second a position. Measured 2027-01-05 with the machine's
    // 15 cores loaded some 23 deep: 3.0 million nodes a second, depth 11 at the least and 11.8 on
    // the mean. A fifth fewer nodes is a search that has grown a cost at every node (an
    // allocation, a table probe gone wrong), and two plies less one that lost its ordering or its
    // table: each search ply costs some two to three times the last. Both figures are the
    // search's own speed, with nothing of the window in them.
    if (const auto Nps = C.Counter("Computer/Search/OneSecond", "nps")) {
        Table.Add("«Мастер»'s search on one thread, nodes per second over 5 positions of 1 s",
                  TTable::Number(*Nps / 1e6, 2) + " M", "", "",
                  "≥ 2.4 M: a fifth under the 3.0 M measured", *Nps >= 2.4e6);
        const auto Least = C.Counter("Computer/Search/OneSecond", "depth_least");
        const auto Mean = C.Counter("Computer/Search/OneSecond", "depth_mean");
        if (Least && Mean)
            Table.Add("The depth it completes in 1 s, the least of the start and 4 middle games "
                      "(mean " +
                          TTable::Number(*Mean, 1) + ")",
                      TTable::Number(*Least, 0), "", "", "≥ 9: two plies under the 11 measured",
                      *Least >= 9);
    }
    // The tables are built beside the game's first turns and first asked dozens of turns later.
    if (const auto Build = C.Counter("Computer/Endgames/Build", "seconds"))
        Table.Add("«Мастер»'s endgame tables of up to 4 pieces, built on one thread (" +
                      TTable::Number(C.Counter("Computer/Endgames/Build", "bytes").value_or(0) /
                                         (1 << 20),
                                     1) +
                      " MiB)",
                  TTable::Number(*Build, 2) + " s", "", "",
                  "≤ 10 s: a game's opening, long before 4 pieces", *Build <= 10);
    if (const auto Wait = C.Counter("Computer/Endgames/Stop", "longest"))
        Table.Add("Wait for a game with «Мастер» to end while its tables are built, the longest "
                  "of 10",
                  TTable::Time(*Wait), "", "", "≤ 5 ms: the game ends at once", *Wait <= 5e6);
    // A benchmark that stopped short has no figures, and falls short.
    for (const auto& [Name, R] : C.Runs)
        if (R.error_occurred)
            Table.Add(Name, "stopped: " + R.error_message, "", "", "", false);
    Table.Print();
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
    RegisterFlowBenchmarks();
    RegisterComputerBenchmarks();
    TCollector Collector;
    Collector.Quiet = TablesOnly;
    benchmark::RunSpecifiedBenchmarks(&Collector);
    FinishFlowBenchmarks();
    benchmark::Shutdown();

    // The verdicts are for the reader; a run that falls short still ran.
    PrintTables(Collector);
    return 0;
}
