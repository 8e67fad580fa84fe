#include "conversion/ShellAndWait.h"

#include "conversion/ProgressDisplay.h"
#include "conversion/TickSource.h"
#include "core/WaitAnimation.h"
#include "platform/ProcessLaunch.h"
#include "platform/posix/FileSystemErrors.h"

#include <QMetaObject>

namespace {
constexpr int StopGraceMs = 3000;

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

ShellAndWait::ShellAndWait(std::unique_ptr<TickSource> ticks, QObject *parent)
    : QObject(parent), ticks_(ticks ? std::move(ticks) : std::make_unique<TimerTickSource>())
{
    qRegisterMetaType<ProcessOutcome>();
    connect(ticks_.get(), &TickSource::tick, this, &ShellAndWait::onTick);
}

ShellAndWait::~ShellAndWait()
{
    stop();
}

bool ShellAndWait::isRunning() const
{
    return process_ != nullptr;
}

void ShellAndWait::start(const QString &program, const QStringList &arguments, ProgressDisplay *bar,
                         const QString &savedText, int startValue, int fileCount,
                         const std::function<void(QProcess &)> &prepare)
{
    Q_ASSERT(!isRunning());
    program_ = program;
    bar_ = bar;
    savedText_ = savedText;
    startValue_ = startValue;
    fileCount_ = fileCount;
    tickCount_ = 0;
    errorOutput_.clear();

    process_ = new QProcess(this);
    PrepareHiddenConsoleProcess(*process_);
    if (prepare)
        prepare(*process_);
    connect(process_, &QProcess::readyReadStandardError, this, &ShellAndWait::collectErrorOutput);
    connect(process_, &QProcess::finished, this, &ShellAndWait::onFinished);
    connect(process_, &QProcess::errorOccurred, this, &ShellAndWait::onErrorOccurred);
    ticks_->start();
    process_->start(program, arguments, QIODevice::ReadOnly);
}

void ShellAndWait::onTick()
{
    if (!process_ || !bar_)
        return;
    ++tickCount_;
    if (const auto text = WaitAnimation::textAt(tickCount_, savedText_.toStdString()))
        bar_->setText(QString::fromStdString(*text));
    if (const auto value = WaitAnimation::valueAt(tickCount_, startValue_, fileCount_))
        bar_->setValue(*value);
}

void ShellAndWait::collectErrorOutput()
{
    if (!process_)
        return;
    const QByteArray chunk = process_->readAllStandardError();
    if (errorOutput_.size() < ErrorOutputLimit)
        errorOutput_.append(chunk.left(ErrorOutputLimit - errorOutput_.size()));
}

void ShellAndWait::onFinished(int exitCode, QProcess::ExitStatus status)
{
    if (!process_)
        return;
    collectErrorOutput();
    ProcessOutcome outcome;
    outcome.result = exitCode;
    outcome.errorLine = firstLineOf(errorOutput_).toStdString();
    if (status == QProcess::CrashExit) {
        outcome.ending = ProcessOutcome::Ending::Crashed;
        outcome.systemMessage = process_->errorString().toStdString();
    }
    if (bar_)
        bar_->setText(savedText_.isEmpty() ? IdleProgressText : savedText_);
    deliver(std::move(outcome));
}

void ShellAndWait::onErrorOccurred(QProcess::ProcessError error)
{
    // Only a failed start ends the wait here; a crash also reports finished().
    if (!process_ || error != QProcess::FailedToStart)
        return;
    const int number = StartErrorNumber(program_);
    ProcessOutcome outcome;
    outcome.ending = ProcessOutcome::Ending::NotStarted;
    outcome.result = StartErrorValue(number);
    outcome.systemMessage = SystemErrorText(number);
    deliver(std::move(outcome)); // the bar is left as it was
}

void ShellAndWait::deliver(ProcessOutcome outcome)
{
    ticks_->stop();
    QProcess *done = process_;
    process_ = nullptr;
    done->disconnect(this);
    done->deleteLater();
    QMetaObject::invokeMethod(
        this, [this, outcome = std::move(outcome)] { emit finished(outcome); }, Qt::QueuedConnection);
}

void ShellAndWait::stop()
{
    ticks_->stop();
    if (!process_)
        return;
    QProcess *running = process_;
    process_ = nullptr;
    running->disconnect(this);
    if (running->state() != QProcess::NotRunning) {
        running->terminate();
        if (!running->waitForFinished(StopGraceMs)) {
            running->kill();
            running->waitForFinished(StopGraceMs);
        }
    }
    delete running;
}
