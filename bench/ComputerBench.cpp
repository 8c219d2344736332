// What the player waits for in a game against the computer: from the release that ends the
// player's turn to the computer's first jump painted on the board, on the real main window,
// driven through its menu's handler and mouse events sent to its board view.
#include "Benches.h"

#include "ComputerGame.h"
#include "Main.h"
#include "Positions.h"
#include "QtTestSupport.h"
#include "Turns.h"

#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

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

std::string Squares(const TChessBoard& Board) {
    std::string S;
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col) {
            const TDraught* D = Board.GetDraught(Col, Row);
            const bool King = D && Board.GetKind(Col, Row) == DraughtKing;
            S += !D ? '.' : D->Color() == ColorWhite ? (King ? 'W' : 'w') : (King ? 'B' : 'b');
        }
    return S;
}

// The time of the first paint of the board view that shows a position other than Before.
class TChangePainted : public QObject {
public:
    TChangePainted(const TChessBoard& Board, std::string Before)
        : Board(Board), Before(std::move(Before)) {}
    std::optional<TClock::time_point> At;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        // The paint itself is a copy of the view's surface, a matter of microseconds.
        if (!At && Event->type() == QEvent::Paint && Squares(Board) != Before)
            At = TClock::now();
        return false;
    }

private:
    const TChessBoard& Board;
    const std::string Before;
};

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
        SetUpPosition(*View.Board, MiddleGames[Game++ % std::size(MiddleGames)]);
        View.Refresh();
        QCoreApplication::processEvents();
        TChessBoard Scratch;
        CopyPosition(*View.Board, Scratch);
        const TTurn Turn = ListTurns(Scratch, ColorWhite).front();
        PlayMouse(View, MouseStep('D', Turn.From));

        const TClock::time_point Start = TClock::now();
        PlayMouse(View, MouseStep('U', Turn.Path.front()));
        TChangePainted Painted(*View.Board, Squares(*View.Board));
        View.installEventFilter(&Painted);
        bool TimedOut = false;
        QTimer::singleShot(10000, &Painted, [&] { TimedOut = true; });
        while (!Painted.At && !TimedOut)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        View.removeEventFilter(&Painted);
        F.miCancelGameClick();

        Answered = Answered && Painted.At;
        const double Took =
            std::chrono::duration<double>(Painted.At.value_or(TClock::now()) - Start).count();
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

} // namespace

void RegisterComputerBenchmarks() {
    for (const auto& [Name, Level] : {std::pair{"Computer/Reply/Novice", TLevel::Novice},
                                      std::pair{"Computer/Reply/Amateur", TLevel::Amateur},
                                      std::pair{"Computer/Reply/Master", TLevel::Master}})
        benchmark::RegisterBenchmark(Name, [Level](benchmark::State& S) { Reply(S, Level); })
            ->UseManualTime()
            ->Iterations(Rounds * int(std::size(MiddleGames)))
            ->Repetitions(1);
}
