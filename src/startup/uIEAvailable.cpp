/*
 * Reports whether the Qt WebEngine widgets library, major version 6, loads.
 */
#include "uIEAvailable.h"

#include <QLibrary>

int IEAvailable()
{
    QLibrary webEngine(QStringLiteral("Qt6WebEngineWidgets"), 6);
    return webEngine.load() ? 4 : -1;
}
