// Batches of inputs: the bookkeeping (results in input order, the exit code, one output per place)
// and the worker processes of -j (a worker that dies, a parent that dies).
#include "ConvertHelper.h"
#include "Pcx2pngProcess.h"
#include "codec/BatchLedger.h"
#include "codec/OutputPlace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// ---- The bookkeeping, alone ----

BatchLedger ledgerOf(std::size_t inputs)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < inputs; ++i)
        names.push_back("in" + std::to_string(i));
    return BatchLedger(names, {}, {});
}

// A failure ranks above a written PNG with a warning, whatever their numbers.
TEST(BatchLedger, ExitCodeIsTheWorstFailureAndTheWarningOnlyWithoutOne)
{
    const std::vector<std::pair<std::vector<ExitCode>, int>> cases{
        {{ExitCode::Converted, ExitCode::Converted}, 0},
        {{ExitCode::Converted, ExitCode::Truncated}, 6},
        {{ExitCode::InputUnreadable, ExitCode::NotPcx, ExitCode::Truncated}, 3},
        {{ExitCode::Truncated, ExitCode::InputUnreadable}, 2},
        {{ExitCode::SameFile, ExitCode::Truncated, ExitCode::OutputFailed}, 5},
        {{ExitCode::OutputFailed, ExitCode::Converted}, 4},
    };
    for (const auto &[codes, expected] : cases) {
        BatchLedger ledger = ledgerOf(codes.size());
        for (ExitCode code : codes)
            ledger.record(*ledger.take(), {code, code == ExitCode::Converted ? "" : "why"});
        EXPECT_EQ(ledger.exitCode(), expected) << "case ending in " << expected;
    }
}

// Results come in any order; the lines go out in the order of the inputs, each once, and an input
// whose conversion ended unreported is a failure.
TEST(BatchLedger, LinesInInputOrderAndLostInputsFail)
{
    BatchLedger ledger = ledgerOf(4);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(ledger.take(), i);
    EXPECT_FALSE(ledger.take());
    ledger.record(2, {ExitCode::NotPcx, "not a PCX file"});
    ledger.record(1, {});
    EXPECT_EQ(ledger.dueLines(), "");
    ledger.lost(0, "signal 9");
    EXPECT_EQ(ledger.dueLines(),
              "pcx2png: in0: conversion ended before it reported (signal 9)\n"
              "pcx2png: in2: not a PCX file\n");
    EXPECT_FALSE(ledger.finished());
    ledger.loseUnreported();
    EXPECT_EQ(ledger.dueLines(), "pcx2png: in3: conversion ended before it reported\n");
    EXPECT_TRUE(ledger.finished());
    EXPECT_EQ(ledger.exitCode(), 4);
    ledger.record(3, {}); // too late: the first word on an input stands
    EXPECT_EQ(ledger.exitCode(), 4);
}

// ---- Two inputs, one output ----

// Where each path would be written: one place for every spelling of it, and for a link to it.
TEST(OutputPlace, SpellingsAndLinksOfOnePlaceAreOne)
{
    TempFolder dir;
    std::filesystem::create_directory(dir.file("sub"));
    std::filesystem::create_directory_symlink(".", dir.file("here"));
    writeFile(dir.file("a.png"), {1});
    std::filesystem::create_symlink("a.png", dir.file("link.png"));
    std::filesystem::create_hard_link(dir.file("a.png"), dir.file("hard.png"));
    writeFile(dir.file("b.png"), {2});

    const auto place = [&](const std::string &name) {
        const auto p = outputPlace(dir.file(name));
        EXPECT_TRUE(p) << name;
        return p.value_or(OutputPlace{});
    };
    for (const char *same : {"./x.png", "sub/../x.png", "here/x.png", "sub/./../here/x.png"})
        EXPECT_EQ(place("x.png"), place(same)) << same;
    EXPECT_EQ(place("a.png"), place("link.png"));
    EXPECT_EQ(place("here/link.png"), place("a.png"));
    // A hard link is a name of its own: replacing a.png leaves hard.png as it was.
    EXPECT_NE(place("a.png"), place("hard.png"));
    EXPECT_NE(place("x.png"), place("X.png"));
    EXPECT_NE(place("x.png"), place("sub/x.png"));
    EXPECT_NE(place("a.png"), place("b.png"));
    EXPECT_FALSE(outputPlace(dir.file("missing/x.png")));
}

// An RGB image `width` pixels wide and one high: the width of its PNG tells which input wrote it.
std::vector<uint8_t> pcxOfWidth(uint16_t width)
{
    PcxFields f;
    f.planes = 3;
    f.width = width;
    return buildPcx(f, std::vector<uint8_t>(f.scanlineBytes(), 0x40));
}

TEST(Pcx2pngBatch, TwoInputsWithOneOutputConvertTheFirstAndRefuseTheLater)
{
    TempFolder dir;
    std::filesystem::create_directory(dir.file("sub"));
    writeFile(dir.file("a"), pcxOfWidth(1));
    writeFile(dir.file("a.pcx"), pcxOfWidth(2));
    writeFile(dir.file("photo.pcx"), pcxOfWidth(3));
    writeFile(dir.file("photo.PCX"), pcxOfWidth(4));
    writeFile(dir.file("b.pcx"), pcxOfWidth(5));
    writeFile(dir.file("c.pcx"), pcxOfWidth(6));
    const std::vector<std::string> inputs{dir.file("a"),     dir.file("photo.pcx"),      dir.file("a.pcx"),
                                          dir.file("b.pcx"), dir.file("sub/../b.pcx"),   dir.file("photo.PCX"),
                                          dir.file("c.pcx"), dir.file("./sub/../a.pcx"), dir.file("nothing.pcx")};
    const auto refused = [&](const std::string &input, const std::string &output, const std::string &earlier) {
        return "pcx2png: " + input + ": refused: output " + output + " is also the output of the earlier input "
            + earlier + "\n";
    };
    const std::string expectedErr = refused(dir.file("a.pcx"), dir.file("a.png"), dir.file("a"))
        + refused(dir.file("sub/../b.pcx"), dir.file("sub/../b.png"), dir.file("b.pcx"))
        + refused(dir.file("photo.PCX"), dir.file("photo.png"), dir.file("photo.pcx"))
        + refused(dir.file("./sub/../a.pcx"), dir.file("./sub/../a.png"), dir.file("a"))
        + "pcx2png: " + dir.file("nothing.pcx") + ": cannot open: No such file or directory\n";

    for (const char *jobs : {"1", "2", "4"}) {
        std::vector<std::string> args{"-j", jobs};
        args.insert(args.end(), inputs.begin(), inputs.end());
        const ProcessRun r = runPcx2png(args);
        EXPECT_EQ(r.exitCode, 5) << "-j " << jobs;
        EXPECT_EQ(r.err, expectedErr) << "-j " << jobs;
        for (const auto &[png, width] : std::vector<std::pair<std::string, uint32_t>>{
                 {"a.png", 1}, {"photo.png", 3}, {"b.png", 5}, {"c.png", 6}}) {
            EXPECT_EQ(decodePngFile(dir.file(png)).width, width) << png << ", -j " << jobs;
            ::unlink(dir.file(png).c_str());
        }
    }
}

// ---- The exit code of a batch ----

TEST(Pcx2pngBatch, AFailureOutranksAWarning)
{
    TempFolder dir;
    std::vector<uint8_t> truncated = tinyPcx();
    truncated.resize(131); // the first row, then a run marker without its value
    writeFile(dir.file("cut.pcx"), truncated);
    std::vector<uint8_t> headerOnly = tinyPcx();
    headerOnly.resize(128);
    writeFile(dir.file("header-only.pcx"), headerOnly);
    writeFile(dir.file("good.pcx"), tinyPcx());
    const std::vector<std::pair<std::vector<std::string>, int>> cases{
        {{"missing.pcx", "header-only.pcx", "cut.pcx"}, 3},
        {{"cut.pcx", "missing.pcx"}, 2},
        {{"good.pcx", "cut.pcx"}, 6},
        {{"good.pcx", "missing.pcx"}, 2},
    };
    for (const auto &[names, code] : cases)
        for (const char *jobs : {"1", "3"}) {
            std::vector<std::string> args{"-j", jobs};
            for (const std::string &name : names)
                args.push_back(dir.file(name));
            EXPECT_EQ(runPcx2png(args).exitCode, code) << names[0] << " " << names[1] << ", -j " << jobs;
        }
}

// ---- Worker processes ----

// Whether `pid` runs: it exists and is no zombie.
bool running(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return false;
    const auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

std::vector<pid_t> waitForChildren(pid_t parent, std::size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    std::vector<pid_t> children;
    while ((children = childrenOf(parent)).size() < count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(200us);
    return children;
}

std::vector<std::string> pngsIn(const TempFolder &dir)
{
    std::vector<std::string> pngs;
    for (const std::string &name : dir.entries())
        if (name.size() > 4 && name.substr(name.size() - 4) == ".png")
            pngs.push_back(name);
    return pngs;
}

// Big inputs, so that a batch of them is under way for a while: a.pcx, b.pcx, ...
std::vector<std::string> writeBigInputs(const TempFolder &dir, std::size_t count)
{
    PcxFields s;
    s.planes = 3;
    s.width = 1600;
    s.height = 1200;
    const std::vector<uint8_t> pcx = buildPcx(s, noiseScanlines(s, 7), PcxEncoding::Raw);
    std::vector<std::string> inputs;
    for (std::size_t i = 0; i < count; ++i) {
        inputs.push_back(dir.file(std::string(1, char('a' + i)) + ".pcx"));
        writeFile(inputs.back(), pcx);
    }
    return inputs;
}

// The failure lines of `err` that end `suffix`.
std::size_t linesEndingWith(const std::string &err, const std::string &suffix)
{
    std::size_t n = 0;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        n += line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0;
    return n;
}

// A worker that crashes mid-batch fails the input it holds, and the batch goes on.
TEST(Pcx2pngWorkers, AWorkerKilledMidConversionFailsItsInputOnly)
{
    TempFolder dir;
    const std::vector<std::string> inputs = writeBigInputs(dir, 5);
    std::vector<std::string> args{"-j", "2"};
    args.insert(args.end(), inputs.begin(), inputs.end());
    bool killed = false;
    const ProcessRun r = runPcx2png(args, [&](pid_t pid) {
        const std::vector<pid_t> workers = waitForChildren(pid, 2);
        killed = !workers.empty() && ::kill(workers.front(), SIGKILL) == 0;
    });
    ASSERT_TRUE(killed);
    EXPECT_EQ(r.exitCode, 4) << r.err;
    EXPECT_EQ(linesEndingWith(r.err, ": conversion ended before it reported (signal 9)"), 1u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // Every other input was converted, by the remaining or a new worker.
    EXPECT_GE(pngsIn(dir).size(), inputs.size() - 1);
    for (const std::string &png : pngsIn(dir))
        EXPECT_TRUE(decodePngFile(dir.file(png)).ok) << png;
}

// pcx2png traced: the first worker to send anything to the parent (a pipe or socket write) is
// killed as it starts to, that is after it took an input and before the parent heard about it.
struct TracedRun {
    bool traced = false;         // false: ptrace is not available here
    bool callsReadable = true;   // false: the kernel cannot describe a system call (before 5.3)
    bool killedAtReport = false; // the moment came
    int exitCode = -1;
    std::string err;
};

bool writesToPipeOrSocket(pid_t pid, const __ptrace_syscall_info &call)
{
    if (call.op != PTRACE_SYSCALL_INFO_ENTRY)
        return false;
    const uint64_t nr = call.entry.nr;
    if (nr != SYS_write && nr != SYS_writev && nr != SYS_sendto && nr != SYS_sendmsg)
        return false;
    char target[64] = {};
    const std::string fd = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(call.entry.args[0]);
    if (::readlink(fd.c_str(), target, sizeof target - 1) < 0)
        return false;
    return std::strncmp(target, "pipe:", 5) == 0 || std::strncmp(target, "socket:", 7) == 0;
}

TracedRun runKillingTheFirstWorkerAtItsFirstReport(const std::vector<std::string> &args)
{
    TracedRun run;
    Pcx2pngArguments command(args);
    int errPipe[2];
    if (::pipe2(errPipe, O_CLOEXEC) != 0)
        return run;
    const pid_t main = ::fork();
    if (main == 0) {
        ::dup2(errPipe[1], 2);
        ::alarm(120);
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0 && ::raise(SIGSTOP) == 0)
            ::execv(PCX2PNG_PATH, command.argv());
        ::_exit(127);
    }
    ::close(errPipe[1]);
    int status = 0;
    if (main < 0 || ::waitpid(main, &status, 0) != main || !WIFSTOPPED(status)) {
        ::close(errPipe[0]);
        return run;
    }
    const long options = PTRACE_O_TRACEFORK | PTRACE_O_TRACEEXEC | PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL;
    run.traced = ::ptrace(PTRACE_SETOPTIONS, main, nullptr, options) == 0;
    ::ptrace(PTRACE_CONT, main, nullptr, nullptr);

    std::set<pid_t> started; // the workers, each stopped once as it begins
    for (;;) {
        const pid_t p = ::waitpid(-1, &status, __WALL);
        if (p < 0 && errno == EINTR)
            continue;
        if (p < 0)
            break; // every traced process is gone
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (p == main)
                run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            continue;
        }
        if (!WIFSTOPPED(status))
            continue;
        const int sig = WSTOPSIG(status);
        const int event = status >> 16;
        long resume = PTRACE_CONT;
        int deliver = 0;
        if (event != 0) {
            // fork or exec: nothing to pass on
        } else if (sig == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info call{};
            const bool read = ::ptrace(PTRACE_GET_SYSCALL_INFO, p, sizeof call, &call) > 0;
            run.callsReadable = run.callsReadable && read;
            if (read && writesToPipeOrSocket(p, call)) {
                ::kill(p, SIGKILL);
                run.killedAtReport = true;
                continue;
            }
        } else if (sig == SIGSTOP && p != main && started.insert(p).second) {
            // A new worker, stopped as it begins.
        } else {
            deliver = sig;
        }
        // Until one is killed, the workers are watched call by call; then every process is let go
        // (a sanitizer's leak check at exit needs to trace the process itself).
        if (run.killedAtReport)
            resume = PTRACE_DETACH;
        else if (p != main)
            resume = PTRACE_SYSCALL;
        ::ptrace(__ptrace_request(resume), p, nullptr, reinterpret_cast<void *>(long(deliver)));
    }
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(errPipe[0], buffer, sizeof buffer)) > 0)
        run.err.append(buffer, std::size_t(n));
    ::close(errPipe[0]);
    return run;
}

// The first input is taken by a worker that dies before it tells the parent anything: that input
// fails, counts in the exit code, and the lines of the later inputs still come, in order.
TEST(Pcx2pngWorkers, AWorkerThatDiesBeforeItReportsFailsItsInputAndTheBatchGoesOn)
{
    TempFolder dir;
    for (const char *name : {"a.pcx", "c.pcx", "e.pcx"})
        writeFile(dir.file(name), tinyPcx());
    writeFile(dir.file("b.pcx"), {'x'});
    const std::vector<std::string> inputs{dir.file("a.pcx"), dir.file("b.pcx"), dir.file("c.pcx"),
                                          dir.file("missing.pcx"), dir.file("e.pcx")};
    std::vector<std::string> args{"-j", "2"};
    args.insert(args.end(), inputs.begin(), inputs.end());
    const TracedRun r = runKillingTheFirstWorkerAtItsFirstReport(args);
    if (!r.traced || !r.callsReadable)
        GTEST_SKIP() << "ptrace, or its description of system calls, is not available here";
    ASSERT_TRUE(r.killedAtReport) << r.err;

    // Which input the first worker held depends on the order the workers started in; its line
    // takes the place of that input's own outcome.
    const std::string killed = ": conversion ended before it reported (signal 9)";
    std::istringstream lines(r.err);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);)
        got.push_back(line);
    EXPECT_EQ(linesEndingWith(r.err, killed), 1u) << r.err;
    const std::vector<std::string> usual{"pcx2png: " + dir.file("b.pcx") + ": not a PCX file",
                                         "pcx2png: " + dir.file("missing.pcx")
                                             + ": cannot open: No such file or directory"};
    std::vector<std::string> expected;
    bool replaced = false;
    for (const std::string &input : inputs) {
        const std::string lost = "pcx2png: " + input + killed;
        if (std::find(got.begin(), got.end(), lost) != got.end()) {
            expected.push_back(lost);
            replaced = true;
        } else if (input == dir.file("b.pcx")) {
            expected.push_back(usual[0]);
        } else if (input == dir.file("missing.pcx")) {
            expected.push_back(usual[1]);
        }
    }
    EXPECT_TRUE(replaced);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(r.exitCode, 4) << r.err;
}

// The pipes and sockets `pid` holds, beyond standard input, output and error and beyond those
// this test program holds as well (whatever it inherited, the process inherited too).
std::size_t channelsOf(pid_t pid)
{
    const auto targets = [](const std::string &folder) {
        std::set<std::string> found;
        std::error_code error;
        for (const auto &fd : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = fd.path().filename().string();
            const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
            if (name != "0" && name != "1" && name != "2"
                && (target.rfind("pipe:", 0) == 0 || target.rfind("socket:", 0) == 0))
                found.insert(target);
        }
        return found;
    };
    const std::set<std::string> ours = targets("/proc/self/fd");
    std::size_t n = 0;
    for (const std::string &target : targets("/proc/" + std::to_string(pid) + "/fd"))
        n += !ours.count(target);
    return n;
}

// A worker holds its own line to the parent and no other worker's: one that held a sibling's
// would keep that sibling from seeing the parent end.
TEST(Pcx2pngWorkers, EachWorkerHoldsOnlyItsOwnLineToTheParent)
{
    TempFolder dir;
    const std::vector<std::string> inputs = writeBigInputs(dir, 6);
    std::vector<std::string> args{"-j", "3"};
    args.insert(args.end(), inputs.begin(), inputs.end());
    std::vector<std::size_t> channels;
    runPcx2png(args, [&](pid_t pid) {
        const std::vector<pid_t> workers = waitForChildren(pid, 3);
        // A worker closes what is not its own right after it starts: give it that moment.
        // (A worker that ends meanwhile keeps the count last seen.)
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        for (pid_t worker : workers) {
            std::size_t n = channelsOf(worker);
            while (n > 1 && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(1ms);
                const std::size_t seen = channelsOf(worker);
                if (!running(worker))
                    break;
                n = seen;
            }
            channels.push_back(n);
        }
        ::kill(pid, SIGTERM);
    });
    EXPECT_EQ(channels, std::vector<std::size_t>(3, 1));
}

// Whatever ends the parent, its workers end with it and write nothing after it.
TEST(Pcx2pngWorkers, WorkersEndWithTheParent)
{
    TempFolder dir;
    const std::vector<std::string> inputs = writeBigInputs(dir, 8);
    std::vector<std::string> args{"-j", "2"};
    args.insert(args.end(), inputs.begin(), inputs.end());
    for (const int sig : {SIGKILL, SIGUSR1, SIGQUIT}) {
        std::vector<pid_t> workers;
        std::vector<std::string> pngsWhenItEnded;
        bool workersLeft = true;
        const ProcessRun r = runPcx2png(args, [&](pid_t pid) {
            workers = waitForChildren(pid, 2);
            ::kill(pid, sig);
            siginfo_t info{};
            ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT); // ended, not reaped
            pngsWhenItEnded = pngsIn(dir);
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (workersLeft && std::chrono::steady_clock::now() < deadline) {
                workersLeft = std::any_of(workers.begin(), workers.end(), running);
                if (workersLeft)
                    std::this_thread::sleep_for(1ms);
            }
        });
        EXPECT_EQ(r.signal, sig);
        ASSERT_EQ(workers.size(), 2u) << "signal " << sig;
        EXPECT_FALSE(workersLeft) << "workers outlived the parent, signal " << sig;
        EXPECT_EQ(pngsIn(dir), pngsWhenItEnded) << "written after the parent ended by signal " << sig;
        for (const std::string &png : pngsIn(dir))
            ::unlink(dir.file(png).c_str());
        EXPECT_EQ(dir.entries().size(), inputs.size()) << "left behind after signal " << sig;
    }
}

} // namespace
