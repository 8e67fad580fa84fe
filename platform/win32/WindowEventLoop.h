#pragma once

#include "core/RunEventLoop.h"

#include <deque>
#include <functional>
#include <mutex>

#include <windows.h>

// The Windows message loop as the conversion run needs it, through a message-only window of its
// own: posted steps arrive as a message (post() may be called from any thread; the step runs on
// the thread that made this object, in its message loop), the beat is a 100 ms WM_TIMER. Steps
// still queued when this object goes are dropped.
class WindowEventLoop final : public RunEventLoop
{
public:
    WindowEventLoop();
    ~WindowEventLoop() override;
    WindowEventLoop(const WindowEventLoop &) = delete;
    WindowEventLoop &operator=(const WindowEventLoop &) = delete;

    void post(std::function<void()> step) override;
    void startTicks(std::function<void()> tick) override;
    void stopTicks() override;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void runPosted();

    HWND window_ = nullptr;
    std::mutex mutex_;
    std::deque<std::function<void()>> posted_;
    std::function<void()> tick_;
};
