#pragma once

#include "core/ProcessOutcome.h"

#include <QObject>
#include <QProcess>
#include <QStringList>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(ProcessOutcome)

class ProgressDisplay;
class TickSource;

// Runs one program with an argument list (never through a shell) and reports its end the moment
// the system sees it, without blocking the event loop. While it runs, the ticks animate the given
// progress bar (see WaitAnimation); when it ends the bar's text goes back to the saved text.
//
// One process at a time. finished() is always delivered from the event loop, never from inside
// start(), so a caller may start the next process from its slot without growing the stack.
class ShellAndWait : public QObject
{
    Q_OBJECT
public:
    // Takes the tick source; nullptr means the real 100 ms timer.
    explicit ShellAndWait(std::unique_ptr<TickSource> ticks = nullptr, QObject *parent = nullptr);
    ~ShellAndWait() override;

    // bar may be nullptr (no animation). savedText, startValue and fileCount describe the bar as it
    // stood when this file began. prepare, when given, is applied to the process before it starts.
    void start(const QString &program, const QStringList &arguments, ProgressDisplay *bar, const QString &savedText,
               int startValue, int fileCount, const std::function<void(QProcess &)> &prepare = {});

    bool isRunning() const;

    // Ends a running process without reporting it: asks it to stop (it cleans up its temporary
    // output), waits briefly, and kills it if it has not gone by then.
    void stop();

    // Bytes of error output kept per process; the converter writes a single line.
    static constexpr qsizetype ErrorOutputLimit = 16 * 1024;

signals:
    void finished(const ProcessOutcome &outcome);

private:
    void onTick();
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onErrorOccurred(QProcess::ProcessError error);
    void collectErrorOutput();
    void deliver(ProcessOutcome outcome);

    std::unique_ptr<TickSource> ticks_;
    QProcess *process_ = nullptr;
    QString program_;
    ProgressDisplay *bar_ = nullptr;
    QString savedText_;
    int startValue_ = 0;
    int fileCount_ = 0;
    int tickCount_ = 0;
    QByteArray errorOutput_;
};
