#pragma once

#include "core/ConverterProcess.h"
#include "core/RunEventLoop.h"

#include <memory>
#include <thread>

// The Windows converter process service: CreateProcessW with exactly the installed file (no
// search) and the quoted command line, no console window, standard input none, output and error
// output into one pipe, the process inside a job that ends it with this program. A waiting thread
// reads the pipe until the process has ended and hands the outcome to the event loop (post() is
// safe from another thread), so the window stays responsive.
class Win32ConverterProcess final : public ConverterProcess
{
public:
    explicit Win32ConverterProcess(RunEventLoop &loop);
    ~Win32ConverterProcess() override;
    Win32ConverterProcess(const Win32ConverterProcess &) = delete;
    Win32ConverterProcess &operator=(const Win32ConverterProcess &) = delete;

    void start(const InstalledConverter &converter, const std::vector<std::string> &arguments, Ended ended) override;
    // Windows has no polite request a console program without a console can receive: the process
    // is ended at once. The converter's unfinished output is a temporary file the system deletes
    // when its handle closes, so nothing partial is left.
    void stop() override;

    struct Running;

private:
    RunEventLoop &loop_;
    std::shared_ptr<Running> running_;
    std::thread waiter_;
};
