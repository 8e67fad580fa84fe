/*
 * A process-wide stop counter: stopAll bumps it, and each yield compares it with the value it
 * captured when made.
 */
#include "core/EventLoopYield.h"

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
    GiveEventLoopATurn();
    started_ = true;
    last_ = std::chrono::steady_clock::now();
}
