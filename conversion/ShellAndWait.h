#pragma once

#include "core/ConverterProcess.h"
#include "core/ProcessOutcome.h"

#include <QObject>
#include <QProcess>
#include <QStringList>

#include <functional>

Q_DECLARE_METATYPE(ProcessOutcome)

// The Linux converter process service: runs one program with an argument list (never through a
// shell) and reports its end the moment the system sees it, without blocking the event loop.
//
// One process at a time. The end is always delivered from the event loop, never from inside
// start(), so a caller may start the next process from its slot without growing the stack.
class ShellAndWait : public QObject, public ConverterProcess
{
    Q_OBJECT
public:
    explicit ShellAndWait(QObject *parent = nullptr);
    ~ShellAndWait() override;

    // prepare, when given, is applied to the process before it starts. The end is reported by finished().
    void start(const QString &program, const QStringList &arguments,
               const std::function<void(QProcess &)> &prepare = {});

    // The core's service: runs the installed converter (the private file through its open
    // descriptor); the end is reported to ended as well as by finished().
    void start(const InstalledConverter &converter, const std::vector<std::string> &arguments, Ended ended) override;

    bool isRunning() const;

    // Ends a running process without reporting it: asks it to stop (it cleans up its temporary
    // output), waits briefly, and kills it if it has not gone by then.
    void stop() override;

    // Bytes of error output kept per process; the converter writes a single line.
    static constexpr qsizetype ErrorOutputLimit = 16 * 1024;

signals:
    void finished(const ProcessOutcome &outcome);

private:
    void launch(const QString &program, const QStringList &arguments, const std::function<void(QProcess &)> &prepare,
                Ended ended);
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onErrorOccurred(QProcess::ProcessError error);
    void collectErrorOutput();
    void deliver(ProcessOutcome outcome);

    QProcess *process_ = nullptr;
    QString program_;
    QByteArray errorOutput_;
    Ended ended_;
};
