// convertAll on Windows: the inputs are shared among threads of this one process (the calling
// thread is one of them, so the batch runs even where no thread can be started). Ctrl+C and
// Ctrl+Break end the process, and with it every conversion; each unfinished output is a file
// marked for deletion, which the system removes with the process.
#include "codec/BatchConversion.h"
#include "codec/CommandLine.h"
#include "codec/ConsoleTextWin32.h"
#include "codec/WindowsPathWin32.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include <windows.h>

namespace {

std::string failureLine(const std::string &input, const std::string &message)
{
    return "pcx2png: " + input + ": " + message + "\n";
}

// The output's path as Windows compares names (absolute, case folded), to find two inputs that
// would write the same file. Empty when it cannot be made; the conversion then reports why.
std::wstring comparableOutput(const std::string &output)
{
    DWORD error = 0;
    std::wstring full = extendedLengthPath(output, error);
    if (!full.empty())
        ::CharUpperBuffW(full.data(), DWORD(full.size()));
    return full;
}

struct Outcome {
    bool done = false;
    int code = 0;
    std::string line;
};

class Batch
{
public:
    Batch(const std::vector<std::string> &inputs, const std::optional<std::string> &output,
          const ConversionOptions &options)
        : inputs_(inputs), output_(output), options_(options), outcomes_(inputs.size()), outputs_(inputs.size())
    {
        // Two inputs that map to the same PNG (photo.pcx and photo.PCX): the later one is refused,
        // whatever the number of jobs, so the result never depends on which finishes first.
        std::set<std::wstring> seen;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            outputs_[i] = output ? *output : defaultOutputPath(inputs[i]);
            const std::wstring key = outputs_[i] == StandardOutputName ? L"" : comparableOutput(outputs_[i]);
            if (!key.empty() && !seen.insert(key).second)
                refused_.insert(i);
        }
    }

    // Takes the next input until none is left.
    void work()
    {
        for (;;) {
            const std::size_t i = next_.fetch_add(1);
            if (i >= inputs_.size())
                return;
            ConversionResult r;
            if (refused_.count(i))
                r = {ExitCode::OutputFailed, "cannot write " + outputs_[i] + ": it is the output of an earlier input"};
            else
                r = convertPcxToPng(inputs_[i], outputs_[i], options_);
            finish(i, r);
        }
    }

    // The worst failure (1 to 5); 6 only when nothing failed but a PNG was written with a warning.
    int exitCode() const
    {
        int worstFailure = 0;
        bool warned = false;
        for (const Outcome &o : outcomes_) {
            if (o.code == toInt(ExitCode::Truncated))
                warned = true;
            else
                worstFailure = std::max(worstFailure, o.code);
        }
        return worstFailure ? worstFailure : warned ? toInt(ExitCode::Truncated) : 0;
    }

private:
    // Failure lines go out in the order of the inputs, as soon as every earlier input is done.
    void finish(std::size_t i, const ConversionResult &r)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        outcomes_[i] = {true, toInt(r.code), r.code == ExitCode::Converted ? "" : failureLine(inputs_[i], r.message)};
        while (reported_ < outcomes_.size() && outcomes_[reported_].done)
            writeConsoleText(STD_ERROR_HANDLE, outcomes_[reported_++].line);
    }

    const std::vector<std::string> &inputs_;
    const std::optional<std::string> &output_;
    const ConversionOptions &options_;
    std::vector<Outcome> outcomes_;
    std::vector<std::string> outputs_;
    std::set<std::size_t> refused_;
    std::atomic<std::size_t> next_{0};
    std::mutex mutex_;
    std::size_t reported_ = 0;
};

} // namespace

int convertAll(const std::vector<std::string> &inputs, const std::optional<std::string> &output,
               const ConversionOptions &options, unsigned jobs)
{
    if (jobs == 0)
        jobs = std::max(1u, std::thread::hardware_concurrency());
    jobs = unsigned(std::min<std::size_t>({jobs, inputs.size(), 256}));
    Batch batch(inputs, output, options);
    std::vector<std::thread> helpers;
    for (unsigned k = 1; k < jobs; ++k) {
        try {
            helpers.emplace_back([&batch] { batch.work(); });
        } catch (const std::exception &) {
            break; // fewer threads: the ones running take every input between them
        }
    }
    batch.work();
    for (std::thread &t : helpers)
        t.join();
    return batch.exitCode();
}
