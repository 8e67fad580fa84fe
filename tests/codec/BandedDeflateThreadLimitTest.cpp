// Where no thread may start, the banded compressor works on the calling thread: POSIX process
// limits, so these tests run on Linux only.
#include "BandedDeflateData.h"
#include "ConvertHelper.h"
#include "Pcx2pngProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Where no thread may start (a limit on the user's processes; it does not bind root, so the child
// runs as the unprivileged user), the bands are compressed on the calling thread, to the same bytes.
TEST(BandedDeflateThreadLimit, CompressesOnTheCallingThreadWhenNoThreadCanStart)
{
    const auto user = unprivilegedUser();
    if (!user)
        GTEST_SKIP() << "running as root and there is no user 'nobody' to run as";
    const std::vector<uint8_t> data = repetitiveData(300000);
    BandedDeflateOptions options;
    options.bandSize = 7000;
    options.threads = 1;
    const std::vector<uint8_t> expected = compressInPieces(data, options, 4096);

    constexpr int NoLimit = 77;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipeEnds[0]);
        const rlimit one{1, 1};
        if ((::geteuid() != user->first
             && (::setgroups(0, nullptr) != 0 || ::setresgid(user->second, user->second, user->second) != 0
                 || ::setresuid(user->first, user->first, user->first) != 0))
            || ::setrlimit(RLIMIT_NPROC, &one) != 0)
            ::_exit(NoLimit);
        try {
            std::thread probe([] {});
            probe.join();
            ::_exit(NoLimit); // the limit does not stop threads here
        } catch (const std::system_error &) {}
        int status = 0;
        try {
            options.threads = 3;
            const std::vector<uint8_t> bytes = compressInPieces(data, options, 4096);
            status = ::write(pipeEnds[1], bytes.data(), bytes.size()) == ssize_t(bytes.size()) ? 0 : 2;
        } catch (...) {
            status = 1;
        }
        ::_exit(status);
    }
    ::close(pipeEnds[1]);
    std::vector<uint8_t> got;
    uint8_t buffer[65536];
    ssize_t n;
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        got.insert(got.end(), buffer, buffer + std::max<ssize_t>(n, 0));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == NoLimit)
        GTEST_SKIP() << "a limit on processes does not stop threads here";
    ASSERT_EQ(WEXITSTATUS(status), 0) << "compressing failed where no thread can start";
    EXPECT_EQ(got, expected);
}

// The same through the real converter: a 1600 x 1200 photo-sized image under a limit of one process.
TEST(BandedDeflateThreadLimit, Pcx2pngConvertsWithoutThreads)
{
    const auto user = unprivilegedUser();
    if (!user)
        GTEST_SKIP() << "running as root and there is no user 'nobody' to run as";
    TempFolder dir;
    PcxFields s;
    s.planes = 3;
    s.width = 1600;
    s.height = 1200;
    writeFile(dir.file("in.pcx"), buildPcx(s, noiseScanlines(s, 5, 60, 40)));
    const ProcessRun free = runPcx2png({"-o", dir.file("free.png"), dir.file("in.pcx")});
    ASSERT_EQ(free.exitCode, 0) << free.err;
    for (const std::string name : {"", "in.pcx"})
        ASSERT_EQ(::chown(dir.file(name).c_str(), user->first, user->second), 0);

    ProcessSetup limited;
    limited.user = user;
    limited.processLimit = 1;
    // In the sanitizer build, LeakSanitizer checks at exit from a thread of its own, which the limit
    // forbids too: it is left out of this one run.
    const char *asan = std::getenv("ASAN_OPTIONS");
    const std::string asanBefore = asan ? asan : "";
    ::setenv("ASAN_OPTIONS", (asanBefore.empty() ? "detect_leaks=0" : asanBefore + ":detect_leaks=0").c_str(), 1);
    const ProcessRun r = runPcx2png({"-o", dir.file("limited.png"), dir.file("in.pcx")}, limited);
    if (asan)
        ::setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
    else
        ::unsetenv("ASAN_OPTIONS");
    if (r.exitCode == 127)
        GTEST_SKIP() << "the unprivileged user cannot run " << PCX2PNG_PATH << ": " << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFile(dir.file("limited.png")), readFile(dir.file("free.png")));
}

} // namespace
