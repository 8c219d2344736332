#include "NetworkOpponent.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTcpSocket>
#include <QThread>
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
        const QPointer<TDxpLink> Self(this);
        ReadBytes(); // what the peer sent before it closed counts
        if (Self && !Closed)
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
    const QPointer<TDxpLink> Self(this);
    Deliver();
    if (!Self || Closed || Paused || !FSocket->isOpen())
        return;
    const QByteArray Bytes = FSocket->readAll();
    for (std::string& Text : Framer.Feed(std::string_view(Bytes.constData(), Bytes.size())))
        Waiting.push_back(std::move(Text));
    const Dxp::TFramer::TState State = Framer.State();
    Deliver();
    if (!Self || Closed || State == Dxp::TFramer::TState::Fine)
        return;
    Close();
    emit Broken(QStringLiteral("Соперник прислал слишком длинное сообщение"));
}

// One message at a time, so that a receiver that pauses the link in its handler stops the rest.
void TDxpLink::Deliver() {
    if (Delivering)
        return;
    Delivering = true;
    // A receiver may close the connection and let its owner delete the link.
    const QPointer<TDxpLink> Self(this);
    while (!Paused && !Closed && !Waiting.empty()) {
        const std::string Text = std::move(Waiting.front());
        Waiting.pop_front();
        emit Received(Text);
        if (!Self)
            return;
    }
    Delivering = false;
}

// ---- The connection ----

TDxpConnection::TDxpConnection(TDxpLink* Link, Dxp::TRole Role, const std::string& WhiteName,
                               const std::string& BlackName, TNetworkSeams Seams, QObject* Parent)
    : QObject(Parent), FLink(Link), FSession(Role, WhiteName, BlackName), Seams(std::move(Seams)),
      BaseLevel(QThread::currentThread()->loopLevel()) {
    FLink->setParent(this);
    connect(FLink, &TDxpLink::Received, this, &TDxpConnection::Receive);
    connect(FLink, &TDxpLink::Broken, this, &TDxpConnection::LinkBroken);
    Timer.setSingleShot(true);
    connect(&Timer, &QTimer::timeout, this, [this] {
        switch (FSession.Phase()) {
        case Dxp::TPhase::Finishing:
        case Dxp::TPhase::Ending:
            Apply(FSession.StopWaiting());
            return;
        case Dxp::TPhase::Playing:
        case Dxp::TPhase::Closed:
            return;
        default:
            AnotherGameFailed(FSession.Role() == Dxp::TRole::Initiator
                                  ? QStringLiteral("Соперник не ответил на предложение партии")
                                  : QStringLiteral("Соперник не предложил партию"));
            Apply(FSession.Leave());
        }
    });
    FLink->Resume();
}

TDxpConnection::~TDxpConnection() {
    FLink->Close();
}

void TDxpConnection::Request(std::int32_t HereColor) {
    Apply(FSession.Request(HereColor));
}

void TDxpConnection::Answer(bool Yes) {
    FLink->Resume();
    Apply(FSession.Answer(Yes));
}

void TDxpConnection::Played(const TTurn& Turn) {
    Apply(FSession.Played(Turn));
}

void TDxpConnection::GameOver(bool Willing) {
    Apply(FSession.GameOver(Willing));
    if (FSession.Phase() == Dxp::TPhase::Finishing || FSession.Phase() == Dxp::TPhase::Ending)
        Timer.start(EndTimeout);
}

void TDxpConnection::AskBack(int MoveNumber, std::int32_t Color) {
    Apply(FSession.AskBack(MoveNumber, Color));
}

void TDxpConnection::AnswerBack(bool Accepted) {
    Apply(FSession.AnswerBack(Accepted));
}

void TDxpConnection::Receive(const std::string& Text) {
    Apply(FSession.Receive(Text));
}

void TDxpConnection::LinkBroken(const QString& Text) {
    BrokenText = Text;
    Apply(FSession.Lost());
}

// Sends first, then does, then closes: a refusal goes out before its box.
void TDxpConnection::Apply(const Dxp::TStep& Step) {
    for (const Dxp::TMessage& Message : Step.Send)
        FLink->Send(Message);
    // Kept for the end of this step: a handler below may let the window delete this object.
    const QPointer<TDxpConnection> Self(this);
    switch (Step.Do) {
    case Dxp::TDo::Nothing:
        break;
    case Dxp::TDo::Offer:
        if (Later) {
            Apply(FSession.Answer(true)); // the player has said yes to another game
            return;
        }
        FLink->Pause();
        emit Offered(Step.Req);
        break;
    case Dxp::TDo::Begin: {
        Timer.stop();
        Later = false;
        auto* Opponent = new TNetworkOpponent(1 - Step.HereColor, this);
        const std::string& Name = Step.PeerName;
        Seams.StartGame(
            Opponent, Name.empty()
                          ? QStringLiteral("Соперник")
                          : QString::fromLatin1(Name.data(), static_cast<qsizetype>(Name.size())));
        // From now on the window owns the connection, through the games to come.
        if (Self && Opponent->parent())
            setParent(Opponent->parent());
        if (Self)
            emit Begun();
        break;
    }
    case Dxp::TDo::PeerTurn:
        emit PeerTurn(Step.Turn);
        break;
    case Dxp::TDo::Fault:
        Timer.stop();
        if (Later)
            AnotherGameFailed(FaultText(Step));
        else
            emit Failed(FaultText(Step));
        break;
    case Dxp::TDo::Ended:
        Timer.stop();
        if (Step.NextGame)
            QTimer::singleShot(0, this, &TDxpConnection::AskForAnotherGame);
        break;
    case Dxp::TDo::BackAsked:
        emit BackAsked(Step.MoveNumber, Step.Color);
        break;
    case Dxp::TDo::BackAnswered:
        emit BackAnswered(Step.Accepted);
        break;
    }
    if (Self && Step.Close) {
        FLink->Close();
        deleteLater();
    }
}

// Once the end's boxes are closed, both players are asked; the initiator then offers the game
// with the colours swapped, and the follower takes it.
void TDxpConnection::AskForAnotherGame() {
    if (FSession.Phase() != Dxp::TPhase::Between)
        return;
    // Not over a box, nor inside the loop of one that has just closed: the game's end may still
    // be on its way out of the handler that showed the boxes.
    if (QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() > BaseLevel) {
        QTimer::singleShot(50, this, &TDxpConnection::AskForAnotherGame);
        return;
    }
    const QPointer<TDxpConnection> Self(this);
    FLink->Pause();
    Asking = true;
    const bool Yes = Seams.Question(QStringLiteral("Сыграть ещё?"), QStringLiteral("Сетевая игра"));
    if (!Self)
        return;
    Asking = false;
    if (FSession.Phase() == Dxp::TPhase::Closed) {
        // The peer went while the question was open.
        if (Yes)
            Seams.MessageBox(QStringLiteral("Соперник не хочет играть ещё"),
                             QStringLiteral("Сетевая игра"));
        deleteLater();
        return;
    }
    if (!Yes) {
        Apply(FSession.Leave());
        return;
    }
    Later = true;
    Timer.start(AnswerTimeout);
    FLink->Resume();
    if (FSession.Role() == Dxp::TRole::Initiator)
        Apply(FSession.Request(1 - FSession.HereColor()));
}

void TDxpConnection::AnotherGameFailed(const QString& Text) {
    if (!Later)
        return;
    Later = false;
    Seams.MessageBox(Text, QStringLiteral("Сетевая игра"));
}

QString TDxpConnection::FaultText(const Dxp::TStep& Step) const {
    using Dxp::TFault;
    const QString Type = QChar(Step.Type);
    switch (Step.Fault) {
    case TFault::Malformed:
        return QStringLiteral("Соперник прислал неверное сообщение (%1, знак %2)")
            .arg(Step.Type ? QStringLiteral("тип %1").arg(Type) : QStringLiteral("пустое"))
            .arg(Step.At + 1);
    case TFault::BadByte:
        return QStringLiteral("Соперник прислал недопустимый знак");
    case TFault::NotARequest:
        return QStringLiteral("Соперник прислал не предложение партии");
    case TFault::NotAnAnswer:
        return QStringLiteral("Соперник ответил не на предложение партии");
    case TFault::Unexpected:
        return QStringLiteral("Соперник прислал сообщение, которого не ждут в партии (тип %1)")
            .arg(Type);
    case TFault::OtherVersion:
        return QStringLiteral("Соперник предлагает партию по другой версии протокола");
    case TFault::SetUpPosition:
        return QStringLiteral("Соперник предлагает партию с расставленной позиции");
    case TFault::Declined:
        if (Later)
            return QStringLiteral("Соперник не хочет играть ещё");
        return Step.Code == Dxp::TAccept::BadVersion
                   ? QStringLiteral("Соперник не знает этой версии протокола")
                   : QStringLiteral("Соперник отказался от партии");
    case TFault::OutOfTurn:
        return QStringLiteral("Соперник прислал ход не в свою очередь: %1")
            .arg(MoveText(Step.Move));
    case TFault::Illegal:
        return QStringLiteral("Соперник прислал недопустимый ход: %1").arg(MoveText(Step.Move));
    case TFault::Ambiguous:
        return QStringLiteral("Соперник прислал неоднозначный ход: %1").arg(MoveText(Step.Move));
    case TFault::PeerEnded:
        return Step.Reason == Dxp::TEndReason::ILose ? QStringLiteral("Соперник сдался")
                                                     : QStringLiteral("Соперник прервал игру");
    case TFault::Lost:
        if (Later)
            return QStringLiteral("Соперник не хочет играть ещё");
        return BrokenText.isEmpty() ? QStringLiteral("Связь с соперником потеряна") : BrokenText;
    case TFault::None:
        break;
    }
    return QString();
}

// ---- The opponent ----

TNetworkOpponent::TNetworkOpponent(std::int32_t Color, TDxpConnection* Connection, QObject* Parent)
    : TOpponent(Color, Parent), Connection(Connection) {
    connect(Connection, &TDxpConnection::PeerTurn, this, &TNetworkOpponent::PeerTurn);
    connect(Connection, &TDxpConnection::Failed, this, &TOpponent::Failed);
    connect(Connection, &TDxpConnection::BackAsked, this, &TOpponent::TakeBackAsked);
    connect(Connection, &TDxpConnection::BackAnswered, this, &TNetworkOpponent::BackAnswered);
}

void TNetworkOpponent::TurnPlayed(const TTurn& Turn, const TChessBoard&) {
    if (!Done && Connection)
        Connection->Played(Turn);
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
    if (!Connection)
        return;
    disconnect(Connection, nullptr, this, nullptr);
    Connection->GameOver(Winner >= 0);
}

void TNetworkOpponent::AskTakeBack(int MoveNumber, std::int32_t Color) {
    if (Done || !Connection) {
        emit TakeBackAnswered(false);
        return;
    }
    Connection->AskBack(MoveNumber, Color);
}

void TNetworkOpponent::AnswerTakeBack(bool Accepted) {
    if (Done || !Connection)
        return;
    if (Accepted) {
        Held.reset();
        Asked = false;
    }
    Connection->AnswerBack(Accepted);
}

void TNetworkOpponent::PeerTurn(const TTurn& Turn) {
    if (Done)
        return;
    if (Asked) {
        Asked = false;
        emit TurnReady(Turn);
    } else {
        Held = Turn;
    }
}

void TNetworkOpponent::BackAnswered(bool Accepted) {
    if (Accepted) {
        Held.reset();
        Asked = false;
    }
    emit TakeBackAnswered(Accepted);
}
