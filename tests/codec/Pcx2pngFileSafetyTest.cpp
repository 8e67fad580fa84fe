// The real pcx2png reads and writes only what it was asked to: no blocking on special inputs,
// standard output on request, nothing left behind by a signal, read-only outputs left alone.
#include "ConvertHelper.h"
#include "Pcx2pngProcess.h"
#include "PosixFileSystems.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::vector<uint8_t> OldContent{'o', 'l', 'd'};

TEST(Pcx2pngInput, SpecialFilesAreRefusedWithoutWaitingForThem)
{
    TempFolder dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo.pcx").c_str(), 0644), 0); // nobody ever writes to it
    ASSERT_EQ(::symlink("fifo.pcx", dir.file("link.pcx").c_str()), 0);
    writeFile(dir.file("good.pcx"), tinyPcx());
    for (const std::string name : {"fifo.pcx", "link.pcx"}) {
        const ProcessRun r = runPcx2png({dir.file(name), dir.file("good.pcx")});
        EXPECT_EQ(r.signal, 0) << name << (r.signal == SIGALRM ? ": pcx2png hung" : "");
        EXPECT_EQ(r.exitCode, 2) << name;
        EXPECT_EQ(r.err, "pcx2png: " + dir.file(name) + ": not a regular file\n");
        EXPECT_TRUE(decodePngFile(dir.file("good.png")).ok) << "the next input is still converted";
        ::unlink(dir.file("good.png").c_str());
    }
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"fifo.pcx", "good.pcx", "link.pcx"}));
}

TEST(Pcx2pngStandardOutput, DashWritesThePngToStandardOutputAndMessagesToStandardError)
{
    TempFolder dir;
    writeFile(dir.file("in.pcx"), tinyPcx());
    std::vector<uint8_t> truncated = tinyPcx();
    truncated.resize(131); // the first row whole, the second cut inside its run
    writeFile(dir.file("short.pcx"), truncated);
    writeFile(dir.file("bad.pcx"), {'x'});
    ASSERT_EQ(runPcx2png({"-o", dir.file("file.png"), dir.file("in.pcx")}).exitCode, 0);
    const std::vector<uint8_t> asFile = readFile(dir.file("file.png"));

    ProcessRun r = runPcx2png({"-o", "-", dir.file("in.pcx")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(std::vector<uint8_t>(r.out.begin(), r.out.end()), asFile);

    r = runPcx2png({"-out", "png", "-o", "-", dir.file("short.pcx")});
    EXPECT_EQ(r.exitCode, 6);
    EXPECT_EQ(r.err,
              "pcx2png: " + dir.file("short.pcx")
                  + ": truncated pixel data: rows 2 to 2 are incomplete, filled with black\n");
    EXPECT_TRUE(decodePng(std::vector<uint8_t>(r.out.begin(), r.out.end())).ok);

    r = runPcx2png({"-o", "-", dir.file("bad.pcx")});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, "");

    r = runPcx2png({"-o", "-", dir.file("in.pcx"), dir.file("short.pcx")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");

    // `pcx2png -o - in.pcx >> in.pcx` would read what it writes.
    const int append = ::open(dir.file("in.pcx").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ProcessSetup intoInput;
    intoInput.standardOutput = append;
    r = runPcx2png({"-o", "-", dir.file("in.pcx")}, intoInput);
    ::close(append);
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_EQ(r.err, "pcx2png: " + dir.file("in.pcx") + ": refused: standard output is the input file itself\n");
    EXPECT_EQ(readFile(dir.file("in.pcx")), tinyPcx());
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"bad.pcx", "file.png", "in.pcx", "short.pcx"}));
}

// A photo-sized image of noise: long enough to write that a signal can arrive in the middle.
const std::vector<uint8_t> &bigNoisyPcx()
{
    static const std::vector<uint8_t> file = [] {
        PcxFields s;
        s.planes = 3;
        s.width = 1600;
        s.height = 1200;
        return buildPcx(s, noiseScanlines(s, 7), PcxEncoding::Raw);
    }();
    return file;
}

// Waits until the process has a file in `folder` open other than `input`: the output it is making.
// False if the process ended first.
bool waitUntilWritingInto(pid_t pid, const std::string &folder, const std::string &input)
{
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (;;) {
        siginfo_t info{};
        if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
            return false;
        DIR *d = ::opendir(fds.c_str());
        if (!d)
            return false;
        bool writing = false;
        while (const dirent *e = ::readdir(d)) {
            std::error_code ec;
            const std::string target = std::filesystem::read_symlink(fds + "/" + e->d_name, ec).string();
            writing = writing || (!ec && target.rfind(folder + "/", 0) == 0 && target != input);
        }
        ::closedir(d);
        if (writing)
            return true;
        ::usleep(100);
    }
}

class Pcx2pngSignals : public testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        if (GetParam() == "tmpfs") {
            if (!writableTmpfsAtDevShm())
                GTEST_SKIP() << "no writable tmpfs at /dev/shm";
            dir_.emplace("/dev/shm");
        } else {
            dir_.emplace();
        }
        writeFile(dir_->file("in.pcx"), bigNoisyPcx());
        writeFile(dir_->file("out.png"), OldContent);
    }

    // Nothing but the input and the output, which is either untouched or a complete new PNG (when
    // the signal came after it was in place).
    void expectNothingLeftBehind(const std::string &what)
    {
        EXPECT_EQ(dir_->entries(), (std::vector<std::string>{"in.pcx", "out.png"})) << what;
        const std::vector<uint8_t> out = readFile(dir_->file("out.png"));
        EXPECT_TRUE(out == OldContent || decodePng(out).ok) << what;
        writeFile(dir_->file("out.png"), OldContent);
    }

    std::optional<TempFolder> dir_;
};

// Stopped while the PNG is being written, by any signal, the converter leaves the old output as it
// was and no temporary file. SIGKILL cannot be caught: only an unnamed temporary file survives it.
TEST_P(Pcx2pngSignals, NothingIsLeftBehind)
{
    std::vector<int> signals{SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE, SIGTERM, SIGINT, SIGHUP};
    if (supportsUnnamedFiles(dir_->path()))
        signals.push_back(SIGKILL);
    else
        std::cout << "[  NOTE    ] " << dir_->path() << " has no unnamed files: SIGKILL would leave one\n";
    for (const int sig : signals) {
        bool sawWriting = false;
        const ProcessRun r = runPcx2png({"-o", dir_->file("out.png"), dir_->file("in.pcx")}, [&](pid_t pid) {
            sawWriting = waitUntilWritingInto(pid, dir_->path(), dir_->file("in.pcx"));
            ::kill(pid, sig);
        });
        EXPECT_TRUE(sawWriting) << strsignal(sig) << ": the conversion ended before the signal";
        EXPECT_TRUE(r.signal == sig || r.exitCode == 0) << strsignal(sig);
        expectNothingLeftBehind(strsignal(sig));
    }
}

TEST_P(Pcx2pngSignals, FileSizeLimitLeavesNothingBehind)
{
    ProcessSetup limited;
    limited.fileSizeLimit = 1 << 20; // the PNG of noise is about as big as the 5.8 MB input
    const ProcessRun r = runPcx2png({"-o", dir_->file("out.png"), dir_->file("in.pcx")}, limited);
    EXPECT_EQ(r.signal, SIGXFSZ);
    EXPECT_EQ(dir_->entries(), (std::vector<std::string>{"in.pcx", "out.png"}));
    EXPECT_EQ(readFile(dir_->file("out.png")), OldContent);
}

INSTANTIATE_TEST_SUITE_P(Folders, Pcx2pngSignals, testing::Values("temp-folder", "tmpfs"));

// Permissions decide these, and root may write anything: they run as an unprivileged user.
TEST(Pcx2pngUnprivileged, OutputsTheUserMayNotWriteAreLeftAlone)
{
    const auto user = unprivilegedUser();
    if (!user)
        GTEST_SKIP() << "running as root and there is no user 'nobody' to run as";
    TempFolder dir;
    const auto give = [&](const std::string &name) {
        (void)!::chown(dir.file(name).c_str(), user->first, user->second);
    };
    give("");
    writeFile(dir.file("in.pcx"), tinyPcx());
    give("in.pcx");
    writeFile(dir.file("mine-read-only.png"), OldContent);
    give("mine-read-only.png");
    ::chmod(dir.file("mine-read-only.png").c_str(), 0444);
    ::mkdir(dir.file("ro").c_str(), 0755);
    writeFile(dir.file("ro/old.png"), OldContent);
    give("ro/old.png");
    give("ro");
    ::chmod(dir.file("ro").c_str(), 0555);

    struct Case {
        std::string output, reason;
    };
    std::vector<Case> cases{
        {"mine-read-only.png", "output is read-only"},
        {"ro/new.png", "Permission denied"},
        {"ro/old.png", "Permission denied"}, // writable itself, but its folder is not
    };
    if (::geteuid() == 0) {
        writeFile(dir.file("root-owned.png"), OldContent); // 0644, in the user's own folder
        cases.push_back({"root-owned.png", "output is read-only"});
    }

    ProcessSetup asUser;
    asUser.user = user;
    const ProcessRun probe = runPcx2png({"--version"}, asUser);
    if (probe.exitCode == 127)
        GTEST_SKIP() << "the unprivileged user cannot run " << PCX2PNG_PATH << ": " << probe.err;
    const std::vector<std::string> before = dir.entries();
    for (const Case &c : cases) {
        const ProcessRun r = runPcx2png({"-o", dir.file(c.output), dir.file("in.pcx")}, asUser);
        EXPECT_EQ(r.exitCode, 4) << c.output;
        EXPECT_EQ(r.err,
                  "pcx2png: " + dir.file("in.pcx") + ": cannot write " + dir.file(c.output) + ": " + c.reason + "\n");
    }
    EXPECT_EQ(dir.entries(), before);
    EXPECT_EQ(readFile(dir.file("mine-read-only.png")), OldContent);
    EXPECT_EQ(readFile(dir.file("ro/old.png")), OldContent);
    EXPECT_EQ(std::filesystem::exists(dir.file("ro/new.png")), false);
    if (::geteuid() == 0) {
        EXPECT_EQ(readFile(dir.file("root-owned.png")), OldContent);
    }
}

} // namespace
