// convertAll on Windows: the inputs are shared among threads of this one process (the calling
// thread is one of them, so the batch runs even where no thread can be started). Ctrl+C and
// Ctrl+Break end the process, and with it every conversion; each unfinished output is a file
// marked for deletion, which the system removes with the process. The bookkeeping (order of the
// lines, the exit code, inputs with one output) is the ledger's, as on Linux.
#include "codec/BatchConversion.h"
#include "codec/BatchLedger.h"
#include "codec/CommandLine.h"
#include "codec/ConsoleTextWin32.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include <windows.h>

namespace {

class Batch
{
public:
    Batch(BatchLedger &ledger, const std::optional<std::string> &output, const ConversionOptions &options)
        : ledger_(ledger), output_(output), options_(options)
    {}

    // Takes the next input until none is left.
    void work()
    {
        for (;;) {
            std::size_t i = 0;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                const auto next = ledger_.take();
                if (!next)
                    return;
                i = *next;
            }
            const std::string &input = ledger_.input(i);
            const ConversionResult r = convertPcxToPng(input, output_ ? *output_ : defaultOutputPath(input), options_);
            std::lock_guard<std::mutex> lock(mutex_);
            ledger_.record(i, r);
            writeConsoleText(STD_ERROR_HANDLE, ledger_.dueLines());
        }
    }

    void finish()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        writeConsoleText(STD_ERROR_HANDLE, ledger_.dueLines());
    }

private:
    BatchLedger &ledger_;
    const std::optional<std::string> &output_;
    const ConversionOptions &options_;
    std::mutex mutex_;
};

} // namespace

int convertAll(const std::vector<std::string> &inputs, const std::optional<std::string> &output,
               const ConversionOptions &options, unsigned jobs)
{
    BatchLedger ledger = ledgerForInputs(inputs, output);

    if (jobs == 0)
        jobs = std::max(1u, std::thread::hardware_concurrency());
    jobs = unsigned(std::min<std::size_t>({jobs, inputs.size(), 256}));
    Batch batch(ledger, output, options);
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
    batch.finish();
    return ledger.exitCode();
}
