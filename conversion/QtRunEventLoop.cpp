/*
 * Gives the conversion run queued calls and the animation beat. context_ receives both, so each of
 * them ends when this object does.
 */
#include "conversion/QtRunEventLoop.h"

#include <QMetaObject>

QtRunEventLoop::QtRunEventLoop(std::unique_ptr<TickSource> ticks)
    : ticks_(ticks ? std::move(ticks) : std::make_unique<TimerTickSource>())
{
    // tick_ is empty outside a startTicks()/stopTicks() pair, so a late tick does nothing.
    QObject::connect(ticks_.get(), &TickSource::tick, &context_, [this] {
        if (tick_)
            tick_();
    });
}

QtRunEventLoop::~QtRunEventLoop()
{
    ticks_->stop();
}

void QtRunEventLoop::post(std::function<void()> step)
{
    // Queued on context_: the step runs on a later turn of the loop, or never if context_ is
    // destroyed first.
    QMetaObject::invokeMethod(&context_, std::move(step), Qt::QueuedConnection);
}

void QtRunEventLoop::startTicks(std::function<void()> tick)
{
    tick_ = std::move(tick);
    ticks_->start();
}

void QtRunEventLoop::stopTicks()
{
    ticks_->stop();
    tick_ = nullptr;
}
