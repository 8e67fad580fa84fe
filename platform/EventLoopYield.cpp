#include "platform/EventLoopYield.h"

#include <QCoreApplication>

void EventLoopYield::now()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    clock_.start();
}
