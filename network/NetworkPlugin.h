// The network module's one object, which the program asks for dialogs.
#pragma once

#include "NetworkModule.h"

#include <QObject>

class TNetworkPlugin : public QObject, public TNetworkModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZARVEL_NETWORK_MODULE_IID)
    Q_INTERFACES(TNetworkModule)

public:
    QDialog* NewNetworkGame(QWidget* Parent, TNetworkGameSeams Seams) override;
};
