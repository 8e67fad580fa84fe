/*
 * Lets Qt process the pending events of all kinds, then returns.
 */
#include "core/EventLoopYield.h"

#include <QCoreApplication>

void GiveEventLoopATurn()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
