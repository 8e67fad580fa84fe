#include "core/ConversionRun.h"

#include "core/ConverterCommand.h"
#include "core/Failure.h"
#include "core/FileProbes.h"
#include "core/PathHelpers.h"
#include "core/WaitAnimation.h"

#include <cmath>

ConversionRun::ConversionRun(ConversionWindow &window, FailureReporter reportFailure, RunEventLoop &loop,
                             ConverterProcess &process, ConverterSource source)
    : trap_(ProcedureTag, std::move(reportFailure)), window_(window), loop_(loop), process_(process),
      source_(std::move(source))
{}

ConversionRun::~ConversionRun()
{
    *alive_ = false;
    stopWork();
}

void ConversionRun::yieldThen(void (ConversionRun::*step)())
{
    // Back to the event loop first: pending events and other handlers run before the next step.
    loop_.post([this, step, alive = std::weak_ptr<bool>(alive_)] {
        const auto stillAlive = alive.lock();
        if (stillAlive && *stillAlive && running_)
            (this->*step)();
    });
}

void ConversionRun::start()
{
    if (trap_.test(100, [&] { return window_.isConverting(); }))
        return;
    trap_.run(102, [&] { window_.setConverting(true); });
    running_ = true;
    stopRequested_ = false;
    if (trap_.test(104, [&] { return window_.rowCount() == 0; })) {
        trap_.run(156, [&] { window_.showMessage("No files added."); });
        endRun();
        return;
    }
    // The folder is tested whichever option is selected; beside the inputs its outcome does not matter.
    const bool usable = trap_.test(106, [&] {
        const bool folderExists = IsFolder(window_.outputFolder());
        return folderExists || window_.outputPlace() == ConversionWindow::OutputPlace::BesideInput;
    });
    if (!usable) {
        trap_.run(154, [&] { window_.showMessage("Folder does not exist. Please select another folder."); });
        endRun();
        return;
    }
    window_.setRunUnderWay(true);
    yieldThen(&ConversionRun::prepare); // 108
}

void ConversionRun::prepare()
{
    trap_.run(110, [&] { window_.setBusy(true); });
    summary_ = RunSummary();
    payload_.clear();
    input_.clear();
    output_.clear();
    converter_.reset();
    converterRefusal_ = "an error was reported";
    const auto noteRefusal = [&](const std::function<void()> &step) {
        try {
            step();
        } catch (const Failure &failure) {
            converterRefusal_ = failure.description();
            throw;
        }
    };
    trap_.run(112, [&] { noteRefusal([&] { payload_ = source_.readPayload(); }); });
    // Without the block (already reported) nothing is written. Without an installed and checked
    // converter nothing is launched at all: whatever lies in a refused place never runs.
    trap_.run(114, [&] {
        if (!payload_.empty())
            noteRefusal([&] { converter_ = source_.install(payload_); });
    });
    fileTotal_ = 0;
    trap_.run(118, [&] { fileTotal_ = window_.rowCount(); });
    fileIndex_ = 1;
    beginFile();
}

void ConversionRun::beginFile()
{
    if (stopRequested_) {
        recordStoppedFiles();
        finishRun();
        return;
    }
    if (fileIndex_ > fileTotal_) {
        finishRun();
        return;
    }
    trap_.run(120, [&] { input_ = window_.rowText(fileIndex_); });
    trap_.run(122, [&] {
        // The share of files begun, against the row count of this moment.
        const int rows = window_.rowCount();
        if (rows == 0)
            throw Failure("Division by zero", ErrorNumber::DivisionByZero);
        window_.progressBar().setValue(int(std::nearbyint(double(fileIndex_) / rows * 100.0)));
    });
    trap_.run(124, [&] { window_.progressBar().setText("Processing: " + GetFileName(input_)); });
    yieldThen(&ConversionRun::launchFile); // 126
}

void ConversionRun::launchFile()
{
    if (stopRequested_) {
        beginFile();
        return;
    }
    trap_.run(128, [&] { window_.setBusy(true); });
    // The place and the folder are read anew for every file; with no place chosen the previous
    // file's output path stays.
    using Place = ConversionWindow::OutputPlace;
    if (trap_.test(130, [&] { return window_.outputPlace() == Place::IntoFolder; }))
        trap_.run(132, [&] { output_ = OutputPathInFolder(input_, window_.outputFolder()); });
    else if (trap_.test(134, [&] { return window_.outputPlace() == Place::BesideInput; }))
        trap_.run(136, [&] { output_ = OutputPathBesideInput(input_); });
    std::vector<std::string> arguments;
    trap_.run(138, [&] { arguments = ConverterArguments(output_, input_); });
    if (!converter_) {
        recordNotStarted(converterRefusal_);
        return;
    }
    const bool launched = trap_.run(140, [&] {
        ProgressDisplay &bar = window_.progressBar();
        savedText_ = bar.text();
        startValue_ = bar.value();
        animatedRows_ = window_.rowCount();
        ticks_ = 0;
        converterRunning_ = true;
        loop_.startTicks([this] { onTick(); });
        process_.start(*converter_, arguments, [this, alive = std::weak_ptr<bool>(alive_)](const ProcessOutcome &o) {
            const auto stillAlive = alive.lock();
            if (stillAlive && *stillAlive)
                onFileConverted(o);
        });
    });
    if (!launched) {
        converterRunning_ = false;
        loop_.stopTicks();
        recordNotStarted("an error was reported");
    }
}

void ConversionRun::onTick()
{
    if (!converterRunning_)
        return;
    ++ticks_;
    ProgressDisplay &bar = window_.progressBar();
    if (const auto text = WaitAnimation::textAt(ticks_, savedText_))
        bar.setText(*text);
    if (const auto value = WaitAnimation::valueAt(ticks_, startValue_, animatedRows_))
        bar.setValue(*value);
}

void ConversionRun::recordNotStarted(const std::string &why)
{
    ProcessOutcome notRun;
    notRun.ending = ProcessOutcome::Ending::NotStarted;
    notRun.systemMessage = why;
    summary_.record(input_, output_, notRun);
    yieldThen(&ConversionRun::nextFile);
}

void ConversionRun::onFileConverted(const ProcessOutcome &outcome)
{
    if (!running_ || !converterRunning_)
        return;
    converterRunning_ = false;
    loop_.stopTicks();
    // A converter that ran gives the bar back its text; one that never started leaves it as it was.
    if (outcome.ending != ProcessOutcome::Ending::NotStarted)
        window_.progressBar().setText(savedText_.empty() ? IdleProgressText : savedText_);
    summary_.record(input_, output_, outcome);
    nextFile();
}

void ConversionRun::nextFile()
{
    ++fileIndex_;
    beginFile();
}

void ConversionRun::recordStoppedFiles()
{
    for (int row = fileIndex_; row <= fileTotal_; ++row) {
        // The file at hand is named as it was read; the rest as the list holds them now.
        std::string input = input_;
        if (row != fileIndex_ || input.empty()) {
            try {
                input = window_.rowText(row);
            } catch (...) {
                continue; // the row has gone from the list
            }
        }
        summary_.recordStopped(input);
    }
}

void ConversionRun::stop()
{
    if (!running_ || stopRequested_)
        return;
    stopRequested_ = true;
    if (converterRunning_) {
        // The current file's converter is ended now; it removes its unfinished output.
        converterRunning_ = false;
        loop_.stopTicks();
        process_.stop();
        window_.progressBar().setText(savedText_.empty() ? IdleProgressText : savedText_);
        yieldThen(&ConversionRun::beginFile);
    }
    // Otherwise the step waiting in the event loop sees the stop before the next file begins.
}

void ConversionRun::finishRun()
{
    trap_.run(144, [&] { converter_.reset(); });
    trap_.run(146, [&] { window_.setBusy(false); });
    trap_.run(148, [&] { window_.progressBar().setValue(0); });
    trap_.run(150, [&] { window_.progressBar().setText(IdleProgressText); });
    window_.setRunUnderWay(false);
    trap_.run(152, [&] { window_.showClosingMessage(summary_.message(), summary_.details()); });
    endRun();
}

void ConversionRun::endRun()
{
    trap_.run(158, [&] { window_.setConverting(false); });
    running_ = false;
    stopRequested_ = false;
    if (finished_)
        finished_();
}

void ConversionRun::stopWork()
{
    if (!running_)
        return;
    running_ = false;
    stopRequested_ = false;
    if (converterRunning_) {
        converterRunning_ = false;
        loop_.stopTicks();
        process_.stop();
    }
    converter_.reset();
}

void ConversionRun::abort()
{
    if (!running_)
        return;
    stopWork();
    // The window may live on (the program ends only when the event loop does): leave it idle.
    window_.setConverting(false);
    window_.setBusy(false);
    window_.setRunUnderWay(false);
    window_.progressBar().setValue(0);
    window_.progressBar().setText(IdleProgressText);
}
