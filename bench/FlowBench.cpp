// The game flow on the real main window: mouse events sent to its board view as the window
// system would deliver them, each compared with one Refresh of the same view.
#include "Benches.h"

#include "Baselines.h"
#include "Main.h"
#include "Paired.h"
#include "Positions.h"
#include "VChessBoard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<TfmCheckers> TheForm;

TfmCheckers& Form() {
    if (!TheForm) {
        TheForm = std::make_unique<TfmCheckers>();
        TheForm->MessageBox = [](const QString&, const QString&) {};
        TheForm->show();
        (void)QTest::qWaitForWindowExposed(TheForm.get());
        QCoreApplication::processEvents();
    }
    return *TheForm;
}

TVisualChessBoard& View() {
    return *Form().VisualBoard;
}

// A game under way on the given position, white to move, nothing selected.
void StartOn(const char* Position) {
    Form().miStartLocalGameClick();
    Positions::SetUp(*View().Board, Position);
    View().Refresh();
    QCoreApplication::processEvents();
}

QPointF Centre(int Col, int Row) {
    const TRect R = View().GetCellRect(Col, Row);
    return QPointF((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
}

void Mouse(QEvent::Type Type, int Col, int Row) {
    const QPointF At = Centre(Col, Row);
    const bool Press = Type == QEvent::MouseButtonPress;
    QMouseEvent Event(Type, At, View().mapToGlobal(At), Qt::LeftButton,
                      Press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&View(), &Event);
}

void Press(TBoardPos P) {
    Mouse(QEvent::MouseButtonPress, P.Col, P.Row);
}
void Release(TBoardPos P) {
    Mouse(QEvent::MouseButtonRelease, P.Col, P.Row);
}

void OneRefresh() {
    View().Refresh();
}

// Counts the board view's paints on the screen.
class TPaints : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        Count += Event->type() == QEvent::Paint;
        return false;
    }
};

// Delivers the posted events, the view's update among them, until the view has painted; the
// wait for the window system's own events is not the program's.
void UntilPainted(const TPaints& Paints) {
    const int Before = Paints.Count;
    for (int Round = 0; Paints.Count == Before && Round < 1000; ++Round)
        QCoreApplication::sendPostedEvents();
}

// The man on 43 with its two quiet moves marked, until the view has shown them.
void SelectingPress(benchmark::State& State) {
    StartOn(Positions::Shuttle);
    TPaints Paints;
    View().installEventFilter(&Paints);
    Paired::Run(
        State, {16, 1},
        [] {
            Form().Selected = false;
            QCoreApplication::processEvents(); // the baseline's repaint, not timed
        },
        [&] {
            Press({4, 3});
            UntilPainted(Paints);
        },
        OneRefresh);
    View().removeEventFilter(&Paints);
    if (!Form().Selected)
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
}

// The first jump of w23 over 34 to 45, from where it must jump on: the jump, the redraw and the
// next landing marked.
void CaptureJump(benchmark::State& State) {
    StartOn(Positions::DoubleJump);
    bool Jumped = true;
    Paired::Run(
        State, {1, 1},
        [] {
            TfmCheckers& F = Form();
            Positions::SetUp(*View().Board, Positions::DoubleJump);
            F.Selected = false;
            F.InCapture = false;
            F.CurrentColor = F.LocalColor = 0;
            View().Refresh();
            Press({2, 3});
        },
        [&] {
            Release({4, 5});
            Jumped = Jumped && Form().InCapture;
        },
        OneRefresh);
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

void RegisterFlowBenchmarks() {
    benchmark::RegisterBenchmark("Flow/SelectingPress", SelectingPress)->UseManualTime();
    benchmark::RegisterBenchmark("Flow/QuietMove", QuietMove)->UseManualTime();
    benchmark::RegisterBenchmark("Flow/CaptureJump", CaptureJump)->UseManualTime();
    benchmark::RegisterBenchmark("Flow/ResizeStep", ResizeStep)->UseManualTime();
}

void FinishFlowBenchmarks() {
    TheForm.reset();
}
