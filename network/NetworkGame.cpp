#include "NetworkGame.h"

#include "Accessible.h"
#include "NetworkOpponent.h"
#include "ui_NetworkGame.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// This computer's addresses that another computer may reach, loopback last.
QString Addresses() {
    QStringList Outside, Loopback;
    for (const QHostAddress& Address : QNetworkInterface::allAddresses()) {
        if (Address.protocol() != QAbstractSocket::IPv4Protocol &&
            Address.protocol() != QAbstractSocket::IPv6Protocol)
            continue;
        if (Address.isLinkLocal())
            continue;
        (Address.isLoopback() ? Loopback : Outside) << Address.toString();
    }
    return (Outside + Loopback).join(QStringLiteral(", "));
}

QString ColorName(std::int32_t Color) {
    return Color == ColorWhite ? QStringLiteral("белыми") : QStringLiteral("черными");
}

} // namespace

TfmNetworkGame::TfmNetworkGame(QWidget* Parent, TNetworkGameSeams Seams)
    : QDialog(Parent), ui(std::make_unique<Ui::TfmNetworkGame>()), Seams(std::move(Seams)) {
    ui->setupUi(this);
    ui->sePort->setValue(Dxp::DefaultPort);
    ui->seConnectPort->setValue(Dxp::DefaultPort);
    ui->lbAddresses->setText(Addresses());
    // The addresses are to be told to the peer: Tab reaches them too, and a reader reads them
    // with their caption.
    MakeComboAccessible(ui->cbColor);
    MakeStatusAccessible(ui->lbStatus);
    ui->lbAddresses->setAccessibleName(ui->lbAddressesCaption->text() + u' ' +
                                       ui->lbAddresses->text());
    connect(ui->btWait, &QPushButton::clicked, this, &TfmNetworkGame::btWaitClick);
    connect(ui->btConnect, &QPushButton::clicked, this, &TfmNetworkGame::btConnectClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &TfmNetworkGame::btCancelClick);
    AnswerTimer.setSingleShot(true);
    connect(&AnswerTimer, &QTimer::timeout, this, [this] {
        if (!Initiator)
            GiveUp(QStringLiteral("Соперник не предложил партию"));
        else if (Connection)
            GiveUp(QStringLiteral("Соперник не ответил на предложение партии"));
        else
            GiveUp(CannotConnect());
    });
}

TfmNetworkGame::~TfmNetworkGame() {
    Stop();
}

QString TfmNetworkGame::CannotConnect() const {
    return QStringLiteral("Не удалось соединиться с %1, порт %2").arg(Host).arg(Port);
}

void TfmNetworkGame::SetStatus(const QString& Text) {
    ui->lbStatus->setText(Text);
    Announce(this, Text); // a label's new text is no event that a reader speaks
}

void TfmNetworkGame::SetBusy(bool Busy) {
    ui->btWait->setEnabled(!Busy);
    ui->btConnect->setEnabled(!Busy);
}

void TfmNetworkGame::Stop() {
    AnswerTimer.stop();
    if (Server) {
        Server->close();
        Server->deleteLater();
        Server = nullptr;
    }
    if (Connection) {
        // Not at once: this may run inside one of its own signals.
        disconnect(Connection, nullptr, this, nullptr);
        Connection->Link()->Close();
        Connection->deleteLater();
        Connection = nullptr;
    }
    if (Link) {
        Link->Close();
        Link->deleteLater();
        Link = nullptr;
    }
    SetBusy(false);
}

void TfmNetworkGame::GiveUp(const QString& Text) {
    Stop();
    ui->lbStatus->clear();
    Seams.MessageBox(Text, windowTitle());
}

void TfmNetworkGame::btCancelClick() {
    Stop();
    reject();
}

// Only now does anything listen, and only until the first peer comes.
void TfmNetworkGame::btWaitClick() {
    Stop();
    Initiator = false;
    Server = new QTcpServer(this);
    Server->setMaxPendingConnections(1);
    const int Port = ui->sePort->value();
    if (!Server->listen(ListenAddress, static_cast<quint16>(Port))) {
        GiveUp(QStringLiteral("Не удалось ждать соперника на порту %1: порт занят или закрыт")
                   .arg(Port));
        return;
    }
    connect(Server, &QTcpServer::newConnection, this, &TfmNetworkGame::PeerConnected);
    SetBusy(true);
    SetStatus(QStringLiteral("Ожидание соперника на порту %1...").arg(ListeningPort()));
}

quint16 TfmNetworkGame::ListeningPort() const {
    return Server && Server->isListening() ? Server->serverPort() : 0;
}

void TfmNetworkGame::PeerConnected() {
    if (!Server)
        return;
    QTcpSocket* Socket = Server->nextPendingConnection();
    // One peer at a time: the port closes with the first, and anyone after it is refused.
    Server->close();
    while (QTcpSocket* Other = Server->nextPendingConnection())
        Other->abort();
    Server->deleteLater();
    Server = nullptr;
    if (!Socket)
        return;
    Take(new TDxpLink(Socket, this), Dxp::TRole::Follower);
    SetStatus(QStringLiteral("Соперник подключился, ожидание предложения партии..."));
    AnswerTimer.start(AnswerTimeout);
}

void TfmNetworkGame::Take(TDxpLink* Taken, Dxp::TRole Role) {
    Link = nullptr;
    // The connection outlives the dialog, through the games to come: it takes copies.
    TNetworkSeams Window{Seams.MessageBox, Seams.Question,
                         [Agreed = Seams.Agreed](TOpponent* Opponent, const QString& PeerName) {
                             Agreed(std::unique_ptr<TOpponent>(Opponent), PeerName);
                         }};
    Connection = new TDxpConnection(
        Taken, Role, Dxp::AsciiName(Seams.OwnName(ColorWhite).toStdString()),
        Dxp::AsciiName(Seams.OwnName(ColorBlack).toStdString()), std::move(Window), this);
    connect(Connection, &TDxpConnection::Offered, this, &TfmNetworkGame::AnswerGameReq);
    connect(Connection, &TDxpConnection::Failed, this, &TfmNetworkGame::GiveUp);
    connect(Connection, &TDxpConnection::Begun, this, [this] {
        AnswerTimer.stop();
        disconnect(Connection, nullptr, this, nullptr);
        Connection = nullptr; // the window's now
        Stop();
        accept();
    });
}

void TfmNetworkGame::btConnectClick() {
    Stop();
    Initiator = true;
    HereColor = ui->cbColor->currentIndex() == 0 ? ColorWhite : ColorBlack;
    Host = ui->edHost->text().trimmed();
    Port = static_cast<quint16>(ui->seConnectPort->value());
    if (Host.isEmpty()) {
        GiveUp(QStringLiteral("Укажите адрес или имя компьютера соперника"));
        return;
    }
    auto* Socket = new QTcpSocket(this);
    Link = new TDxpLink(Socket, this);
    connect(Socket, &QTcpSocket::errorOccurred, this, [this, Socket] {
        if (Link && Link->Socket() == Socket && Socket->state() != QAbstractSocket::ConnectedState)
            GiveUp(CannotConnect());
    });
    connect(Socket, &QTcpSocket::connected, this, [this, Socket] {
        if (!Link || Link->Socket() != Socket)
            return;
        disconnect(Socket, nullptr, this, nullptr);
        Take(Link, Dxp::TRole::Initiator);
        Connection->Request(HereColor);
        SetStatus(QStringLiteral("Ожидание ответа соперника..."));
    });
    SetBusy(true);
    SetStatus(QStringLiteral("Соединение с %1, порт %2...").arg(Host).arg(Port));
    AnswerTimer.start(AnswerTimeout);
    Socket->connectToHost(Host, Port);
}

void TfmNetworkGame::AnswerGameReq(const Dxp::TGameReq& Req) {
    AnswerTimer.stop();
    const std::int32_t Color = Req.FollowerColor;
    const QString Peer =
        Req.Name.empty()
            ? QStringLiteral("Соперник")
            : QString::fromLatin1(Req.Name.data(), static_cast<qsizetype>(Req.Name.size()));
    const bool Yes = Seams.Question(
        QStringLiteral("%1 предлагает партию; вы играете %2. Принять?").arg(Peer, ColorName(Color)),
        windowTitle());
    if (!Connection)
        return; // the peer went while the question was open, and was told of in a box
    if (!Yes) {
        Connection->Answer(false);
        Stop();
        ui->lbStatus->clear();
        return;
    }
    Connection->Answer(true);
}
