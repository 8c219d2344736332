// What the board says aloud to a screen reader: each move, jump, promotion, turn, refusal and
// the end, and the game read back on request. Orca 43 drops a cell's changed name and fails on a
// changed description from Qt 6.4's bridge; a notification that shows itself is spoken every
// time, so each announcement is one such showing.
#pragma once

#include "Draughts.h"
#include "Sentences.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TVisualChessBoard;

class TBoardAnnouncer : public QObject {
public:
    // Kept by the view, which it reads; the notification belongs to the view's window.
    explicit TBoardAnnouncer(TVisualChessBoard* View);
    ~TBoardAnnouncer() override;

    // Everything said in one go of the event loop is spoken as one announcement, in order, with
    // whose turn it is last; nothing is made or sent while no screen reader listens.
    void Say(const QString& Text);
    // A move or one jump of a capture, also kept for the key that repeats the last turn; a jump
    // after which the piece must jump again says where it may land.
    void Step(const TChessBoard& Board, TBoardPos From, TBoardPos To,
              std::optional<TBoardPos> Taken, bool WasKing);
    void Turn(const TChessBoard& Board, int Color);
    // The end, said at once with the go's steps and without a turn, before a box takes the focus.
    void End(const QString& Text);
    // A new game: nothing of the last one is said or repeated.
    void Reset();

    // The steps of the last turn, or of the turn going on.
    const QString& LastTurn() const { return FLastTurn; }
    // Counts the steps said, so that a key's handler knows whether its key moved a piece.
    int Steps() const { return FSteps; }

    // Seam for the tests: what would be spoken goes here when set, whether or not a reader runs.
    std::function<void(const QString& Text)> Spoken;

private:
    bool Listening() const;
    void Flush();

    TVisualChessBoard* const FView;
    QStringList FParts;
    QString FTurn;
    QString FLastTurn;
    bool FTurnSaid = true; // the next step begins a new turn
    bool FFlushPending = false;
    int FSteps = 0;
};
