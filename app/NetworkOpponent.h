// The other side played at another computer, over DXP. The link only moves bytes: it frames
// them into messages. The connection feeds them to the protocol's session, which checks every
// message against the protocol and the rules before anything of it reaches the board, and does
// what the session says. The opponent is one game's face of the connection to the form.
#pragma once

#include "Dxp.h"
#include "Opponent.h"
#include "Session.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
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
    bool IsClosed() const { return Closed; }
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

class TOpponent;

// What the network side needs of the window: its boxes, and the start of a game agreed on.
struct TNetworkSeams {
    std::function<void(const QString& Text, const QString& Caption)> MessageBox;
    std::function<bool(const QString& Text, const QString& Caption)> Question;
    // The window takes the opponent; PeerName is shown in its name field.
    std::function<void(TOpponent* Opponent, const QString& PeerName)> StartGame;
};

// A DXP connection from the handshake to its close, over one game or several. It owns the link
// and the session; between games, and at the end of one, it lives on its own, and it goes when
// the connection closes.
class TDxpConnection : public QObject {
    Q_OBJECT

public:
    // Names are this side's, by colour, for the wire.
    TDxpConnection(TDxpLink* Link, Dxp::TRole Role, const std::string& WhiteName,
                   const std::string& BlackName, TNetworkSeams Seams, QObject* Parent = nullptr);
    ~TDxpConnection() override;

    const Dxp::TSession& Session() const { return FSession; }
    TDxpLink* Link() const { return FLink; }

    // How long a peer has to answer a GAMEREQ of another game, or to send one; and to end a
    // game it has lost, or to answer this side's GAMEEND.
    std::chrono::milliseconds AnswerTimeout{30000};
    std::chrono::milliseconds EndTimeout{10000};

    void Request(std::int32_t HereColor);
    void Answer(bool Yes);
    void Played(const TTurn& Turn);
    // The game is over here: Willing when the rules ended it, and another may follow.
    void GameOver(bool Willing);
    void AskBack(int MoveNumber, std::int32_t Color);
    void AnswerBack(bool Accepted);

signals:
    // The follower's player is to be asked; the link waits meanwhile.
    void Offered(const Dxp::TGameReq& Req);
    void Begun(); // a game has started, and the window has its opponent
    void PeerTurn(const TTurn& Turn);
    void Failed(const QString& Text); // nothing more can be played; for a box
    void BackAsked(int MoveNumber, std::int32_t Color);
    void BackAnswered(bool Accepted);

private:
    void Apply(const Dxp::TStep& Step);
    void Receive(const std::string& Text);
    void LinkBroken(const QString& Text);
    void AskForAnotherGame();
    void AnotherGameFailed(const QString& Text);
    QString FaultText(const Dxp::TStep& Step) const;

    TDxpLink* FLink;
    Dxp::TSession FSession;
    TNetworkSeams Seams;
    QString BrokenText;  // what the link said when it broke
    bool Later = false;  // a game after the first, agreed on without the dialog
    bool Asking = false; // «Сыграть ещё?» is open
    QTimer Timer;        // for the peer's GAMEEND, or for another game's GAMEREQ or GAMEACC
    int BaseLevel;       // the event loops running where the window's own events come
};

class TNetworkOpponent : public TOpponent {
    Q_OBJECT

public:
    // Connection has begun a game; the opponent plays Color in it.
    TNetworkOpponent(std::int32_t Color, TDxpConnection* Connection, QObject* Parent = nullptr);

    void TurnPlayed(const TTurn& Turn, const TChessBoard& Board) override;
    void YourTurn(const TChessBoard& Board) override;
    void GameOver(std::int32_t Winner) override;
    // After a take-back that is agreed, the form asks for the opponent's turn again.
    void AskTakeBack(int MoveNumber, std::int32_t Color) override;
    void AnswerTakeBack(bool Accepted) override;

private:
    void PeerTurn(const TTurn& Turn);
    void BackAnswered(bool Accepted);

    QPointer<TDxpConnection> Connection; // lives on after the game, owned by the window
    bool Asked = false;                  // the form waits for the peer's turn
    std::optional<TTurn> Held;           // a peer's turn that came before the form asked
    bool Done = false;
};

// The text of a move for a box: «22–18», or «17:10» for a capture.
QString MoveText(const Dxp::TMove& Move);
