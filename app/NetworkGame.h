// «Сетевая игра»: waits for a peer on a port, or connects to one, and settles the game by
// GAMEREQ and GAMEACC; the game itself is the form's, against a TNetworkOpponent.
#pragma once

#include "Dxp.h"
#include "Session.h"

#include <QDialog>
#include <QHostAddress>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <memory>

class QTcpServer;
class TDxpConnection;
class TDxpLink;
class TfmCheckers;
namespace Ui {
class TfmNetworkGame;
}

// The layout's controls (sePort, btWait, edHost, cbColor: the colour played here...) are its
// children under their layout names.
class TfmNetworkGame : public QDialog {
    Q_OBJECT

public:
    explicit TfmNetworkGame(TfmCheckers* Form);
    ~TfmNetworkGame() override;

    // How long a peer has to answer a GAMEREQ, or to send one once connected.
    std::chrono::milliseconds AnswerTimeout{30000};
    // Where waiting listens; port 0 in sePort takes any free one.
    QHostAddress ListenAddress{QHostAddress::Any};
    quint16 ListeningPort() const; // 0 when not waiting

    void btWaitClick();
    void btConnectClick();
    void btCancelClick();

private:
    std::unique_ptr<Ui::TfmNetworkGame> ui;

    void PeerConnected();
    void Take(TDxpLink* Link, Dxp::TRole Role); // the connection from here on
    void AnswerGameReq(const Dxp::TGameReq& Req);
    void GiveUp(const QString& Text); // no game: stops everything and shows why
    void Stop();
    void SetBusy(bool Busy);
    void SetStatus(const QString& Text); // shown and said
    QString OwnName(std::int32_t HereColor) const;
    QString CannotConnect() const;

    TfmCheckers* Form;
    QTcpServer* Server = nullptr;
    TDxpLink* Link = nullptr;            // until the connection takes it
    QPointer<TDxpConnection> Connection; // until the game begins
    bool Initiator = false;
    QString Host; // connected to, when Initiator
    quint16 Port = 0;
    std::int32_t HereColor = ColorWhite;
    QTimer AnswerTimer;
};
