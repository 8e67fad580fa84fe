#pragma once

#include <functional>

// What the conversion run needs of the window's event loop. Everything is called, and calls back,
// on the window's thread.
class RunEventLoop
{
public:
    virtual ~RunEventLoop() = default;

    // Runs step once the events pending now have been handled; never from inside post().
    virtual void post(std::function<void()> step) = 0;

    // Calls tick every 100 ms until stopTicks(); the beat of the progress animation while a
    // converter runs. A new startTicks() replaces the previous beat.
    virtual void startTicks(std::function<void()> tick) = 0;
    virtual void stopTicks() = 0;
};
