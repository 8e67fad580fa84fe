/*
 * Starts the real pcx2png as a child process and reports what it printed and how it ended. In the
 * child, runPcx2png points descriptors 1 and 2 at pipes (or at a given descriptor). It then
 * applies the optional file size limit, user change and process limit in that order, arms an alarm
 * and execs the binary. The parent closes its write ends, calls the optional whileRunning hook
 * with the pid, reads standard output and then standard error to end of file, and waits for the
 * status.
 */
#include "Pcx2pngProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr unsigned HangGuardSeconds = 120;

// Reads until end of file and then closes the descriptor; reads interrupted by a signal are
// retried, and any other error stops reading; end of file comes only once every process holding
// the write end has closed it.
std::string readAll(int fd)
{
    std::string text;
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) != 0) {
        if (n > 0)
            text.append(buf, std::size_t(n));
        else if (errno != EINTR)
            break;
    }
    ::close(fd);
    return text;
}

} // namespace

Pcx2pngArguments::Pcx2pngArguments(const std::vector<std::string> &args) : strings_{PCX2PNG_PATH}
{
    strings_.insert(strings_.end(), args.begin(), args.end());
    // The pointers are taken only once strings_ is complete, so growing the vector cannot move the
    // strings under them; argv[0] is the binary's own path.
    for (auto &a : strings_)
        pointers_.push_back(a.data());
    pointers_.push_back(nullptr);
}

ProcessRun runPcx2png(const std::vector<std::string> &args, const ProcessSetup &setup)
{
    Pcx2pngArguments command(args);

    ProcessRun run;
    int outPipe[2], errPipe[2];
    // Close-on-exec keeps the pipe ends out of pcx2png, and dup2 clears that flag on descriptors 1
    // and 2, so only those survive the exec.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return run;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::dup2(setup.standardOutput >= 0 ? setup.standardOutput : outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        bool ready = true;
        if (setup.fileSizeLimit) {
            const rlimit limit{*setup.fileSizeLimit, *setup.fileSizeLimit};
            ready = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
        // Supplementary groups and the group are changed before the user, because after setresuid
        // an unprivileged process can no longer change them.
        if (ready && setup.user && ::geteuid() != setup.user->first)
            ready = ::setgroups(0, nullptr) == 0
                && ::setresgid(setup.user->second, setup.user->second, setup.user->second) == 0
                && ::setresuid(setup.user->first, setup.user->first, setup.user->first) == 0;
        // Lowered after the change of user, so that the limit binds the new user's processes.
        if (ready && setup.processLimit) {
            const rlimit limit{*setup.processLimit, *setup.processLimit};
            ready = ::setrlimit(RLIMIT_NPROC, &limit) == 0;
        }
        ::alarm(HangGuardSeconds);
        if (ready)
            ::execv(PCX2PNG_PATH, command.argv());
        // Exit 127 with this line shows the binary never started, and the unprivileged test skips
        // on it.
        static const char message[] = "test: cannot set up or start pcx2png\n";
        (void)!::write(2, message, sizeof message - 1);
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // The write ends are closed first so that readAll sees end of file once the child side is
    // done.
    if (pid < 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return run;
    }
    if (setup.whileRunning)
        setup.whileRunning(pid);
    run.out = readAll(outPipe[0]);
    run.err = readAll(errPipe[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // exitCode stays -1 after a signal, and signal stays 0 after a normal exit.
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    return run;
}

ProcessRun runPcx2png(const std::vector<std::string> &args, const std::function<void(pid_t)> &whileRunning)
{
    ProcessSetup setup;
    setup.whileRunning = whileRunning;
    return runPcx2png(args, setup);
}

std::optional<std::pair<uid_t, gid_t>> unprivilegedUser()
{
    if (::geteuid() != 0)
        return std::pair{::geteuid(), ::getegid()};
    const passwd *user = ::getpwnam("nobody");
    if (!user)
        return std::nullopt;
    const group *nogroup = ::getgrnam("nogroup");
    return std::pair{user->pw_uid, nogroup ? nogroup->gr_gid : user->pw_gid};
}

std::vector<pid_t> childrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        if (!std::getline(stat, text))
            continue;
        // The command name in parentheses may hold spaces or ')', so the last ')' is used, and the
        // state and parent pid are read from the two fields after it; entries without a readable
        // stat, such as ones that vanished, are skipped.
        const auto close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(text.substr(close + 2));
        char state = 0;
        long ppid = 0;
        if (rest >> state >> ppid && ppid == parent)
            children.push_back(pid_t(std::stol(entry.path().filename().string())));
    }
    return children;
}
