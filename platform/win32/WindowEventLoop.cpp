/*
 * Gives the run an event loop through a hidden message-only window. post queues a step under the
 * mutex and sends one message per step. The timer delivers the 100 ms tick. windowProc finds the
 * object through the window's user data, which the destructor clears before destroying the window.
 */
#include "platform/win32/WindowEventLoop.h"

namespace {
// A private message number in the application's own range.
constexpr UINT PostedMessage = WM_APP + 1;
constexpr UINT_PTR TickTimer = 1;
constexpr UINT TickMs = 100;
const wchar_t *const ClassName = L"ValdremoRunEventLoop";

void RegisterClassOnce(WNDPROC procedure)
{
    // A static's initialiser runs once per process, so the class is registered with the first
    // procedure given; a failed registration is not retried.
    static const bool registered = [procedure] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = ClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
}
} // namespace

WindowEventLoop::WindowEventLoop()
{
    RegisterClassOnce(&WindowEventLoop::windowProc);
    window_ =
        CreateWindowExW(0, ClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The static windowProc reaches the object through this pointer.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

WindowEventLoop::~WindowEventLoop()
{
    if (window_) {
        KillTimer(window_, TickTimer);
        // Cleared first, so messages arriving while the window is destroyed go to DefWindowProcW
        // instead of this object.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void WindowEventLoop::post(std::function<void()> step)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        posted_.push_back(std::move(step));
    }
    // One message per queued step; runPosted takes one step per message, so the counts match.
    PostMessageW(window_, PostedMessage, 0, 0);
}

void WindowEventLoop::startTicks(std::function<void()> tick)
{
    tick_ = std::move(tick);
    // SetTimer with the same id replaces a running timer, so calling startTicks twice still gives
    // one beat.
    SetTimer(window_, TickTimer, TickMs, nullptr);
}

void WindowEventLoop::stopTicks()
{
    KillTimer(window_, TickTimer);
    tick_ = nullptr;
}

void WindowEventLoop::runPosted()
{
    // One step per message, so the window's own messages keep their turn between steps.
    std::function<void()> step;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (posted_.empty())
            return;
        step = std::move(posted_.front());
        posted_.pop_front();
    }
    // Run outside the lock, so a step may post further steps without deadlocking.
    step();
}

LRESULT CALLBACK WindowEventLoop::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null before the constructor stores the pointer and after the destructor clears it; such
    // messages get default handling.
    auto *self = reinterpret_cast<WindowEventLoop *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == PostedMessage) {
        self->runPosted();
        return 0;
    }
    if (self && message == WM_TIMER && wParam == TickTimer) {
        if (self->tick_)
            self->tick_();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
