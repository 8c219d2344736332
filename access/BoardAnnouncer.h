// What the board says aloud to a screen reader: each move, jump, promotion, turn, refusal and
// the end, and the game read back on request. Orca 43 drops a cell's changed name and fails on a
// changed description from Qt 6.4's bridge; a notification that shows itself is spoken every
// time, so each announcement is one such showing.
#pragma once

#include "Draughts.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TVisualChessBoard;

// The game's sentences, in the notation of the draughts books.
QString CellList(const std::vector<TBoardPos>& Cells); // "b4, d4"
// "c3–d4", or "e3:c5, d4 побита" for a jump; ", дамка" when the piece was crowned.
QString StepText(TBoardPos From, TBoardPos To, std::optional<TBoardPos> Taken, bool Crowned);
// "ходят черные", and the pieces that must take when a capture is due.
QString TurnText(const TChessBoard& Board, int Color);
// "c3 выбрана, ходы: b4, d4", or its capture landings.
QString SelectionText(const TChessBoard& Board, int Col, int Row);
// Why a key on (Col, Row) did nothing for Color, with the piece at Selected selected, if any.
QString RefusalText(const TChessBoard& Board, int Color, std::optional<TBoardPos> Selected,
                    bool InCapture, int Col, int Row);
// White men, white kings, black men, black kings, each a list of cells.
QString PositionText(const TChessBoard& Board);
// Every whole turn Color may make, compulsory capture applied: "c3–d4, c3–b4" or "e3:c5:a7".
QString TurnsText(TChessBoard& Board, int Color);
// The piece after From (or before it) in the books' order, by rows from 1 and each row from a,
// among those Color may move (those that must take, while a capture is due), round past the
// last to the first; none when no piece can move.
std::optional<TBoardPos> NextMovablePiece(TChessBoard& Board, int Color, TBoardPos From,
                                          bool Forward);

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

    // The last announcements shown, kept for a reader that is behind.
    class TNotifications;

    TVisualChessBoard* const FView;
    const std::unique_ptr<TNotifications> Notifications;
    QStringList FParts;
    QString FTurn;
    QString FLastTurn;
    bool FTurnSaid = true; // the next step begins a new turn
    bool FFlushPending = false;
    int FSteps = 0;
};
