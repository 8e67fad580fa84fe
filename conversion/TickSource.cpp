/*
 * Feeds TickSource::tick from a coarse QTimer's timeouts; start and stop only start and stop that
 * timer.
 */
#include "conversion/TickSource.h"

TimerTickSource::TimerTickSource(int intervalMs, QObject *parent) : TickSource(parent)
{
    timer_.setInterval(intervalMs);
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &TickSource::tick);
}

void TimerTickSource::start()
{
    timer_.start();
}

void TimerTickSource::stop()
{
    timer_.stop();
}
