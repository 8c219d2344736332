// A move over the network: two main windows in this process, one connected to the other over
// loopback as two computers are, and the time from the release of a move at one to the other's
// board showing it, against one Refresh.
#include "Benches.h"

#include "Main.h"
#include "NetworkGame.h"
#include "Paired.h"
#include "QtTestSupport.h"

#include <QSpinBox>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct TPair {
    TfmCheckers Here;  // plays white and connects
    TfmCheckers There; // waits
    TPaintWatch TherePaints{*There.VisualBoard};

    TPair() {
        for (TfmCheckers* F : {&Here, &There}) {
            F->MessageBox = [](const QString&, const QString&) {};
            F->Question = [](const QString&, const QString&) { return true; };
            F->show();
            (void)QTest::qWaitForWindowExposed(F);
        }
    }
};

std::unique_ptr<TPair> ThePair;

TfmNetworkGame* OpenDialog(TfmCheckers& Form) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Form.miNetworkGameClick();
    return Form.findChild<TfmNetworkGame*>();
}

// A new game between the two, white to move at Here; false if it did not begin.
bool NewGame() {
    TPair& P = *ThePair;
    P.Here.miCancelGameClick();
    P.There.miCancelGameClick();
    TfmNetworkGame* Waiting = OpenDialog(P.There);
    Waiting->ListenAddress = QHostAddress::LocalHost;
    Waiting->sePort->setValue(0);
    Waiting->btWaitClick();
    TfmNetworkGame* Connecting = OpenDialog(P.Here);
    Connecting->edHost->setText(QStringLiteral("127.0.0.1"));
    Connecting->seConnectPort->setValue(Waiting->ListeningPort());
    Connecting->btConnectClick();
    return QTest::qWaitFor([&] { return P.Here.Timer1->isActive() && P.There.Timer1->isActive(); },
                           5000);
}

// c3-d4 released at Here, until There has played it and painted its board.
void MoveToPeer(benchmark::State& State) {
    if (!ThePair)
        ThePair = std::make_unique<TPair>();
    TPair& P = *ThePair;
    bool Shown = true;
    Paired::Run(
        State, {1, 1},
        [&] {
            PlayMouse(*P.Here.VisualBoard, "D63 U54");
            int Painted = -1;
            for (int Round = 0; Round < 1000000; ++Round) {
                QCoreApplication::processEvents();
                if (Painted < 0 && P.There.VisualBoard->Board->GetDraught(5, 4))
                    Painted = P.TherePaints.Paints;
                if (Painted >= 0 && P.TherePaints.Paints > Painted)
                    return;
            }
            Shown = false;
        },
        [&] { P.Here.VisualBoard->Refresh(); }, [&] { Shown = NewGame() && Shown; });
    if (!Shown)
        State.SkipWithError("the peer's board did not show the move");
}

} // namespace

void RegisterNetworkBenchmarks() {
    // Each iteration begins a game over the connection first, which is not timed but takes a
    // few milliseconds: a fixed count keeps the run short.
    benchmark::RegisterBenchmark("Network/MoveToPeer", MoveToPeer)
        ->UseManualTime()
        ->Iterations(100);
}

void FinishNetworkBenchmarks() {
    ThePair.reset();
}
