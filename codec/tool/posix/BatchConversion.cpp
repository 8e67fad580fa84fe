#include "codec/BatchConversion.h"

#include "codec/AtomicOutputFile.h"
#include "codec/CommandLine.h"
#include "codec/PcxToPng.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const int forwardedSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The running children, readable from the signal handler.
constexpr unsigned MaxJobs = 256;
volatile pid_t runningChildren[MaxJobs];

void forwardAndDie(int sig)
{
    for (unsigned i = 0; i < MaxJobs; ++i)
        if (runningChildren[i] > 0)
            ::kill(runningChildren[i], sig);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void installForwarding()
{
    struct sigaction sa {};
    sa.sa_handler = forwardAndDie;
    sigemptyset(&sa.sa_mask);
    for (int s : forwardedSignals) {
        struct sigaction old {};
        if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue; // a signal the parent chose to ignore stays ignored
        sigaction(s, &sa, nullptr);
    }
}

sigset_t blockForwardedSignals()
{
    sigset_t set, old;
    sigemptyset(&set);
    for (int s : forwardedSignals)
        sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, &old);
    return old;
}

std::string failureLine(const std::string &input, const std::string &message)
{
    return "pcx2png: " + input + ": " + message + "\n";
}

void writeAll(int fd, const std::string &text)
{
    const char *p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        left -= std::size_t(n);
    }
}

// The options of the whole batch, the same for every input.
const ConversionOptions *batchOptions = nullptr;

ConversionResult convertOne(const std::string &input, const std::optional<std::string> &output)
{
    return convertPcxToPng(input, output ? *output : defaultOutputPath(input), *batchOptions);
}

int convertInTurn(const std::vector<std::string> &inputs, const std::optional<std::string> &output)
{
    int worst = 0;
    for (const std::string &input : inputs) {
        const ConversionResult r = convertOne(input, output);
        if (r.code != ExitCode::Converted)
            writeAll(STDERR_FILENO, failureLine(input, r.message));
        worst = std::max(worst, toInt(r.code));
    }
    return worst;
}

// What a worker tells the parent about one input: it started it (code -1), or its exit code and
// failure line.
struct Record {
    uint32_t index;
    int32_t code;
    uint32_t lineSize;
};

struct Result {
    bool started = false, done = false;
    int code = 0;
    std::string line;
};

// In a worker process: takes the next input from the shared counter until none is left, and
// reports each through the pipe.
[[noreturn]] void runWorker(const std::vector<std::string> &inputs, const std::optional<std::string> &output,
                            std::atomic<uint32_t> &next, int reports, const sigset_t &mask)
{
    // The parent's forwarding is not ours: a signal here removes our own temporary file instead.
    for (int s : forwardedSignals) {
        struct sigaction current {};
        if (sigaction(s, nullptr, &current) == 0 && current.sa_handler == forwardAndDie)
            ::signal(s, SIG_DFL);
    }
    for (unsigned i = 0; i < MaxJobs; ++i)
        runningChildren[i] = 0;
    AtomicOutputFile::installSignalCleanup();
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    for (;;) {
        const uint32_t i = next.fetch_add(1);
        if (i >= inputs.size())
            break;
        Record started{i, -1, 0};
        writeAll(reports, std::string(reinterpret_cast<const char *>(&started), sizeof started));
        const ConversionResult r = convertOne(inputs[i], output);
        const std::string line = r.code == ExitCode::Converted ? "" : failureLine(inputs[i], r.message);
        Record done{i, toInt(r.code), uint32_t(line.size())};
        writeAll(reports, std::string(reinterpret_cast<const char *>(&done), sizeof done) + line);
    }
    ::_exit(0);
}

struct Worker {
    pid_t pid = -1;
    int reports = -1;     // read end of its pipe
    std::string received; // bytes not yet parsed into records
    long current = -1;    // the input it works on
};

class WorkerPool
{
public:
    WorkerPool(const std::vector<std::string> &inputs, const std::optional<std::string> &output, unsigned workers)
        : inputs_(inputs), output_(output), results_(inputs.size())
    {
        void *shared =
            ::mmap(nullptr, sizeof(std::atomic<uint32_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared != MAP_FAILED)
            next_ = new (shared) std::atomic<uint32_t>(0);
        for (unsigned i = 0; i < workers && next_; ++i)
            start();
    }

    ~WorkerPool()
    {
        if (next_)
            ::munmap(next_, sizeof *next_);
    }

    // Waits for every input, printing the failure lines in the order of the inputs.
    int run()
    {
        int worst = 0;
        std::size_t reported = 0;
        while (reported < results_.size()) {
            if (workers_.empty()) {
                // No worker could be started: whatever is left is converted here, one at a time.
                AtomicOutputFile::installSignalCleanup();
                const uint32_t i = next_ ? next_->fetch_add(1) : uint32_t(reported);
                if (i >= inputs_.size())
                    break;
                const ConversionResult r = convertOne(inputs_[i], output_);
                results_[i] = {true, true, toInt(r.code),
                               r.code == ExitCode::Converted ? "" : failureLine(inputs_[i], r.message)};
            } else {
                waitForReports();
            }
            while (reported < results_.size() && results_[reported].done) {
                writeAll(STDERR_FILENO, results_[reported].line);
                worst = std::max(worst, results_[reported].code);
                ++reported;
            }
        }
        return worst;
    }

private:
    void start()
    {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0)
            return;
        const sigset_t mask = blockForwardedSignals();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeFds[0]);
            runWorker(inputs_, output_, *next_, pipeFds[1], mask);
        }
        ::close(pipeFds[1]);
        if (pid < 0) {
            ::close(pipeFds[0]);
        } else {
            workers_.push_back({pid, pipeFds[0], {}, -1});
            for (unsigned i = 0; i < MaxJobs; ++i)
                if (runningChildren[i] <= 0) {
                    runningChildren[i] = pid;
                    break;
                }
        }
        sigprocmask(SIG_SETMASK, &mask, nullptr);
    }

    void waitForReports()
    {
        std::vector<pollfd> fds;
        for (const Worker &w : workers_)
            fds.push_back({w.reports, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0)
            return; // interrupted: try again
        for (std::size_t k = fds.size(); k-- > 0;) {
            if (!fds[k].revents)
                continue;
            Worker &w = workers_[k];
            char buffer[4096];
            const ssize_t n = ::read(w.reports, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n > 0) {
                w.received.append(buffer, std::size_t(n));
                parse(w);
            } else {
                end(k);
            }
        }
    }

    void parse(Worker &w)
    {
        while (w.received.size() >= sizeof(Record)) {
            Record r;
            std::memcpy(&r, w.received.data(), sizeof r);
            if (w.received.size() < sizeof r + r.lineSize)
                return;
            if (r.index >= results_.size()) {
                w.received.clear();
                return;
            }
            Result &result = results_[r.index];
            if (r.code < 0) {
                result.started = true;
                w.current = long(r.index);
            } else {
                result = {true, true, r.code, w.received.substr(sizeof r, r.lineSize)};
                w.current = -1;
            }
            w.received.erase(0, sizeof r + r.lineSize);
        }
    }

    // The worker's pipe closed: it has ended. An input it was working on failed with it; inputs
    // nobody has taken yet go to a new worker.
    void end(std::size_t k)
    {
        Worker w = workers_[k];
        workers_.erase(workers_.begin() + std::ptrdiff_t(k));
        ::close(w.reports);
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {}
        const sigset_t mask = blockForwardedSignals();
        for (unsigned i = 0; i < MaxJobs; ++i)
            if (runningChildren[i] == w.pid)
                runningChildren[i] = 0;
        sigprocmask(SIG_SETMASK, &mask, nullptr);
        if (w.current >= 0) {
            const std::string how = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                        : "exit code " + std::to_string(WEXITSTATUS(status));
            results_[std::size_t(w.current)] = {
                true, true, toInt(ExitCode::OutputFailed),
                failureLine(inputs_[std::size_t(w.current)], "conversion ended by " + how)};
        }
        if (next_->load() < inputs_.size())
            start();
    }

    const std::vector<std::string> &inputs_;
    const std::optional<std::string> &output_;
    std::vector<Result> results_;
    std::atomic<uint32_t> *next_ = nullptr;
    std::vector<Worker> workers_;
};

int convertInParallel(const std::vector<std::string> &inputs, const std::optional<std::string> &output,
                      unsigned workers)
{
    installForwarding();
    return WorkerPool(inputs, output, workers).run();
}

} // namespace

int convertAll(const std::vector<std::string> &inputs, const std::optional<std::string> &output,
               const ConversionOptions &options, unsigned jobs)
{
    batchOptions = &options;
    if (jobs == 0)
        jobs = unsigned(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
    jobs = std::min<std::size_t>({jobs, inputs.size(), MaxJobs});
    if (inputs.size() > 1) {
        // Keep freed buffers for the next input instead of returning them to the system, which
        // would make every input fault its pages in afresh (measured: 86 page faults per small file).
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
    }
    if (jobs <= 1)
        return convertInTurn(inputs, output);
    return convertInParallel(inputs, output, jobs);
}
