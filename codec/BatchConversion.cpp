/*
 * Converts a list of PCX inputs to PNG, and returns the worst exit code. It either converts them
 * one after another in this process, or forks up to MaxJobs children at once. In the parallel path
 * each child converts one input and writes its failure line into a pipe. The parent reaps children
 * with waitpid, collects each line and prints the lines in input order. runningChildren is shared
 * with the handler from installForwarding, so a termination signal to the parent is passed on to
 * every live child before the parent dies. start and finish change it only while those signals are
 * blocked.
 */
#include "codec/BatchConversion.h"

#include "codec/AtomicOutputFile.h"
#include "codec/CommandLine.h"
#include "codec/PcxToPng.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The signals passed on to children: the same three that AtomicOutputFile cleans up after.
const int forwardedSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The running children, readable from the signal handler.
constexpr unsigned MaxJobs = 256;
// Each slot holds a child pid, or 0 when free. It is sized to MaxJobs because convertAll never
// runs more children than that, so start always finds a free slot.
volatile pid_t runningChildren[MaxJobs];

// Sends the received signal to each registered child, then restores the default action and raises
// the signal again, so the parent also ends by that signal.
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
            continue;  // a signal the parent chose to ignore stays ignored
        sigaction(s, &sa, nullptr);
    }
}

// Blocks the three signals and returns the previous mask, which the caller restores with
// SIG_SETMASK once its critical step is over.
sigset_t blockForwardedSignals()
{
    sigset_t set, old;
    sigemptyset(&set);
    for (int s : forwardedSignals)
        sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, &old);
    return old;
}

std::string failureLine(const std::string& input, const std::string& message)
{
    // Example: input a.pcx and message "not a regular file" give "pcx2png: a.pcx: not a regular
    // file" plus a newline.
    return "pcx2png: " + input + ": " + message + "\n";
}

// Retries after EINTR; on any other error, or on a zero-byte write, it stops and drops the rest of
// the text.
void writeAll(int fd, const std::string& text)
{
    const char* p = text.data();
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

ConversionResult convertOne(const std::string& input, const std::optional<std::string>& output)
{
    // A given output path is used for every input; otherwise the path comes from defaultOutputPath
    // of the input.
    return convertPcxToPng(input, output ? *output : defaultOutputPath(input));
}

int convertInTurn(const std::vector<std::string>& inputs, const std::optional<std::string>& output)
{
    int worst = 0;
    for (const std::string& input : inputs) {
        const ConversionResult r = convertOne(input, output);
        if (r.code != ExitCode::Converted)
            writeAll(STDERR_FILENO, failureLine(input, r.message));
        // The result is the highest exit-code number seen, so one failing input decides the code
        // of the whole run.
        worst = std::max(worst, toInt(r.code));
    }
    return worst;
}

struct Job {
    pid_t pid = -1;
    int messages = -1;  // read end of the pipe the child writes its failure line to
    std::string line;
    // The child's exit status as an ExitCode number; line stays empty for a converted input
    // because the child writes nothing.
    int code = 0;
    // Set once the child is reaped or could not be started; reporting waits on this flag.
    bool done = false;
};

// In the child: converts one input, sends the failure line to the parent, exits with the code.
[[noreturn]] void runChild(const std::string& input, const std::optional<std::string>& output, int messages,
                           const sigset_t& mask)
{
    // The parent blocked the signals across fork, so any signal that arrived is still pending
    // here. Installing cleanup before restoring the mask means a pending signal meets the cleanup
    // handler, not the inherited forwarding one.
    AtomicOutputFile::installSignalCleanup();
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    const ConversionResult r = convertOne(input, output);
    if (r.code != ExitCode::Converted)
        writeAll(messages, failureLine(input, r.message));
    ::_exit(toInt(r.code));
}

// Reads until end of file or an error, retrying after EINTR. End of file comes only once every
// write end is closed.
std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return text;
        text.append(buffer, std::size_t(n));
    }
}

// Starts the child for job `index`; on failure the job is done at once with the reason.
void start(std::vector<Job>& jobs, std::size_t index, const std::vector<std::string>& inputs,
           const std::optional<std::string>& output)
{
    Job& job = jobs[index];
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        job.line = failureLine(inputs[index], std::string("cannot start: ") + std::strerror(errno));
        job.code = toInt(ExitCode::OutputFailed);
        job.done = true;
        return;
    }
    // Signals stay blocked from before fork until the pid is in runningChildren. A signal arriving
    // in between is delivered only after registration, so it still reaches the new child.
    const sigset_t mask = blockForwardedSignals();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        runChild(inputs[index], output, pipeFds[1], mask);
    }
    ::close(pipeFds[1]);
    // The parent has already closed its write end, so only the child holds one, and readAll sees
    // end of file once the child exits.
    if (pid < 0) {
        ::close(pipeFds[0]);
        job.line = failureLine(inputs[index], std::string("cannot start: ") + std::strerror(errno));
        job.code = toInt(ExitCode::OutputFailed);
        job.done = true;
    } else {
        job.pid = pid;
        job.messages = pipeFds[0];
        for (unsigned i = 0; i < MaxJobs; ++i)
            if (runningChildren[i] <= 0) {
                runningChildren[i] = pid;
                break;
            }
    }
    sigprocmask(SIG_SETMASK, &mask, nullptr);
}

void finish(Job& job, const std::string& input, int status)
{
    // The failure line is short, so the child never waits on the pipe; it is complete once the
    // child has ended.
    job.line = readAll(job.messages);
    ::close(job.messages);
    if (WIFEXITED(status)) {
        job.code = WEXITSTATUS(status);
    } else {
        // A child ended by a signal counts as OutputFailed, and whatever it piped is replaced by a
        // line naming the signal.
        job.code = toInt(ExitCode::OutputFailed);
        job.line = failureLine(input, "conversion ended by signal " + std::to_string(WTERMSIG(status)));
    }
    job.done = true;
    // Clearing the slot stops the handler from signalling this pid after it has been reaped, when
    // the number may already belong to another process.
    const sigset_t mask = blockForwardedSignals();
    for (unsigned i = 0; i < MaxJobs; ++i)
        if (runningChildren[i] == job.pid)
            runningChildren[i] = 0;
    sigprocmask(SIG_SETMASK, &mask, nullptr);
}

int convertInParallel(const std::vector<std::string>& inputs, const std::optional<std::string>& output,
                      unsigned jobCount)
{
    installForwarding();
    std::vector<Job> jobs(inputs.size());
    std::size_t next = 0, reported = 0;
    unsigned running = 0;
    int worst = 0;
    // Each round starts children up to jobCount, reaps one, then prints every finished job at the
    // front in order. For example, if job 1 ends before job 0, its line waits until job 0 is done,
    // keeping stderr in input order.
    while (reported < jobs.size()) {
        while (running < jobCount && next < jobs.size()) {
            start(jobs, next, inputs, output);
            // A job that failed to start is already done and takes no running slot.
            if (!jobs[next].done)
                ++running;
            ++next;
        }
        if (running > 0) {
            int status = 0;
            const pid_t pid = ::waitpid(-1, &status, 0);
            if (pid < 0) {
                if (errno == EINTR)
                    continue;
                break;  // no children left to wait for: cannot happen while `running` counts some
            }
            // waitpid(-1) can reap any child, so the pid is matched to its job by search.
            for (std::size_t i = 0; i < jobs.size(); ++i)
                if (jobs[i].pid == pid && !jobs[i].done) {
                    finish(jobs[i], inputs[i], status);
                    --running;
                    break;
                }
        }
        while (reported < jobs.size() && jobs[reported].done) {
            writeAll(STDERR_FILENO, jobs[reported].line);
            worst = std::max(worst, jobs[reported].code);
            ++reported;
        }
    }
    return worst;
}

}  // namespace

int convertAll(const std::vector<std::string>& inputs, const std::optional<std::string>& output, unsigned jobs)
{
    // Zero jobs means one per online processor; sysconf returns -1 on failure, and max keeps the
    // count at least 1.
    if (jobs == 0)
        jobs = unsigned(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
    // Example: 8 processors and 3 inputs give 3 jobs. One input or none gives at most 1, which
    // converts in this process without forking; with no inputs the result is 0.
    jobs = std::min<std::size_t>({jobs, inputs.size(), MaxJobs});
    if (jobs <= 1)
        return convertInTurn(inputs, output);
    return convertInParallel(inputs, output, jobs);
}
