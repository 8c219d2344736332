// The side not played at this window: a computer or a peer over the network. It is told each
// whole turn played here and hands back its own, which the game takes whole and the form then
// shows jump by jump. The game of two players sharing one window has none.
#pragma once

#include "Draughts.h"
#include "Turns.h"

#include <QObject>
#include <QString>

#include <cstdint>

class TOpponent : public QObject {
    Q_OBJECT

public:
    explicit TOpponent(std::int32_t Color, QObject* Parent = nullptr);

    std::int32_t Color() const { return FColor; } // the colour it plays

    // A whole turn has just been played at this window; Board shows the position after it.
    virtual void TurnPlayed(const TTurn& Turn, const TChessBoard& Board) = 0;
    // The opponent is to move on Board; it answers with TurnReady, now or later.
    virtual void YourTurn(const TChessBoard& Board) = 0;
    // The game is over at this window: Winner is the colour that has won, or -1 when it was
    // broken off here. Nothing more is asked after this, and the opponent goes soon after.
    virtual void GameOver(std::int32_t Winner) = 0;
    // Asks to go back to the position in which Color is to play the turn of move MoveNumber
    // (counted as the books count, both colours' turns under one number); the answer comes as
    // TakeBackAnswered. By default the other side agrees at once.
    virtual void AskTakeBack(int MoveNumber, std::int32_t Color);
    // The player's answer to the other side's TakeBackAsked.
    virtual void AnswerTakeBack(bool Accepted);

signals:
    void TurnReady(const TTurn& Turn); // its own whole turn
    void Failed(const QString& Text);  // it can play no more; Text says why, for a box
    void TakeBackAnswered(bool Accepted);
    // The other side asks to go back as AskTakeBack does; the player answers by AnswerTakeBack.
    void TakeBackAsked(int MoveNumber, std::int32_t Color);

private:
    std::int32_t FColor;
};
