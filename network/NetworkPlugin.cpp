#include "NetworkPlugin.h"

#include "NetworkGame.h"

QDialog* TNetworkPlugin::NewNetworkGame(QWidget* Parent, TNetworkGameSeams Seams) {
    return new TfmNetworkGame(Parent, std::move(Seams));
}
