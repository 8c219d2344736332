/*
 * Makes the Zarvel resource collection available to Qt's resource system.
 */
#include "Resources.h"

#include <QtGlobal>

void InitResources() {
    Q_INIT_RESOURCE(Zarvel);
}
