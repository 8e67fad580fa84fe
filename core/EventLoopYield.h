#pragma once

#include <chrono>

// Gives the window's event loop a turn during long work on the user-interface thread, so the
// window repaints and other handlers run. Calling it is cheap: it hands over at most once per
// interval, so a loop may call it for every item. The first call always hands over.
//
// Closing the program while such work runs calls stopAll(): every yield alive at that moment
// reports stopped(), and the loops that use it give up, so control returns to the main event loop,
// which then ends the program.
class EventLoopYield
{
public:
    explicit EventLoopYield(int intervalMs = 20) : interval_(intervalMs), generation_(currentGeneration()) {}

    // Asks every long operation running now to stop at its next yield point.
    static void stopAll();

    // True once stopAll() was called after this yield was made.
    bool stopped() const { return generation_ != currentGeneration(); }

    // True when the next call of operator() will hand over.
    bool due() const { return !started_ || std::chrono::steady_clock::now() - last_ >= interval_; }

    // Hands over when due.
    void operator()()
    {
        if (due())
            now();
    }

    // Hands over at once.
    void now();

private:
    static int currentGeneration();

    std::chrono::milliseconds interval_;
    int generation_;
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
};

// One turn of the event loop of the system's window: pending input, painting and timers are
// handled, then it returns (platform/<system>/EventLoopTurn.cpp).
void GiveEventLoopATurn();
