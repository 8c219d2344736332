#include "BoardAnnouncer.h"

#include "Accessible.h"
#include "VChessBoard.h"

#include <QAccessible>
#include <QTimer>

TBoardAnnouncer::TBoardAnnouncer(TVisualChessBoard* View) : QObject(View), FView(View) {
    connect(View, &TVisualChessBoard::OnEdge, this, [this] { Say(EdgeText()); });
}

TBoardAnnouncer::~TBoardAnnouncer() = default;

bool TBoardAnnouncer::Listening() const {
    return Spoken || QAccessible::isActive();
}

void TBoardAnnouncer::Say(const QString& Text) {
    if (!Listening())
        return;
    FParts << Text;
    if (!std::exchange(FFlushPending, true))
        QTimer::singleShot(0, this, &TBoardAnnouncer::Flush);
}

void TBoardAnnouncer::Step(const TChessBoard& Board, TBoardPos From, TBoardPos To,
                           std::optional<TBoardPos> Taken, bool WasKing) {
    ++FSteps;
    if (!Listening())
        return;
    const TDraught* Piece = Board.GetDraught(To.Col, To.Row);
    const QString Text =
        StepText(From, To, Taken, !WasKing && Piece && Piece->King() == DraughtKing);
    FLastTurn = std::exchange(FTurnSaid, false) ? Text : FLastTurn + QStringLiteral(". ") + Text;
    // A capture that goes on says where the piece may land next.
    Say(Taken ? Text + CaptureGoesOnText(Board, To) : Text);
}

void TBoardAnnouncer::Turn(const TChessBoard& Board, int Color) {
    FTurnSaid = true;
    if (!Listening())
        return;
    FTurn = TurnText(Board, Color);
    if (!std::exchange(FFlushPending, true))
        QTimer::singleShot(0, this, &TBoardAnnouncer::Flush);
}

void TBoardAnnouncer::End(const QString& Text) {
    if (!Listening())
        return;
    FTurn.clear();
    FParts << Text;
    Flush();
}

void TBoardAnnouncer::Reset() {
    FParts.clear();
    FTurn.clear();
    FLastTurn.clear();
    FTurnSaid = true;
}

void TBoardAnnouncer::Flush() {
    FFlushPending = false;
    if (!FTurn.isEmpty())
        FParts << std::exchange(FTurn, {});
    if (FParts.isEmpty())
        return;
    const QString Text = std::exchange(FParts, {}).join(QStringLiteral(". "));
    if (Spoken) {
        Spoken(Text);
        return;
    }
    Announce(FView->window(), Text);
}
