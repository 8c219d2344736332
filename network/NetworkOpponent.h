// The other side played at another computer, over DXP. The link only moves bytes: it frames
// them into messages and hands them on; the opponent checks every message against the protocol
// and the rules before anything of it reaches the board.
#pragma once

#include "Dxp.h"
#include "Opponent.h"

#include <QObject>
#include <QString>

#include <deque>
#include <optional>
#include <string>

class QTcpSocket;

// One TCP connection carrying DXP messages. It owns the socket.
class TDxpLink : public QObject {
    Q_OBJECT

public:
    explicit TDxpLink(QTcpSocket* Socket, QObject* Parent = nullptr);

    void Send(const Dxp::TMessage& Message);
    // Messages that come while paused wait, in order, for Resume.
    void Pause() { Paused = true; }
    void Resume();
    // Sends what is queued, then closes; the socket lingers, owned by the application, until
    // the peer has it all.
    void Close();
    QTcpSocket* Socket() const { return FSocket; }

signals:
    void Received(const std::string& Text); // one message, without its NUL
    void Broken(const QString& Text);       // a framing fault or the connection lost; for a box

private:
    void ReadBytes();
    void Deliver();

    QTcpSocket* FSocket;
    Dxp::TFramer Framer;
    std::deque<std::string> Waiting;
    bool Paused = false;
    bool Delivering = false;
    bool Closed = false;
};

class TNetworkOpponent : public TOpponent {
    Q_OBJECT

public:
    // Link has carried GAMEREQ and GAMEACC; the opponent takes it and plays Color.
    TNetworkOpponent(std::int32_t Color, TDxpLink* Link, QObject* Parent = nullptr);

    void TurnPlayed(const TTurn& Turn, const TChessBoard& Board) override;
    void YourTurn(const TChessBoard& Board) override;
    void GameOver(std::int32_t Winner) override;

private:
    void Receive(const std::string& Text);
    void LinkBroken(const QString& Text);
    void Fail(const QString& Text);
    bool ScratchOver();

    TDxpLink* Link;
    TChessBoard Scratch;              // the game as the two sides have played it
    std::int32_t ToMove = ColorWhite; // on Scratch
    bool Asked = false;               // the form waits for the peer's turn
    std::optional<TTurn> Held;        // a peer's turn that came before the form asked
    bool Done = false;
};

// The text of a move for a box: «22–18», or «17:10» for a capture.
QString MoveText(const Dxp::TMove& Move);
