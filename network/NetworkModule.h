// What the program and the network module share. The module holds the «Сетевая игра» dialog
// and the opponent over DXP, and with them Qt Network; the program opens it only when a network
// game is chosen, so that a start loads none of it.
#pragma once

#include <QtPlugin>

#include <cstdint>
#include <functional>
#include <memory>

class QDialog;
class QString;
class QWidget;
class TOpponent;

// What the dialog needs of the window that opens it.
struct TNetworkGameSeams {
    // The player's own name when he plays Color, which the peer is told.
    std::function<QString(std::int32_t Color)> OwnName;
    // Every box and every question; a question's text is plain, and true is Yes.
    std::function<void(const QString& Text, const QString& Caption)> MessageBox;
    std::function<bool(const QString& Text, const QString& Caption)> Question;
    // A game is agreed: Opponent plays the peer's colour, Peer is its name. Called before the
    // dialog closes.
    std::function<void(std::unique_ptr<TOpponent> Opponent, const QString& Peer)> Agreed;
};

class TNetworkModule {
public:
    virtual ~TNetworkModule() = default;
    // A new «Сетевая игра» dialog over Parent, not yet shown.
    virtual QDialog* NewNetworkGame(QWidget* Parent, TNetworkGameSeams Seams) = 0;
};

#define ZARVEL_NETWORK_MODULE_IID "example.movrani.zarvel.NetworkModule/1"
Q_DECLARE_INTERFACE(TNetworkModule, ZARVEL_NETWORK_MODULE_IID)
