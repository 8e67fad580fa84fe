/*
 * Converts every row of the list by chaining steps through the event loop: start() checks the
 * guard, the list and the folder, then queues prepare(), which resets the run, reads and installs
 * the converter and calls beginFile(). Each file goes beginFile(), then a queued launchFile(),
 * then either a converter end through shell_'s finished signal into onFileConverted() or
 * recordNotStarted(); both lead to nextFile() and back to beginFile(). Once the index passes the
 * total, finishRun() shows the summary and endRun() clears the guard and emits finished().
 * running_ is the shared switch: once it is false, no queued step and no late converter end does
 * anything.
 */
#include "conversion/ConversionRun.h"

#include "conversion/ConversionWindow.h"
#include "conversion/ConverterPayload.h"
#include "conversion/ProgressDisplay.h"
#include "conversion/ShellAndWait.h"
#include "conversion/TickSource.h"
#include "core/ConverterCommand.h"
#include "core/Failure.h"
#include "core/FileProbes.h"
#include "core/PathHelpers.h"
#include "helpers/Utf8Lists.h"
#include "platform/PrivateInstall.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cmath>

// shell_ has this run as its Qt parent, so it is deleted along with the run.
ConversionRun::ConversionRun(std::unique_ptr<ConversionWindow> window, FailureReporter reportFailure,
                             std::unique_ptr<TickSource> ticks, QObject *parent)
    : QObject(parent), trap_(ProcedureTag, std::move(reportFailure)), window_(std::move(window)),
      shell_(new ShellAndWait(std::move(ticks), this))
{
    // Once a launch has succeeded, the converter's end arriving here is the only way the run moves
    // on to the next file.
    connect(shell_, &ShellAndWait::finished, this, &ConversionRun::onFileConverted);
    // Closing the window ends the program at once; a converter then running must not outlive it.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &ConversionRun::abort);
}

ConversionRun::~ConversionRun()
{
    // Only stops the converter and drops the installed file; it emits no finished() and shows
    // nothing.
    stopWork();
}

// The lambda runs later, on this object's thread. If stopWork() or abort() has cleared running_ in
// the meantime, the step is dropped, so a stopped run takes no further step.
void ConversionRun::yieldThen(void (ConversionRun::*step)())
{
    // Back to the event loop first: pending events and other handlers run before the next step.
    QMetaObject::invokeMethod(
        this,
        [this, step] {
            if (running_)
                (this->*step)();
        },
        Qt::QueuedConnection);
}

void ConversionRun::start()
{
    if (trap_.test(100, [&] { return window_->isConverting(); }))
        return;
    trap_.run(102, [&] { window_->setConverting(true); });
    // Set before the early exits and before any step is queued, because yieldThen only runs a step
    // while running_ holds.
    running_ = true;
    // With an empty list, endRun() still clears the guard and emits finished(). The summary of the
    // previous run is left as it was.
    if (trap_.test(104, [&] { return window_->rowCount() == 0; })) {
        trap_.run(156, [&] { window_->showMessage(QStringLiteral("No files added.")); });
        endRun();
        return;
    }
    // The folder is tested whichever option is selected; beside the inputs its outcome does not matter.
    const bool usable = trap_.test(106, [&] {
        // For example, BesideInput with a folder that does not exist counts as usable, while
        // IntoFolder with the same folder stops the run with the message below.
        const bool folderExists = IsFolder(window_->outputFolder().toStdString());
        return folderExists || window_->outputPlace() == ConversionWindow::OutputPlace::BesideInput;
    });
    if (!usable) {
        trap_.run(
            154, [&] { window_->showMessage(QStringLiteral("Folder does not exist. Please select another folder.")); });
        endRun();
        return;
    }
    yieldThen(&ConversionRun::prepare); // 108
}

void ConversionRun::prepare()
{
    trap_.run(110, [&] { window_->setBusy(true); });
    // The summary is reset here and not in finishRun(), so summary() still gives the last run's
    // outcome after that run has ended.
    summary_ = RunSummary();
    payload_.clear();
    input_.clear();
    output_.clear();
    converter_.reset();
    // This text is used when the failure has no description of its own. noteRefusal replaces it
    // with the description of a Failure thrown by read or install.
    converterRefusal_ = QStringLiteral("an error was reported");
    // Keeps the failure's description for the per-file reasons, then rethrows it so the trap still
    // reports it.
    const auto noteRefusal = [&](const std::function<void()> &step) {
        try {
            step();
        } catch (const Failure &failure) {
            converterRefusal_ = QString::fromStdString(failure.description());
            throw;
        }
    };
    // If the read fails, payload_ stays empty, install is skipped and converter_ stays null. Every
    // file is then recorded as not started, with the description kept by noteRefusal.
    trap_.run(112, [&] { noteRefusal([&] { payload_ = ConverterPayload::read(); }); });
    // Without the block (already reported) nothing is written. Without an installed and checked
    // converter nothing is launched at all: whatever lies in a refused folder never runs.
    trap_.run(114, [&] {
        if (!payload_.isEmpty())
            noteRefusal([&] { converter_ = ConverterPayload::install(payload_); });
    });
    // Zeroed first: if rowCount() fails, index 1 is already past the total and beginFile() goes
    // straight to finishRun().
    fileTotal_ = 0;
    trap_.run(118, [&] { fileTotal_ = window_->rowCount(); });
    // Counts from 1, matching rowText's row numbers.
    fileIndex_ = 1;
    beginFile();
}

void ConversionRun::beginFile()
{
    // The total was fixed in prepare(), so rows added during the run are not converted.
    if (fileIndex_ > fileTotal_) {
        finishRun();
        return;
    }
    trap_.run(120, [&] { input_ = window_->rowText(fileIndex_); });
    trap_.run(122, [&] {
        // The share of files begun, against the row count of this moment.
        const int rows = window_->rowCount();
        if (rows == 0)
            throw Failure("Division by zero", ErrorNumber::DivisionByZero);
        // For example, file 2 of 3 rows gives 2/3·100 = 66.7, which rounds to 67. File 1 of 3
        // gives 33.
        window_->progressBar().setValue(int(std::nearbyint(double(fileIndex_) / rows * 100.0)));
    });
    trap_.run(124, [&] {
        window_->progressBar().setText(QStringLiteral("Processing: ")
                                       + QString::fromStdString(GetFileName(input_.toStdString())));
    });
    // Queued so that the new value and text are shown before the launch.
    yieldThen(&ConversionRun::launchFile); // 126
}

void ConversionRun::launchFile()
{
    trap_.run(128, [&] { window_->setBusy(true); });
    // The place and the folder are read anew for every file; with no place chosen the previous
    // file's output path stays.
    using Place = ConversionWindow::OutputPlace;
    if (trap_.test(130, [&] { return window_->outputPlace() == Place::IntoFolder; }))
        trap_.run(132, [&] {
            output_ =
                QString::fromStdString(OutputPathInFolder(input_.toStdString(), window_->outputFolder().toStdString()));
        });
    else if (trap_.test(134, [&] { return window_->outputPlace() == Place::BesideInput; }))
        trap_.run(136, [&] { output_ = QString::fromStdString(OutputPathBesideInput(input_.toStdString())); });
    QStringList arguments;
    // Built before the converter check, so output_ is already current even for a file that is
    // recorded as not started.
    trap_.run(138, [&] { arguments = QtList(ConverterArguments(output_.toStdString(), input_.toStdString())); });
    // No converter means no launch. recordNotStarted() itself moves the run on to the next file.
    if (!converter_) {
        recordNotStarted(converterRefusal_);
        return;
    }
    // The bar, its present text and value, and the row count of this moment go to shell_ together
    // with the checked converter's own launch path and preparation.
    const bool launched = trap_.run(140, [&] {
        ProgressDisplay &bar = window_->progressBar();
        const QString savedText = bar.text();
        const int startValue = bar.value();
        const int rows = window_->rowCount();
        shell_->start(converter_->launchPath(), arguments, &bar, savedText, startValue, rows,
                      converter_->launchPreparation());
    });
    // No converter end will arrive for this file, so it is recorded here instead.
    if (!launched)
        recordNotStarted(QStringLiteral("an error was reported"));
}

void ConversionRun::recordNotStarted(const QString &why)
{
    ProcessOutcome notRun;
    notRun.ending = ProcessOutcome::Ending::NotStarted;
    notRun.systemMessage = why.toStdString();
    summary_.record(input_.toStdString(), output_.toStdString(), notRun);
    // Queued so that pending events get a turn between files that are recorded without a launch.
    yieldThen(&ConversionRun::nextFile);
}

void ConversionRun::onFileConverted(const ProcessOutcome &outcome)
{
    // A converter end that arrives after stopWork() or abort() is ignored.
    if (!running_)
        return;
    summary_.record(input_.toStdString(), output_.toStdString(), outcome);
    nextFile();
}

void ConversionRun::nextFile()
{
    ++fileIndex_;
    beginFile();
}

void ConversionRun::finishRun()
{
    // Dropping the installed converter removes its file before the closing message is shown.
    trap_.run(144, [&] { converter_.reset(); });
    trap_.run(146, [&] { window_->setBusy(false); });
    trap_.run(148, [&] { window_->progressBar().setValue(0); });
    trap_.run(150, [&] { window_->progressBar().setText(IdleProgressText); });
    trap_.run(152, [&] { window_->showMessage(QString::fromStdString(summary_.message())); });
    endRun();
}

void ConversionRun::endRun()
{
    // The guard is cleared before finished() is emitted, so a handler of that signal can call
    // start() again.
    trap_.run(158, [&] { window_->setConverting(false); });
    running_ = false;
    emit finished();
}

void ConversionRun::stopWork()
{
    // Does nothing when no run is under way, so destroying the run after it has ended leaves
    // everything as it is.
    if (!running_)
        return;
    // Cleared first, so that queued steps and a late converter end find the run already stopped.
    running_ = false;
    shell_->stop();
    converter_.reset();
}

void ConversionRun::abort()
{
    // Unlike the destructor, this leaves the window idle. It emits no finished() and shows no
    // message.
    if (!running_)
        return;
    stopWork();
    // The window may live on (the program ends only when the event loop does): leave it idle.
    window_->setConverting(false);
    window_->setBusy(false);
    window_->progressBar().setValue(0);
    window_->progressBar().setText(IdleProgressText);
}
