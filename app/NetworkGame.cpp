#include "NetworkGame.h"

#include "Main.h"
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

// The peer's name as the framing let it through: printable ASCII, at most 32 characters.
QString PeerName(const std::string& Name) {
    return Name.empty() ? QStringLiteral("Соперник")
                        : QString::fromLatin1(Name.data(), static_cast<qsizetype>(Name.size()));
}

QString ColorName(std::int32_t Color) {
    return Color == ColorWhite ? QStringLiteral("белыми") : QStringLiteral("черными");
}

} // namespace

TfmNetworkGame::TfmNetworkGame(TfmCheckers* Form)
    : QDialog(Form), ui(std::make_unique<Ui::TfmNetworkGame>()), Form(Form) {
    ui->setupUi(this);
    ui->sePort->setValue(Dxp::DefaultPort);
    ui->seConnectPort->setValue(Dxp::DefaultPort);
    ui->lbAddresses->setText(Addresses());
    connect(ui->btWait, &QPushButton::clicked, this, &TfmNetworkGame::btWaitClick);
    connect(ui->btConnect, &QPushButton::clicked, this, &TfmNetworkGame::btConnectClick);
    connect(ui->btCancel, &QPushButton::clicked, this, &TfmNetworkGame::btCancelClick);
    AnswerTimer.setSingleShot(true);
    connect(&AnswerTimer, &QTimer::timeout, this, [this] {
        if (!Initiator)
            GiveUp(QStringLiteral("Соперник не предложил партию"));
        else if (Link && Link->Socket()->state() == QAbstractSocket::ConnectedState)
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

QString TfmNetworkGame::OwnName(std::int32_t Color) const {
    return Form->NameField(Color)->text();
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
    Form->MessageBox(Text, windowTitle());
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
    ui->lbStatus->setText(QStringLiteral("Ожидание соперника на порту %1...").arg(ListeningPort()));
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
    Link = new TDxpLink(Socket, this);
    connect(Link, &TDxpLink::Received, this, &TfmNetworkGame::Received);
    connect(Link, &TDxpLink::Broken, this, &TfmNetworkGame::GiveUp);
    ui->lbStatus->setText(QStringLiteral("Соперник подключился, ожидание предложения партии..."));
    AnswerTimer.start(AnswerTimeout);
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
    connect(Link, &TDxpLink::Received, this, &TfmNetworkGame::Received);
    connect(Socket, &QTcpSocket::errorOccurred, this, [this, Socket] {
        if (Link && Link->Socket() == Socket && Socket->state() != QAbstractSocket::ConnectedState)
            GiveUp(CannotConnect());
    });
    connect(Socket, &QTcpSocket::connected, this, [this] {
        Dxp::TGameReq Req;
        Req.Name = Dxp::AsciiName(OwnName(HereColor).toStdString());
        Req.FollowerColor = 1 - HereColor;
        Req.Fields = Dxp::StartFields();
        Link->Send(Req);
        connect(Link, &TDxpLink::Broken, this, &TfmNetworkGame::GiveUp);
        ui->lbStatus->setText(QStringLiteral("Ожидание ответа соперника..."));
    });
    SetBusy(true);
    ui->lbStatus->setText(QStringLiteral("Соединение с %1, порт %2...").arg(Host).arg(Port));
    AnswerTimer.start(AnswerTimeout);
    Socket->connectToHost(Host, Port);
}

void TfmNetworkGame::Received(const std::string& Text) {
    const Dxp::TParsed Parsed = Dxp::Parse(Text);
    const auto* Req = Parsed.Message ? std::get_if<Dxp::TGameReq>(&*Parsed.Message) : nullptr;
    const auto* Acc = Parsed.Message ? std::get_if<Dxp::TGameAcc>(&*Parsed.Message) : nullptr;
    if (!Initiator && Req) {
        AnswerGameReq(*Req);
        return;
    }
    if (Initiator && Acc) {
        switch (Acc->Code) {
        case Dxp::TAccept::Accepted:
            Begin(HereColor, Acc->Name);
            return;
        case Dxp::TAccept::BadVersion:
            GiveUp(QStringLiteral("Соперник не знает этой версии протокола"));
            return;
        default:
            GiveUp(QStringLiteral("Соперник отказался от партии"));
            return;
        }
    }
    GiveUp(Initiator ? QStringLiteral("Соперник ответил не на предложение партии")
                     : QStringLiteral("Соперник прислал не предложение партии"));
}

void TfmNetworkGame::AnswerGameReq(const Dxp::TGameReq& Req) {
    AnswerTimer.stop();
    Link->Pause();
    const std::int32_t Color = Req.FollowerColor;
    const std::string Own = Dxp::AsciiName(OwnName(Color).toStdString());
    const auto Refuse = [this, &Own](Dxp::TAccept Code, const QString& Text) {
        Link->Send(Dxp::TGameAcc{Own, Code});
        GiveUp(Text);
    };
    if (Req.Version != 1) {
        Refuse(Dxp::TAccept::BadVersion,
               QStringLiteral("Соперник предлагает партию по другой версии протокола"));
        return;
    }
    // Only the start: this game has no way to set up a position.
    if (Req.ToMove) {
        Refuse(Dxp::TAccept::NotThisGame,
               QStringLiteral("Соперник предлагает партию с расставленной позиции"));
        return;
    }
    const bool Yes = Form->Question(QStringLiteral("%1 предлагает партию; вы играете %2. Принять?")
                                        .arg(PeerName(Req.Name), ColorName(Color)),
                                    windowTitle());
    if (!Link)
        return; // the peer went while the question was open, and was told of in a box
    if (!Yes) {
        Link->Send(Dxp::TGameAcc{Own, Dxp::TAccept::NotThisGame});
        Stop();
        ui->lbStatus->clear();
        return;
    }
    Link->Send(Dxp::TGameAcc{Own, Dxp::TAccept::Accepted});
    Begin(Color, Req.Name);
}

void TfmNetworkGame::Begin(std::int32_t Here, const std::string& Peer) {
    AnswerTimer.stop();
    TDxpLink* Taken = std::exchange(Link, nullptr);
    disconnect(Taken, nullptr, this, nullptr);
    disconnect(Taken->Socket(), nullptr, this, nullptr);
    Taken->Pause();
    Form->StartGame(new TNetworkOpponent(1 - Here, Taken, Form), PeerName(Peer));
    Stop();
    accept();
}
