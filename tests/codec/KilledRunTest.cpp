// A run ended outright (SIGKILL, a power cut) cannot clean up after itself: replacing an existing
// output, the finished file stands under a hidden temporary name for a moment before it is renamed
// over the target, and the named temporary file (where the file system has no unnamed files) stands
// there all the time. The next run for the same output removes such a file once it is older than
// any run takes, if it is ours; a younger one, another user's, or a folder stays.
#include "ConvertHelper.h"
#include "PosixFileSystems.h"
#include "codec/AtomicOutputFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Temporary = AtomicOutputFile::Temporary;

const std::vector<uint8_t> OldContent{'o', 'l', 'd'};

// From here on the process is ended, without a chance to clean up, by its next rename: the moment
// between putting the finished file under its temporary name and renaming it over the target.
bool dieAtNextRename()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    };
    sock_fprog program{sizeof filter / sizeof filter[0], filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}

enum class KillPoint { AfterOpening, WhileWriting, BeforeRename };

struct Case {
    Temporary temporary;
    KillPoint point;
    bool leavesAFile;
    const char *what;
};

// Replaces `target` in a child process that is ended at `point`; returns the signal that ended it.
int killedReplacing(const std::string &target, const Case &c)
{
    const std::vector<uint8_t> megabyte(1 << 20, 0x5a);
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            AtomicOutputFile out(target, {}, c.temporary);
            if (c.point == KillPoint::AfterOpening)
                ::raise(SIGKILL);
            out.write(megabyte.data(), megabyte.size());
            if (c.point == KillPoint::WhileWriting)
                ::raise(SIGKILL);
            if (dieAtNextRename())
                out.commit();
        } catch (...) {}
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

void replace(const std::string &target)
{
    AtomicOutputFile out(target);
    const uint8_t bytes[3] = {'n', 'e', 'w'};
    out.write(bytes, sizeof bytes);
    out.commit();
}

void setAge(const std::string &path, time_t seconds)
{
    const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

constexpr time_t Days = 24 * 60 * 60;

TEST(KilledRun, TheNextRunRemovesAnOldTemporaryFileOfOurs)
{
    const std::vector<Case> cases{
        {Temporary::UnnamedWherePossible, KillPoint::WhileWriting, false, "unnamed, killed while writing"},
        {Temporary::UnnamedWherePossible, KillPoint::BeforeRename, true, "unnamed, killed before the rename"},
        {Temporary::Named, KillPoint::AfterOpening, true, "named, killed right after opening"},
        {Temporary::Named, KillPoint::WhileWriting, true, "named, killed while writing"},
        {Temporary::Named, KillPoint::BeforeRename, true, "named, killed before the rename"},
    };
    for (const Case &c : cases) {
        TempFolder dir;
        if (c.temporary == Temporary::UnnamedWherePossible && !supportsUnnamedFiles(dir.path())) {
            std::cout << "[  NOTE    ] " << dir.path() << " has no unnamed files: skipped " << c.what << '\n';
            continue;
        }
        writeFile(dir.file("x.png"), OldContent);
        const int sig = killedReplacing(dir.file("x.png"), c);
        EXPECT_TRUE(sig == SIGKILL || sig == SIGSYS) << c.what << ": ended by " << sig;
        EXPECT_EQ(readFile(dir.file("x.png")), OldContent) << c.what;
        std::vector<std::string> entries = dir.entries();
        if (!c.leavesAFile) {
            EXPECT_EQ(entries, std::vector<std::string>{"x.png"}) << c.what;
            continue;
        }
        ASSERT_EQ(entries.size(), 2u) << c.what;
        const std::string left = entries[0];
        EXPECT_EQ(left.rfind(".x.png.", 0), 0u) << c.what << ": " << left;

        // Young, it may belong to a run still going: it stays, and the output is still replaced.
        replace(dir.file("x.png"));
        EXPECT_EQ(dir.entries(), entries) << c.what;
        EXPECT_EQ(readFile(dir.file("x.png")), (std::vector<uint8_t>{'n', 'e', 'w'})) << c.what;

        setAge(dir.file(left), 2 * Days);
        if (::geteuid() == 0) { // another user's file stays, however old
            ASSERT_EQ(::lchown(dir.file(left).c_str(), 65534, gid_t(-1)), 0);
            replace(dir.file("x.png"));
            EXPECT_EQ(dir.entries(), entries) << c.what << ": another user's";
            ASSERT_EQ(::lchown(dir.file(left).c_str(), 0, gid_t(-1)), 0);
        }
        replace(dir.file("x.png"));
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"x.png"}) << c.what << ": the old one stayed";
    }
}

// Only a regular file of ours under that name goes: a folder there, however old, stays.
TEST(KilledRun, AFolderUnderATemporaryNameStays)
{
    TempFolder dir;
    writeFile(dir.file("x.png"), OldContent);
    ASSERT_EQ(killedReplacing(dir.file("x.png"), {Temporary::Named, KillPoint::AfterOpening, true, ""}), SIGKILL);
    const std::vector<std::string> entries = dir.entries();
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_EQ(::unlink(dir.file(entries[0]).c_str()), 0);
    ASSERT_EQ(::mkdir(dir.file(entries[0]).c_str(), 0700), 0);
    setAge(dir.file(entries[0]), 2 * Days);
    replace(dir.file("x.png"));
    EXPECT_EQ(dir.entries(), entries);
}

} // namespace
