#pragma once

#include "conversion/TickSource.h"
#include "core/RunEventLoop.h"

#include <QObject>

#include <memory>

// The Qt event loop as the conversion run needs it: queued calls, and the animation's beat from a
// TickSource (the real 100 ms timer unless a test hands in its own). Steps still queued when this
// object goes are dropped.
class QtRunEventLoop final : public RunEventLoop
{
public:
    explicit QtRunEventLoop(std::unique_ptr<TickSource> ticks = nullptr);
    ~QtRunEventLoop() override;

    void post(std::function<void()> step) override;
    void startTicks(std::function<void()> tick) override;
    void stopTicks() override;

private:
    QObject context_;
    std::unique_ptr<TickSource> ticks_;
    std::function<void()> tick_;
};
