// A quiet move on the real main window, pressed and released on its board as a player does,
// timed by turns with one Refresh of the same board so that both meet the same load; then the
// area one more move has the window system show anew.
#include "Benches.h"

#include "Main.h"
#include "QtTestSupport.h"

#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <set>
#include <utility>

namespace {

std::unique_ptr<TfmCheckers> TheForm;

double Seconds(std::chrono::steady_clock::time_point Since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Since).count();
}

// The two kings shuttle, so that every call is a whole move of the side to move: W23 to 14 and
// back, B76 to 85 and back, with no capture ever given or taken.
void QuietMove(benchmark::State& State) {
    TfmCheckers& Form = FlowForm();
    TVisualChessBoard& View = *Form.VisualBoard;
    Form.miStartLocalGameClick();
    TChessBoard Pieces;
    SetUpPosition(Pieces, "w21 w41 w61 w81 w12 w32 w52 w72 W23 w43 w63 w83 "
                          "b16 b36 b56 B76 b27 b47 b67 b87 b18 b38 b58 b78");
    Form.SetUpGame(Pieces, ColorWhite);
    QCoreApplication::processEvents();
    const std::pair<TBoardPos, TBoardPos> Cycle[4] = {
        {{2, 3}, {1, 4}}, {{7, 6}, {8, 5}}, {{1, 4}, {2, 3}}, {{8, 5}, {7, 6}}};
    int Step = 0;
    bool Refused = false;
    double Moves = 0, Refreshes = 0;
    for (auto _ : State) {
        const auto [From, To] = Cycle[Step];
        TPaintWatch Watch(View);
        auto Start = std::chrono::steady_clock::now();
        PlayMouse(View, MouseStep('D', From) + ' ' + MouseStep('U', To));
        // The posted events, the view's update among them, until the view has painted; the wait
        // for the window system's own events is not the program's.
        for (int Round = 0; Watch.Paints == 0 && Round < 1000; ++Round)
            QCoreApplication::sendPostedEvents();
        const double Took = Seconds(Start);
        Refused = Refused || Watch.Paints == 0;
        Refused = Refused || !View.Board->GetDraught(To.Col, To.Row);
        Step = (Step + 1) % 4;
        Start = std::chrono::steady_clock::now();
        View.Refresh();
        Refreshes += Seconds(Start);
        State.SetIterationTime(Took);
        Moves += Took;
    }
    if (Refused) {
        State.SkipWithError("a move was refused or not painted");
        return;
    }
    State.counters["figure"] = Moves * 1e9 / double(State.iterations());
    State.counters["ratio"] = Moves / Refreshes;
    State.counters["refresh"] = Refreshes * 1e9 / double(State.iterations());

    // What the release of one more move has the window system show, against the cells it
    // changes: its two and those the press marked.
    const auto [From, To] = Cycle[Step];
    PlayMouse(View, MouseStep('D', From));
    QCoreApplication::processEvents();
    std::set<std::pair<int, int>> Changed{{From.Col, From.Row}, {To.Col, To.Row}};
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col)
            if (View.MarkOn(Col, Row) != TVisualChessBoard::TMarkKind::None)
                Changed.insert({Col, Row});
    TPaintWatch Watch(View);
    PlayMouse(View, MouseStep('U', To));
    Watch.WaitForPaint();
    double Area = 0;
    for (const QRect& R : Watch.Painted)
        Area += double(R.width()) * R.height();
    const TRect Cell = View.GetCellRect(1, 1);
    State.counters["cells_shown"] = Area / ((Cell.Right - Cell.Left) * (Cell.Bottom - Cell.Top));
    State.counters["cells_changed"] = double(Changed.size());
}

} // namespace

TfmCheckers& FlowForm() {
    if (!TheForm) {
        TheForm = std::make_unique<TfmCheckers>();
        TheForm->show();
        (void)QTest::qWaitForWindowExposed(TheForm.get());
        QCoreApplication::processEvents();
    }
    return *TheForm;
}

void RegisterFlowBenchmarks() {
    benchmark::RegisterBenchmark("Flow/QuietMove", QuietMove)->UseManualTime();
}

void FinishFlowBenchmarks() {
    TheForm.reset();
}
