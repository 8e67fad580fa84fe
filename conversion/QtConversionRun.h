#pragma once

#include "conversion/QtRunEventLoop.h"
#include "conversion/ShellAndWait.h"
#include "conversion/TickSource.h"
#include "core/ConversionRun.h"
#include "core/ConversionWindow.h"

#include <QObject>

#include <memory>

// "Start Converting" in the Qt window: the core's ConversionRun over Qt's event loop, QProcess
// (ShellAndWait) and the converter carried as a Qt resource, installed in the private folder.
// finished() is emitted each time a run has ended.
class QtConversionRun : public QObject
{
    Q_OBJECT
public:
    // ticks: the beat of the progress animation; nullptr means the real 100 ms timer.
    QtConversionRun(std::unique_ptr<ConversionWindow> window, FailureReporter reportFailure,
                    std::unique_ptr<TickSource> ticks = nullptr, QObject *parent = nullptr);
    // Ends a run still under way at once (see ConversionRun); never touches the window.
    ~QtConversionRun() override;

    void start() { run_.start(); }
    void stop() { run_.stop(); }
    bool isRunning() const { return run_.isRunning(); }
    const RunSummary &summary() const { return run_.summary(); }

    // Stops a run under way as the program ends; nothing more is shown.
    void abort() { run_.abort(); }

signals:
    void finished();

private:
    // Declared before the run, which uses them until it is gone.
    std::unique_ptr<ConversionWindow> window_;
    QtRunEventLoop loop_;
    ShellAndWait process_;
    ConversionRun run_;
};
