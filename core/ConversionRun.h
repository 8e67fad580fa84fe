#pragma once

#include "core/ConversionWindow.h"
#include "core/ConverterProcess.h"
#include "core/ErrorTrap.h"
#include "core/InstalledConverter.h"
#include "core/RunEventLoop.h"
#include "core/RunSummary.h"

#include <functional>
#include <memory>
#include <string>

// Where a run gets its converter: the bytes the program carries, and their private install.
struct ConverterSource {
    // The converter's bytes; throws Failure when the program carries none.
    std::function<std::string()> readPayload;
    // Writes and checks them (InstallConverter on the real systems); throws Failure when refused.
    std::function<std::unique_ptr<InstalledConverter>(const std::string &payload)> install;
};

// "Start Converting": converts every row of the file list to PNG, one file after the other, by
// running the program's own converter once per file.
//
// The run is driven by the window's event loop: start() validates and returns; the files follow
// as each converter ends, and the finished callback runs after the closing message. Meanwhile the
// window stays responsive and its other handlers run; a second start() during a run does nothing,
// and stop() ends the run after ending the current file's converter.
//
// Each step runs under the failure trap of the "Start Converting" handler with its line label;
// a failing step goes to the reporter and the run goes on with the next one.
class ConversionRun
{
public:
    static constexpr const char *ProcedureTag = "Ostrivo2021/08/31.Form1.PushButton2_Click";

    // The window, the loop and the process must outlive the run.
    ConversionRun(ConversionWindow &window, FailureReporter reportFailure, RunEventLoop &loop,
                  ConverterProcess &process, ConverterSource source);
    // Ends a run still under way at once: the converter is stopped (it removes its unfinished
    // output) and this run's converter file is deleted. Never touches the window.
    ~ConversionRun();
    ConversionRun(const ConversionRun &) = delete;
    ConversionRun &operator=(const ConversionRun &) = delete;

    // Runs once each time a run has ended (after its closing message, or after a refusal).
    void onFinished(std::function<void()> finished) { finished_ = std::move(finished); }

    void start();
    bool isRunning() const { return running_; }

    // The user's stop: the current file's converter is ended (its unfinished PNG goes with it), the
    // files not converted are named in the closing message, and the run ends as usual.
    void stop();

    // Stops a run under way as the program ends and leaves the window idle; no message is shown.
    void abort();

    // The outcome of the last run that converted files.
    const RunSummary &summary() const { return summary_; }

private:
    void prepare();    // 108 to 118
    void beginFile();  // 120 to 126
    void launchFile(); // 128 to 140
    void nextFile();   // 142
    void finishRun();  // 144 to 152
    void endRun();     // 158
    void onFileConverted(const ProcessOutcome &outcome);
    void onTick();
    void recordNotStarted(const std::string &why);
    void recordStoppedFiles();
    void stopWork();
    void yieldThen(void (ConversionRun::*step)());

    ErrorTrap trap_;
    ConversionWindow &window_;
    RunEventLoop &loop_;
    ConverterProcess &process_;
    ConverterSource source_;
    std::function<void()> finished_;
    // Steps waiting in the event loop check it, so none runs after the run is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    bool running_ = false;
    bool stopRequested_ = false;
    bool converterRunning_ = false;

    std::string payload_;
    // The converter this run installed and checked; the only program it ever launches. Without
    // one (the resource is missing, or the private place or the file was refused) no file is
    // launched, and each is named with why.
    std::unique_ptr<InstalledConverter> converter_;
    std::string converterRefusal_;
    int fileTotal_ = 0;  // n, fixed when the files begin
    int fileIndex_ = 0;  // i, from 1
    std::string input_;  // kept from file to file: a row that cannot be read reuses the previous one
    std::string output_; // likewise, when neither output option is selected
    RunSummary summary_;

    // The progress animation of the file whose converter runs.
    int ticks_ = 0;
    std::string savedText_;
    int startValue_ = 0;
    int animatedRows_ = 0;
};
