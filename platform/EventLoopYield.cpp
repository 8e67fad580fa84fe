/*
 * Hands the Qt event loop one turn on request, then restarts the interval clock, and counts stop
 * requests in a process-wide generation number.
 */
#include "platform/EventLoopYield.h"

#include <QCoreApplication>

namespace {
int stopGeneration = 0;
}

void EventLoopYield::stopAll()
{
    ++stopGeneration;
}

int EventLoopYield::currentGeneration()
{
    return stopGeneration;
}

void EventLoopYield::now()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The clock restarts after the turn, so the next interval counts from its end.
    clock_.start();
}
