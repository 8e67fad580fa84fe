#include "codec/BatchConversion.h"

#include "codec/AtomicOutputFile.h"
#include "codec/BatchLedger.h"
#include "codec/CommandLine.h"
#include "codec/PcxToPng.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <malloc.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The signals from outside that end the process. With workers running, the parent passes them on
// and waits (a while) for the workers to end, so that each removes its own temporary file first.
// Whatever ends the parent otherwise, SIGKILL included, ends the workers too (PR_SET_PDEATHSIG).
const int forwardedSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2, SIGPIPE,  SIGALRM,
                                SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};

// The running workers, readable from the signal handler.
constexpr unsigned MaxJobs = 256;
volatile pid_t runningChildren[MaxJobs];
struct sigaction previousActions[_NSIG];

template <typename F> void forEachForwarded(F f)
{
    for (int s : forwardedSignals)
        f(s);
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
        f(s);
}

void forwardAndDie(int sig)
{
    for (unsigned i = 0; i < MaxJobs; ++i)
        if (runningChildren[i] > 0)
            ::kill(runningChildren[i], sig);
    // Up to five seconds for the workers to clean up; a worker stuck longer is ended when we are.
    for (int wait = 0; wait < 500; ++wait) {
        bool anyLeft = false;
        for (unsigned i = 0; i < MaxJobs; ++i) {
            const pid_t pid = runningChildren[i];
            if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0)
                anyLeft = true;
            else
                runningChildren[i] = 0;
        }
        if (!anyLeft)
            break;
        const timespec tick{0, 10'000'000};
        ::nanosleep(&tick, nullptr);
    }
    // On to what this signal did before: remove our own temporary file, if any, and end.
    const struct sigaction &previous = previousActions[sig];
    if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(sig);
        return;
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void installForwarding()
{
    struct sigaction sa {};
    sa.sa_handler = forwardAndDie;
    sigfillset(&sa.sa_mask);
    forEachForwarded([&](int s) {
        struct sigaction old {};
        if (sigaction(s, nullptr, &old) != 0 || old.sa_handler == SIG_IGN || (old.sa_flags & SA_SIGINFO))
            return; // a signal the parent chose to ignore stays ignored; a sanitizer's handler stays
        previousActions[s] = old;
        sigaction(s, &sa, nullptr);
    });
}

// In a worker: the signals become what they are in a single conversion.
void dropForwarding()
{
    forEachForwarded([](int s) {
        struct sigaction current {};
        if (sigaction(s, nullptr, &current) == 0 && current.sa_handler == forwardAndDie)
            sigaction(s, &previousActions[s], nullptr);
    });
    for (unsigned i = 0; i < MaxJobs; ++i)
        runningChildren[i] = 0;
}

sigset_t blockForwardedSignals()
{
    sigset_t set, old;
    sigemptyset(&set);
    forEachForwarded([&](int s) { sigaddset(&set, s); });
    sigprocmask(SIG_BLOCK, &set, &old);
    return old;
}

void rememberChild(pid_t pid)
{
    const sigset_t mask = blockForwardedSignals();
    for (unsigned i = 0; i < MaxJobs; ++i)
        if (runningChildren[i] <= 0) {
            runningChildren[i] = pid;
            break;
        }
    sigprocmask(SIG_SETMASK, &mask, nullptr);
}

void forgetChild(pid_t pid)
{
    const sigset_t mask = blockForwardedSignals();
    for (unsigned i = 0; i < MaxJobs; ++i)
        if (runningChildren[i] == pid)
            runningChildren[i] = 0;
    sigprocmask(SIG_SETMASK, &mask, nullptr);
}

// Writes all of `text`; false when the other end is gone. MSG_NOSIGNAL: a worker that ended is
// no reason for SIGPIPE, nor is a parent that ended for its workers.
bool sendAll(int socket, const std::string &text)
{
    const char *p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::send(socket, p, left, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= std::size_t(n);
    }
    return true;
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

void convertInTurn(BatchLedger &ledger, const std::optional<std::string> &output)
{
    while (const auto i = ledger.take()) {
        ledger.record(*i, convertOne(ledger.input(*i), output));
        writeAll(STDERR_FILENO, ledger.dueLines());
    }
    writeAll(STDERR_FILENO, ledger.dueLines());
}

// The parent hands a worker one input at a time (its index) and the worker answers with a Report
// and the failure message; the parent so always knows which input each worker holds.
struct Report {
    uint32_t index;
    int32_t code;
    uint32_t messageSize;
};

// In a worker process: converts the inputs the parent hands over, until it hands over no more.
[[noreturn]] void runWorker(const std::vector<std::string> &inputs, const std::optional<std::string> &output,
                            int parent, const sigset_t &mask)
{
    dropForwarding();
    AtomicOutputFile::installSignalCleanup();
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    for (;;) {
        uint32_t index = 0;
        std::size_t got = 0;
        while (got < sizeof index) {
            const ssize_t n = ::recv(parent, reinterpret_cast<char *>(&index) + got, sizeof index - got, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                ::_exit(0); // no more inputs, or the parent is gone
            got += std::size_t(n);
        }
        if (index >= inputs.size())
            ::_exit(0);
        const ConversionResult r = convertOne(inputs[index], output);
        const Report report{index, toInt(r.code), uint32_t(r.message.size())};
        if (!sendAll(parent, std::string(reinterpret_cast<const char *>(&report), sizeof report) + r.message))
            ::_exit(0);
    }
}

struct Worker {
    pid_t pid = -1;
    int socket = -1;                  // the parent's end
    std::string received;             // bytes not yet read as a report
    std::optional<std::size_t> holds; // the input it was handed and has not reported
};

class WorkerPool
{
public:
    WorkerPool(BatchLedger &ledger, const std::vector<std::string> &inputs, const std::optional<std::string> &output)
        : ledger_(ledger), inputs_(inputs), output_(output)
    {}

    ~WorkerPool()
    {
        // Normally every worker is gone by now; any left sees its socket close and ends.
        for (Worker &w : workers_)
            ::close(w.socket);
        const sigset_t mask = blockForwardedSignals();
        for (Worker &w : workers_) {
            while (::waitpid(w.pid, nullptr, 0) < 0 && errno == EINTR) {}
            forgetChild(w.pid);
        }
        sigprocmask(SIG_SETMASK, &mask, nullptr);
    }

    // Converts every input, printing the failure lines in the order of the inputs.
    void run(unsigned workers)
    {
        for (unsigned i = 0; i < workers && !ledger_.allTaken(); ++i)
            start();
        while (!ledger_.finished()) {
            if (workers_.empty() && !ledger_.allTaken() && !start()) {
                // No worker can be started: the next input is converted here.
                AtomicOutputFile::installSignalCleanup();
                if (const auto i = ledger_.take())
                    ledger_.record(*i, convertOne(ledger_.input(*i), output_));
            } else if (workers_.empty()) {
                ledger_.loseUnreported(); // cannot happen: every handed out input has a holder
            } else {
                waitForReports();
            }
            writeAll(STDERR_FILENO, ledger_.dueLines());
        }
    }

private:
    // Starts a worker and hands it an input; false when no process can be started.
    bool start()
    {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            return false;
        const pid_t parent = ::getpid();
        const sigset_t mask = blockForwardedSignals();
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Ends with us, whatever ends us; the check closes the race with our end before prctl.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(0);
            // Only its own end: a sibling holding ours would keep it from seeing our end.
            for (const Worker &other : workers_)
                ::close(other.socket);
            ::close(fds[0]);
            runWorker(inputs_, output_, fds[1], mask);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            sigprocmask(SIG_SETMASK, &mask, nullptr);
            return false;
        }
        workers_.push_back({pid, fds[0], {}, {}});
        rememberChild(pid);
        sigprocmask(SIG_SETMASK, &mask, nullptr);
        handOut(workers_.back());
        return true;
    }

    // Hands the worker the next input, or tells it there are none left.
    void handOut(Worker &w)
    {
        w.holds = ledger_.take();
        if (!w.holds) {
            ::shutdown(w.socket, SHUT_WR);
            return;
        }
        const uint32_t index = uint32_t(*w.holds);
        // A worker that ended before it got the input is seen when its socket closes.
        sendAll(w.socket, std::string(reinterpret_cast<const char *>(&index), sizeof index));
    }

    void waitForReports()
    {
        std::vector<pollfd> fds;
        for (const Worker &w : workers_)
            fds.push_back({w.socket, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0)
            return; // interrupted: try again
        for (std::size_t k = fds.size(); k-- > 0;) {
            if (!fds[k].revents)
                continue;
            Worker &w = workers_[k];
            char buffer[4096];
            const ssize_t n = ::recv(w.socket, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n > 0) {
                w.received.append(buffer, std::size_t(n));
                if (readReports(w))
                    continue;
            }
            end(k);
        }
    }

    // Takes the complete reports out of what the worker sent; false when it sent something that
    // is no report on the input it holds.
    bool readReports(Worker &w)
    {
        while (w.received.size() >= sizeof(Report)) {
            Report r;
            std::memcpy(&r, w.received.data(), sizeof r);
            if (!w.holds || r.index != *w.holds || r.code < 0 || r.code > toInt(ExitCode::Truncated))
                return false;
            if (w.received.size() - sizeof r < r.messageSize)
                return true;
            ledger_.record(r.index, {ExitCode(r.code), w.received.substr(sizeof r, r.messageSize)});
            w.received.erase(0, sizeof r + r.messageSize);
            handOut(w);
        }
        return true;
    }

    // The worker has ended (or broke the protocol and is ended). An input it held failed with it;
    // inputs not handed out yet go to a new worker.
    void end(std::size_t k)
    {
        Worker w = workers_[k];
        workers_.erase(workers_.begin() + std::ptrdiff_t(k));
        ::close(w.socket);
        ::kill(w.pid, SIGKILL); // normally gone already; one that broke the protocol is not
        // Reaped and forgotten at once: the signal handler must never pass a signal on to a
        // process id that is no longer our worker's.
        const sigset_t mask = blockForwardedSignals();
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {}
        forgetChild(w.pid);
        sigprocmask(SIG_SETMASK, &mask, nullptr);
        if (w.holds) {
            ledger_.lost(*w.holds,
                         WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                             : "exit code " + std::to_string(WEXITSTATUS(status)));
        }
        if (!ledger_.allTaken())
            start();
    }

    BatchLedger &ledger_;
    const std::vector<std::string> &inputs_;
    const std::optional<std::string> &output_;
    std::vector<Worker> workers_;
};

} // namespace

int convertAll(const std::vector<std::string> &inputs, const std::optional<std::string> &output,
               const ConversionOptions &options, unsigned jobs)
{
    batchOptions = &options;
    BatchLedger ledger = ledgerForInputs(inputs, output);

    if (jobs == 0)
        jobs = unsigned(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
    jobs = unsigned(std::min<std::size_t>({jobs, inputs.size(), MaxJobs}));
    if (inputs.size() > 1) {
        // Keep freed buffers for the next input instead of returning them to the system, which
        // would make every input fault its pages in afresh (measured: 86 page faults per small file).
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
    }
    if (jobs <= 1) {
        convertInTurn(ledger, output);
    } else {
        installForwarding();
        WorkerPool(ledger, inputs, output).run(jobs);
    }
    return ledger.exitCode();
}
