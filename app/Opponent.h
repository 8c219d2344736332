// The side not played at this window: a computer or a peer over the network. It is told each
// whole turn played here and hands back its own, which the form plays through the same cell
// handlers as the mouse. The game of two players sharing one window has none.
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

signals:
    void TurnReady(const TTurn& Turn); // its own whole turn
    void Failed(const QString& Text);  // it can play no more; Text says why, for a box

private:
    std::int32_t FColor;
};
