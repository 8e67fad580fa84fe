#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

// pcx2png's path and `args` as an exec-style argument vector (argv(), null-terminated).
class Pcx2pngArguments
{
public:
    explicit Pcx2pngArguments(const std::vector<std::string> &args);
    char *const *argv() { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    std::vector<char *> pointers_;
};

// Runs the real pcx2png binary and collects what it printed and how it ended.
struct ProcessRun {
    int exitCode = -1;
    int signal = 0; // the signal that ended it, 0 when it exited
    std::string out, err;
};

struct ProcessSetup {
    std::function<void(pid_t)> whileRunning;     // called once the process has started
    std::optional<rlim_t> fileSizeLimit;         // RLIMIT_FSIZE of the process
    std::optional<std::pair<uid_t, gid_t>> user; // run as this user, without supplementary groups
    std::optional<rlim_t> processLimit;          // RLIMIT_NPROC, set once running as `user`
    int standardOutput = -1;                     // this descriptor instead of a pipe read into `out`
};

// Every run is ended by SIGALRM after two minutes at the latest, so that a hang shows as that
// signal (and fails the test's expectations) instead of stopping the test program.
ProcessRun runPcx2png(const std::vector<std::string> &args, const ProcessSetup &setup);
ProcessRun runPcx2png(const std::vector<std::string> &args, const std::function<void(pid_t)> &whileRunning = {});

// The unprivileged user (nobody:nogroup) when we are root, else ourselves; nullopt when root and no
// such user exists.
std::optional<std::pair<uid_t, gid_t>> unprivilegedUser();

// The processes whose parent is `parent`, from /proc.
std::vector<pid_t> childrenOf(pid_t parent);
