#include "NetworkOpponent.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>

namespace {

// A peer that never reads what is left to send is let go after this.
constexpr std::chrono::seconds LingerLimit{10};
constexpr qint64 ReadBufferLimit = 4096;

QString Field(int Number) {
    return QString::number(Number);
}

} // namespace

QString MoveText(const Dxp::TMove& Move) {
    return Field(Move.From) + (Move.Captured.empty() ? QStringLiteral("–") : QStringLiteral(":")) +
           Field(Move.To);
}

// ---- The link ----

TDxpLink::TDxpLink(QTcpSocket* Socket, QObject* Parent) : QObject(Parent), FSocket(Socket) {
    FSocket->setParent(this);
    // What a peer sends while the link is paused stays in the system's buffers: TCP holds the
    // peer back, and nothing here grows without bound.
    FSocket->setReadBufferSize(ReadBufferLimit);
    connect(FSocket, &QTcpSocket::readyRead, this, &TDxpLink::ReadBytes);
    connect(FSocket, &QTcpSocket::disconnected, this, [this] {
        ReadBytes(); // what the peer sent before it closed counts
        if (!Closed)
            emit Broken(QStringLiteral("Связь с соперником потеряна"));
    });
    connect(FSocket, &QTcpSocket::errorOccurred, this, [this] {
        if (!Closed && FSocket->state() != QAbstractSocket::ConnectedState)
            emit Broken(QStringLiteral("Связь с соперником потеряна"));
    });
    // Bytes that came with the socket before anyone listened.
    QTimer::singleShot(0, this, &TDxpLink::ReadBytes);
}

void TDxpLink::Send(const Dxp::TMessage& Message) {
    if (Closed || FSocket->state() != QAbstractSocket::ConnectedState)
        return;
    const std::string Text = Dxp::Make(Message);
    FSocket->write(Text.data(), static_cast<qint64>(Text.size()));
    FSocket->write("", 1);
    // Handed to the system at once, so that a GAMEEND sent as the program exits still goes.
    FSocket->flush();
}

void TDxpLink::Resume() {
    Paused = false;
    QTimer::singleShot(0, this, &TDxpLink::ReadBytes);
}

void TDxpLink::Close() {
    if (Closed)
        return;
    Closed = true;
    Waiting.clear();
    disconnect(FSocket, nullptr, this, nullptr);
    // The socket outlives the link until the peer has read what was sent: deleting a connected
    // socket would drop it.
    QTcpSocket* Leaving = FSocket;
    Leaving->setParent(QCoreApplication::instance());
    connect(Leaving, &QTcpSocket::disconnected, Leaving, &QObject::deleteLater);
    QTimer::singleShot(LingerLimit, Leaving, [Leaving] {
        Leaving->abort();
        Leaving->deleteLater();
    });
    Leaving->disconnectFromHost();
    if (Leaving->state() == QAbstractSocket::UnconnectedState)
        Leaving->deleteLater();
}

void TDxpLink::ReadBytes() {
    Deliver();
    if (Closed || Paused)
        return;
    const QByteArray Bytes = FSocket->readAll();
    for (std::string& Text : Framer.Feed(std::string_view(Bytes.constData(), Bytes.size())))
        Waiting.push_back(std::move(Text));
    const Dxp::TFramer::TState State = Framer.State();
    Deliver();
    if (Closed || State == Dxp::TFramer::TState::Fine)
        return;
    Close();
    emit Broken(State == Dxp::TFramer::TState::TooLong
                    ? QStringLiteral("Соперник прислал слишком длинное сообщение")
                    : QStringLiteral("Соперник прислал недопустимый знак"));
}

// One message at a time, so that a receiver that pauses the link in its handler stops the rest.
void TDxpLink::Deliver() {
    if (Delivering)
        return;
    Delivering = true;
    while (!Paused && !Closed && !Waiting.empty()) {
        const std::string Text = std::move(Waiting.front());
        Waiting.pop_front();
        emit Received(Text);
    }
    Delivering = false;
}

// ---- The opponent ----

TNetworkOpponent::TNetworkOpponent(std::int32_t Color, TDxpLink* Link, QObject* Parent)
    : TOpponent(Color, Parent), Link(Link) {
    Link->setParent(this);
    Scratch.NewGame();
    connect(Link, &TDxpLink::Received, this, &TNetworkOpponent::Receive);
    connect(Link, &TDxpLink::Broken, this, &TNetworkOpponent::LinkBroken);
    Link->Resume();
}

void TNetworkOpponent::TurnPlayed(const TTurn& Turn, const TChessBoard& Board) {
    if (Done)
        return;
    Link->Send(Dxp::MoveOfTurn(Turn));
    CopyPosition(Board, Scratch);
    ToMove = Color();
}

void TNetworkOpponent::YourTurn(const TChessBoard&) {
    if (Done)
        return;
    Asked = true;
    if (Held) {
        Asked = false;
        emit TurnReady(*std::exchange(Held, std::nullopt));
    }
}

void TNetworkOpponent::GameOver(std::int32_t Winner) {
    if (Done)
        return;
    Done = true;
    Dxp::TGameEnd End{Dxp::TEndReason::Unknown, true};
    if (Winner >= 0)
        End.Reason = Winner == Color() ? Dxp::TEndReason::ILose : Dxp::TEndReason::IWin;
    Link->Send(End);
    Link->Close();
}

// The game has ended on the scratch board: the side to move there cannot move.
bool TNetworkOpponent::ScratchOver() {
    return !Scratch.CanMove(ToMove);
}

void TNetworkOpponent::Receive(const std::string& Text) {
    if (Done)
        return;
    const Dxp::TParsed Parsed = Dxp::Parse(Text);
    if (!Parsed.Message) {
        Fail(QStringLiteral("Соперник прислал неверное сообщение (%1, знак %2)")
                 .arg(Text.empty() ? QStringLiteral("пустое")
                                   : QStringLiteral("тип %1").arg(QChar(Text[0])))
                 .arg(Parsed.At + 1));
        return;
    }
    const Dxp::TMessage& Message = *Parsed.Message;
    if (std::holds_alternative<Dxp::TChat>(Message))
        return;
    if (std::holds_alternative<Dxp::TBackReq>(Message)) {
        Link->Send(Dxp::TBackAcc{Dxp::TBackCode::NotSupported});
        return;
    }
    if (std::holds_alternative<Dxp::TGameEnd>(Message)) {
        // The peer's own last move ended the game there; the form ends it here when it has
        // played that move.
        if (ScratchOver())
            return;
        Fail(QStringLiteral("Соперник прервал игру"));
        return;
    }
    const auto* Move = std::get_if<Dxp::TMove>(&Message);
    if (!Move) {
        Fail(QStringLiteral("Соперник прислал сообщение, которого не ждут в партии (тип %1)")
                 .arg(QChar(Text[0])));
        return;
    }
    if (ToMove != Color() || ScratchOver()) {
        Fail(QStringLiteral("Соперник прислал ход не в свою очередь: %1").arg(MoveText(*Move)));
        return;
    }
    const Dxp::TResolved Resolved = Dxp::ResolveMove(Scratch, Color(), *Move);
    if (Resolved.Result == Dxp::TResolve::Ambiguous) {
        Fail(QStringLiteral("Соперник прислал неоднозначный ход: %1").arg(MoveText(*Move)));
        return;
    }
    if (Resolved.Result != Dxp::TResolve::Legal) {
        Fail(QStringLiteral("Соперник прислал недопустимый ход: %1").arg(MoveText(*Move)));
        return;
    }
    PlayTurn(Scratch, Resolved.Turn);
    ToMove = 1 - Color();
    if (Asked) {
        Asked = false;
        emit TurnReady(Resolved.Turn);
    } else {
        Held = Resolved.Turn;
    }
}

void TNetworkOpponent::LinkBroken(const QString& Text) {
    if (Done || ScratchOver())
        return;
    Fail(Text);
}

void TNetworkOpponent::Fail(const QString& Text) {
    if (Done)
        return;
    Done = true;
    Link->Close();
    emit Failed(Text);
}
