// The game flow on the real main window, driven only through its menu's handlers and mouse
// events sent to its board view as the window system would deliver them, each compared with one
// Refresh of the same view.
#include "Benches.h"

#include "Main.h"
#include "Paired.h"
#include "Positions.h"
#include "QtTestSupport.h"

#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<TfmCheckers> TheForm;

TfmCheckers& Form() {
    return FlowForm();
}

TVisualChessBoard& View() {
    return *Form().VisualBoard;
}

// A game started from the menu and set to the given position, white to move, nothing selected,
// and the view painted.
void StartOn(const char* Position) {
    Form().miStartLocalGameClick();
    SetUpPosition(*View().Board, Position);
    View().Refresh();
    QCoreApplication::processEvents();
}

void Press(TBoardPos P) {
    PlayMouse(View(), MouseStep('D', P));
}
void Release(TBoardPos P) {
    PlayMouse(View(), MouseStep('U', P));
}

void OneRefresh() {
    View().Refresh();
}

// The man on 43 of a new game with its two quiet moves marked, until the view has shown them.
// Every way back to no selection redraws the board, so the press meets a board just drawn and
// painted, as it does in play after the other side's move.
void SelectingPress(benchmark::State& State) {
    TPaintWatch Watch(View());
    bool Painted = true;
    Paired::Run(
        State, {1, 1},
        [&] {
            const int Before = Watch.Paints;
            Press({4, 3});
            // The posted events, the view's update among them, until the view has painted; the
            // wait for the window system's own events is not the program's.
            for (int Round = 0; Watch.Paints == Before && Round < 1000; ++Round)
                QCoreApplication::sendPostedEvents();
            Painted = Painted && Watch.Paints > Before;
        },
        OneRefresh,
        [] {
            Form().miStartLocalGameClick();
            QCoreApplication::processEvents();
        });
    if (!Painted || !Form().Selected)
        State.SkipWithError("the press selected nothing");
}

// The two kings shuttle, so that every call is a whole move of the side to move.
void QuietMove(benchmark::State& State) {
    StartOn(Positions::Shuttle);
    const TBoardPos Cycle[4][2] = {
        {{2, 3}, {1, 4}}, {{7, 6}, {8, 5}}, {{1, 4}, {2, 3}}, {{8, 5}, {7, 6}}};
    int Step = 0;
    bool Refused = false;
    Paired::Run(
        State, {1, 1},
        [&] {
            Press(Cycle[Step][0]);
            Release(Cycle[Step][1]);
            Refused = Refused || !View().Board->GetDraught(Cycle[Step][1].Col, Cycle[Step][1].Row);
            Step = (Step + 1) % 4;
        },
        OneRefresh);
    if (Refused)
        State.SkipWithError("a move was refused");

    // What one more move has the window system show, in cells, beside the cells it changes:
    // its two and the marks its press left.
    Press(Cycle[Step][0]);
    QCoreApplication::processEvents();
    int Marks = 0;
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col)
            Marks += View().MarkOn(Col, Row) != TVisualChessBoard::TMarkKind::None;
    TPaintWatch Watch(View());
    Release(Cycle[Step][1]);
    Watch.WaitForPaint();
    double Area = 0;
    for (const QRect& R : Watch.Painted)
        Area += double(R.width()) * R.height();
    const TRect Cell = View().GetCellRect(1, 1);
    State.counters["cells_shown"] = Area / ((Cell.Right - Cell.Left) * (Cell.Bottom - Cell.Top));
    State.counters["cells_changed"] = 2 + Marks;
}

// The first jump of w23 over 34 to 45, from where it must jump on: the jump, the redraw and the
// next landing marked.
void CaptureJump(benchmark::State& State) {
    bool Jumped = true;
    Paired::Run(
        State, {1, 1},
        [&] {
            Release({4, 5});
            Jumped = Jumped && Form().InCapture;
        },
        OneRefresh,
        [] {
            StartOn(Positions::DoubleJump);
            Press({2, 3});
        });
    if (!Jumped)
        State.SkipWithError("the jump did not start a sequence");
}

// The window grows or shrinks by one step of the board's size; measured until the board has
// its new size and has been redrawn, and the window has been painted.
void ResizeStep(benchmark::State& State) {
    StartOn(Positions::Shuttle);
    TfmCheckers& F = Form();
    const QSize Small = F.size();
    const QSize Large = Small + QSize(8, 8);
    bool Grow = true;
    bool Stuck = false;
    Paired::Run(
        State, {1, 1},
        [&] {
            const int Before = View().width();
            F.resize(Grow ? Large : Small);
            for (int Round = 0; View().width() == Before && Round < 1000; ++Round)
                QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            Stuck = Stuck || View().width() == Before;
            Grow = !Grow;
        },
        OneRefresh);
    F.resize(Small);
    QCoreApplication::processEvents();
    if (Stuck)
        State.SkipWithError("the board kept its size");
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
    benchmark::RegisterBenchmark("Flow/SelectingPress", SelectingPress)->UseManualTime();
    benchmark::RegisterBenchmark("Flow/QuietMove", QuietMove)->UseManualTime();
    benchmark::RegisterBenchmark("Flow/CaptureJump", CaptureJump)->UseManualTime();
    benchmark::RegisterBenchmark("Flow/ResizeStep", ResizeStep)->UseManualTime();
}

void FinishFlowBenchmarks() {
    TheForm.reset();
}
