/*
 * Runs one converter process at a time with QProcess. It collects the error output up to a limit
 * and turns the process's end or failed start into a ProcessOutcome. The outcome is delivered
 * later, through the finished signal and the optional callback. A non-null process_ is the running
 * state; clearing it before anything else makes any later signal from that process a no-op. stop()
 * ends the child without delivering anything.
 */
#include "conversion/ShellAndWait.h"

#include "helpers/Utf8Lists.h"
#include "platform/ProcessLaunch.h"
#include "platform/posix/FileSystemErrors.h"
#include "platform/posix/PrivateConverter.h"

#include <QMetaObject>

#include <utility>

namespace {
// Waited once after terminate() and again after kill(), so stop() can block for up to twice this.
constexpr int StopGraceMs = 3000;

// For example, "\n  pcx2png: x: bad\r\nmore" gives "pcx2png: x: bad": blank lines are skipped and
// trimmed() removes the carriage return.
QString firstLineOf(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return {};
}
} // namespace

ShellAndWait::ShellAndWait(QObject *parent) : QObject(parent)
{
    // Registered so that ProcessOutcome can be carried by queued signals.
    qRegisterMetaType<ProcessOutcome>();
}

ShellAndWait::~ShellAndWait()
{
    // Stops any child still running; no outcome is delivered for it.
    stop();
}

bool ShellAndWait::isRunning() const
{
    return process_ != nullptr;
}

void ShellAndWait::start(const InstalledConverter &converter, const std::vector<std::string> &arguments, Ended ended)
{
    // The private install runs its open file, which the child must keep.
    std::function<void(QProcess &)> prepare;
    // Only a PrivateConverter supplies a launch preparation. Any other InstalledConverter is
    // launched without one.
    if (const auto *installed = dynamic_cast<const PrivateConverter *>(&converter))
        prepare = installed->file().launchPreparation();
    launch(QString::fromStdString(converter.launchPath()), QtList(arguments), prepare, std::move(ended));
}

void ShellAndWait::start(const QString &program, const QStringList &arguments,
                         const std::function<void(QProcess &)> &prepare)
{
    launch(program, arguments, prepare, nullptr);
}

void ShellAndWait::launch(const QString &program, const QStringList &arguments,
                          const std::function<void(QProcess &)> &prepare, Ended ended)
{
    // One process at a time: the previous one must have been delivered or stopped first.
    Q_ASSERT(!isRunning());
    program_ = program;
    errorOutput_.clear();
    // Set before the start: a start that fails at once reports from inside it.
    ended_ = std::move(ended);

    process_ = new QProcess(this);
    PrepareHiddenConsoleProcess(*process_);
    if (prepare)
        prepare(*process_);
    connect(process_, &QProcess::readyReadStandardError, this, &ShellAndWait::collectErrorOutput);
    connect(process_, &QProcess::finished, this, &ShellAndWait::onFinished);
    connect(process_, &QProcess::errorOccurred, this, &ShellAndWait::onErrorOccurred);
    // Opened read-only: nothing is written to the converter's standard input.
    process_->start(program, arguments, QIODevice::ReadOnly);
}

void ShellAndWait::collectErrorOutput()
{
    if (!process_)
        return;
    const QByteArray chunk = process_->readAllStandardError();
    // Output past the limit is still read but thrown away, so later chunks are simply cut off and
    // the pipe keeps being drained.
    if (errorOutput_.size() < ErrorOutputLimit)
        errorOutput_.append(chunk.left(ErrorOutputLimit - errorOutput_.size()));
}

void ShellAndWait::onFinished(int exitCode, QProcess::ExitStatus status)
{
    if (!process_)
        return;
    // Reads what is left before the outcome is built, since output may still be waiting when
    // finished arrives.
    collectErrorOutput();
    ProcessOutcome outcome;
    outcome.result = exitCode;
    outcome.errorLine = firstLineOf(errorOutput_).toStdString();
    // The ending is changed only for a crash; otherwise it keeps the value ProcessOutcome was
    // built with.
    if (status == QProcess::CrashExit) {
        outcome.ending = ProcessOutcome::Ending::Crashed;
        outcome.systemMessage = process_->errorString().toStdString();
    }
    deliver(std::move(outcome));
}

void ShellAndWait::onErrorOccurred(QProcess::ProcessError error)
{
    // Only a failed start ends the wait here; a crash also reports finished().
    if (!process_ || error != QProcess::FailedToStart)
        return;
    // The error number is worked out from the program path. Both the outcome's result and its
    // message come from that number.
    const int number = StartErrorNumber(program_);
    ProcessOutcome outcome;
    outcome.ending = ProcessOutcome::Ending::NotStarted;
    outcome.result = StartErrorValue(number);
    outcome.systemMessage = SystemErrorText(number);
    deliver(std::move(outcome));
}

void ShellAndWait::deliver(ProcessOutcome outcome)
{
    // process_ is cleared and disconnected first, so no further signal from this child is handled
    // and a new launch may begin from within the delivered outcome. deleteLater is used because
    // this may be running inside the child's own signal.
    QProcess *done = process_;
    process_ = nullptr;
    done->disconnect(this);
    done->deleteLater();
    // Queued, so receivers run after the QProcess signal handler has returned. The exchange means
    // the callback is called at most once and a callback set by a later launch is left alone.
    QMetaObject::invokeMethod(
        this,
        [this, outcome = std::move(outcome), ended = std::exchange(ended_, nullptr)] {
            emit finished(outcome);
            if (ended)
                ended(outcome);
        },
        Qt::QueuedConnection);
}

void ShellAndWait::stop()
{
    // Cleared even when idle, so no callback set for the stopped launch is kept.
    ended_ = nullptr;
    if (!process_)
        return;
    QProcess *running = process_;
    process_ = nullptr;
    running->disconnect(this);
    // Asks the child to end first and kills it only if it is still there after the grace period.
    if (running->state() != QProcess::NotRunning) {
        running->terminate();
        if (!running->waitForFinished(StopGraceMs)) {
            running->kill();
            running->waitForFinished(StopGraceMs);
        }
    }
    // Deleted at once: it is disconnected and no longer running, and this may run from the
    // destructor.
    delete running;
}
