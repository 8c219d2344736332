// What the player waits for in a game against the computer: from the release that ends the
// player's turn to the computer's first jump painted on the board, on the real main window; and
// how long «Прервать игру» or «Выход» waits for a search it stops.
#include "Benches.h"

#include "ComputerGame.h"
#include "Engine.h"
#include "Main.h"
#include "QtTestSupport.h"
#include "Turns.h"

#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

// Middle games of 17 to 21 pieces reached by play from the start, white to move, with no capture
// due and several turns open to each side.
const char* const MiddleGames[] = {
    "w21 w41 w61 w81 w12 w43 w63 w83 w14 w34 b25 b65 b16 b36 b76 b27 b47 b18 b58 b78",
    "w41 w61 w81 w12 w32 w72 w23 w43 b83 w34 w54 b25 b85 b16 b36 b56 b27 b67 b18 b38 b78",
    "w21 w41 w81 w12 w72 w14 w34 w54 w74 b16 b36 b76 b27 b47 b67 b87 b18",
    "w21 w41 w81 w12 w72 w23 w43 w14 w54 b74 b16 b36 b76 b27 b47 b18 b38 b78",
};
constexpr int Rounds = 2; // each position twice, with the computer's chance drawn afresh

void Reply(benchmark::State& State, TLevel Level) {
    TfmCheckers& F = FlowForm();
    TVisualChessBoard& View = *F.VisualBoard;
    const auto KeepBox = std::exchange(F.MessageBox, [](const QString&, const QString&) {});
    const auto KeepAsk = std::exchange(F.AskComputerGame, [Level] {
        return std::optional<TComputerGame>(TComputerGame{ColorWhite, Level});
    });
    double Total = 0, Worst = 0;
    int Game = 0;
    bool Answered = true;
    for (auto _ : State) {
        F.miComputerGameClick();
        TChessBoard Pieces;
        SetUpPosition(Pieces, MiddleGames[Game++ % std::size(MiddleGames)]);
        F.SetUpGame(Pieces, ColorWhite);
        QCoreApplication::processEvents();
        TChessBoard Scratch;
        CopyPosition(*View.Board, Scratch);
        const TTurn Turn = ListTurns(Scratch, ColorWhite).front();
        PlayMouse(View, MouseStep('D', Turn.From));
        const TClock::time_point Start = TClock::now();
        PlayMouse(View, MouseStep('U', Turn.Path.front()));
        const std::string Before = PositionOf(*View.Board);
        // The first paint that shows a position other than the player's own move: the paint
        // itself is a copy of the view's surface, a matter of microseconds.
        TPaintWatch Watch(View);
        std::optional<TClock::time_point> Shown;
        bool TimedOut = false;
        QTimer::singleShot(10000, &Watch, [&] { TimedOut = true; });
        while (!Shown && !TimedOut) {
            const int Paints = Watch.Paints;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (Watch.Paints > Paints && PositionOf(*View.Board) != Before)
                Shown = TClock::now();
        }
        F.miCancelGameClick();

        Answered = Answered && Shown;
        const double Took =
            std::chrono::duration<double>(Shown.value_or(TClock::now()) - Start).count();
        State.SetIterationTime(Took);
        Total += Took;
        Worst = std::max(Worst, Took);
    }
    F.MessageBox = KeepBox;
    F.AskComputerGame = KeepAsk;
    QCoreApplication::processEvents();
    if (!Answered) {
        State.SkipWithError("the computer did not answer within 10 s");
        return;
    }
    State.counters["worst"] = Worst * 1e9;
    State.counters["mean"] = Total * 1e9 / double(State.iterations());
}

// A Master search stopped at moments spread over its first quarter second, the longest wait from
// the request to its return.
void StopWait(benchmark::State& State) {
    TChessBoard Board;
    SetUpPosition(Board, MiddleGames[0]);
    const TEnginePosition P = TEnginePosition::FromBoard(Board, ColorWhite);
    double Longest = 0;
    for (auto _ : State)
        for (int i = 0; i < 20; ++i) {
            std::stop_source Source;
            TClock::time_point Returned;
            std::jthread Search([&] {
                benchmark::DoNotOptimize(
                    ChooseTurn(P, LimitsOf(TLevel::Master), 1, Source.get_token()));
                Returned = TClock::now();
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(1 + 13 * i));
            const auto Asked = TClock::now();
            Source.request_stop();
            Search.join();
            Longest = std::max(Longest, std::chrono::duration<double>(Returned - Asked).count());
        }
    State.counters["longest"] = Longest * 1e9;
}

// Master's search alone, on this thread, one second for each middle game and for the start: its
// nodes a second and the deepest iteration it completes.
void SearchSecond(benchmark::State& State) {
    TSearchLimits Limits = LimitsOf(TLevel::Master);
    Limits.MaxDepth = 60;
    Limits.Soft = Limits.Hard = std::chrono::milliseconds{1000};
    std::vector<TEnginePosition> Positions{TEnginePosition::Start()};
    for (const char* Text : MiddleGames) {
        TChessBoard Board;
        SetUpPosition(Board, Text);
        Positions.push_back(TEnginePosition::FromBoard(Board, ColorWhite));
    }
    double Nodes = 0, Seconds = 0, Depths = 0;
    int Least = 1000;
    for (auto _ : State)
        for (const TEnginePosition& P : Positions) {
            TSearcher Searcher(Limits);
            const TClock::time_point Start = TClock::now();
            const TSearchOutcome Outcome = Searcher.Choose(P, 1, {});
            Seconds += std::chrono::duration<double>(TClock::now() - Start).count();
            Nodes += double(Outcome.Nodes);
            Depths += Outcome.Depth;
            Least = std::min(Least, Outcome.Depth);
        }
    State.counters["nps"] = Nodes / Seconds;
    State.counters["depth_least"] = Least;
    State.counters["depth_mean"] = Depths / double(Positions.size() * State.iterations());
    State.counters["positions"] = double(Positions.size());
}

// Master's endgame tables, built on this thread as a game against it builds them on one of its
// own; and how long a game that ends meanwhile waits for that build to let go.
void EndgameBuild(benchmark::State& State) {
    double Seconds = 0;
    std::uint64_t Bytes = 0;
    for (auto _ : State) {
        TEndgameTables Tables;
        const TClock::time_point Start = TClock::now();
        Tables.Build(MasterEndgamePieces);
        Seconds = std::chrono::duration<double>(TClock::now() - Start).count();
        Bytes = Tables.Bytes();
    }
    State.counters["seconds"] = Seconds;
    State.counters["bytes"] = double(Bytes);
}

void EndgameStop(benchmark::State& State) {
    double Longest = 0;
    for (auto _ : State)
        for (int i = 0; i < 10; ++i) {
            std::optional<TSearcher> Searcher(std::in_place, TLevel::Master);
            std::this_thread::sleep_for(std::chrono::milliseconds(1 + 97 * i));
            const TClock::time_point Asked = TClock::now();
            Searcher.reset();
            Longest =
                std::max(Longest, std::chrono::duration<double>(TClock::now() - Asked).count());
        }
    State.counters["longest"] = Longest * 1e9;
}

} // namespace

void RegisterComputerBenchmarks() {
    benchmark::RegisterBenchmark("Computer/Search/OneSecond", SearchSecond)
        ->Iterations(1)
        ->Repetitions(1);
    benchmark::RegisterBenchmark("Computer/Endgames/Build", EndgameBuild)
        ->Iterations(1)
        ->Repetitions(1);
    benchmark::RegisterBenchmark("Computer/Endgames/Stop", EndgameStop)
        ->Iterations(1)
        ->Repetitions(1);
    for (const auto& [Name, Level] : {std::pair{"Computer/Reply/Novice", TLevel::Novice},
                                      std::pair{"Computer/Reply/Amateur", TLevel::Amateur},
                                      std::pair{"Computer/Reply/Master", TLevel::Master}})
        benchmark::RegisterBenchmark(Name,
                                     [Level = Level](benchmark::State& S) { Reply(S, Level); })
            ->UseManualTime()
            ->Iterations(Rounds * int(std::size(MiddleGames)))
            ->Repetitions(1);
    benchmark::RegisterBenchmark("Computer/StopWait", StopWait)->Iterations(1)->Repetitions(1);
}
