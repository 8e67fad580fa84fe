#pragma once

#include <QObject>
#include <QTimer>

// The beat that animates the progress bar while a converter runs. The real one ticks every 100 ms;
// tests drive their own so they never wait for seconds.
class TickSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;

signals:
    void tick();
};

class TimerTickSource final : public TickSource
{
    Q_OBJECT
public:
    explicit TimerTickSource(int intervalMs = 100, QObject *parent = nullptr);

    void start() override;
    void stop() override;

private:
    QTimer timer_;
};
