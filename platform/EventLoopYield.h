#pragma once

#include <QElapsedTimer>

// Gives the Qt event loop a turn during long work on the user-interface thread, so the window
// repaints and other handlers run. Calling it is cheap: it hands over at most once per interval,
// so a loop may call it for every item. The first call always hands over.
class EventLoopYield
{
public:
    explicit EventLoopYield(int intervalMs = 20) : intervalMs_(intervalMs) {}

    // True when the next call of operator() will hand over.
    bool due() const { return !clock_.isValid() || clock_.elapsed() >= intervalMs_; }

    // Hands over when due.
    void operator()()
    {
        if (due())
            now();
    }

    // Hands over at once.
    void now();

private:
    int intervalMs_;
    QElapsedTimer clock_;
};
