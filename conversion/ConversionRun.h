#pragma once

#include "conversion/TickSource.h"
#include "core/ErrorTrap.h"
#include "core/RunSummary.h"

#include <QObject>
#include <QString>

#include <memory>

class PrivateExecutable;

class ConversionWindow;
class ShellAndWait;

// "Start Converting": converts every row of the file list to PNG, one file after the other, by
// running the embedded converter once per file.
//
// The run is driven by the event loop: start() validates and returns; the files follow as each
// converter ends, and finished() is emitted after the closing message. Meanwhile the window stays
// responsive and its other handlers run; a second start() during a run does nothing.
//
// Each step runs under the failure trap of the "Start Converting" handler with its line label;
// a failing step goes to reportFailure and the run goes on with the next one.
class ConversionRun : public QObject
{
    Q_OBJECT
public:
    static constexpr auto ProcedureTag = "Ostrivo2021/08/31.Form1.PushButton2_Click";

    // ticks: the beat of the progress animation; nullptr means the real 100 ms timer.
    ConversionRun(std::unique_ptr<ConversionWindow> window, FailureReporter reportFailure,
                  std::unique_ptr<TickSource> ticks = nullptr, QObject *parent = nullptr);
    // Ends a run still under way at once: the converter is stopped (it removes its unfinished
    // output) and this run's converter file is deleted. Never touches the window.
    ~ConversionRun() override;

    void start();
    bool isRunning() const { return running_; }

    // The outcome of the last run that converted files.
    const RunSummary &summary() const { return summary_; }

    // Stops a run under way as the program ends; nothing more is shown.
    void abort();

signals:
    void finished();

private:
    void prepare();    // 108 to 118
    void beginFile();  // 120 to 126
    void launchFile(); // 128 to 140
    void nextFile();   // 142
    void finishRun();  // 144 to 152
    void endRun();     // 158
    void onFileConverted(const ProcessOutcome &outcome);
    void recordNotStarted(const QString &why);
    void stopWork();
    void yieldThen(void (ConversionRun::*step)());

    ErrorTrap trap_;
    std::unique_ptr<ConversionWindow> window_;
    ShellAndWait *shell_ = nullptr;
    bool running_ = false;

    QByteArray payload_;
    // The converter this run installed and checked; the only program it ever launches. Without
    // one (the resource is missing, or the private folder or the file was refused) no file is
    // launched, and each is named with why.
    std::unique_ptr<PrivateExecutable> converter_;
    QString converterRefusal_;
    int fileTotal_ = 0; // n, fixed when the files begin
    int fileIndex_ = 0; // i, from 1
    QString input_;     // kept from file to file: a row that cannot be read reuses the previous one
    QString output_;    // likewise, when neither output option is selected
    RunSummary summary_;
};
