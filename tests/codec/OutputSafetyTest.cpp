// The target is replaced only by a complete PNG, never by a partial one, and never is the input.
#include "ConvertHelper.h"
#include "PermissionTests.h"
#include "PosixFileSystems.h"
#include "codec/AtomicOutputFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::vector<uint8_t> OldContent{'o', 'l', 'd'};

// Four bytes that are no PCX are refused; the listing afterwards shows that no temporary file,
// hidden or not, was left beside the kept target.
TEST(OutputSafety, FailedConversionLeavesTheTargetAndNoTemporaryFile)
{
    TempFolder dir;
    writeFile(dir.file("in.pcx"), {'n', 'o', 'p', 'e'});
    writeFile(dir.file("out.png"), OldContent);
    const ConversionResult r = convertPcxToPng(dir.file("in.pcx"), dir.file("out.png"));
    EXPECT_EQ(r.code, ExitCode::NotPcx);
    EXPECT_EQ(readFile(dir.file("out.png")), OldContent);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pcx", "out.png"}));
}

TEST(OutputSafety, SuccessReplacesTheTargetWithOrdinaryPermissions)
{
    TempFolder dir;
    writeFile(dir.file("in.pcx"), tinyPcx());
    writeFile(dir.file("out.png"), OldContent);
    // The umask is process-wide, so it is set only around the conversion and restored at once;
    // with 022 a newly created file gets 0666 & ~022 = 0644.
    const mode_t mask = ::umask(022);
    const ConversionResult r = convertPcxToPng(dir.file("in.pcx"), dir.file("out.png"));
    ::umask(mask);
    ASSERT_EQ(r.code, ExitCode::Converted) << r.message;
    EXPECT_TRUE(decodePngFile(dir.file("out.png")).ok);
    struct stat st {};
    ::stat(dir.file("out.png").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pcx", "out.png"}));
}

TEST(OutputSafety, RefusesToWriteOverTheInputUnderAnyName)
{
    TempFolder dir;
    const auto input = tinyPcx();
    writeFile(dir.file("in.pcx"), input);
    // The same input is reached by its own path, a symbolic link, a hard link (a second name for
    // the same file) and a path through sub/.., so the refusal has to hold however differently the
    // output path is spelled.
    ASSERT_EQ(::symlink("in.pcx", dir.file("link.png").c_str()), 0);
    ASSERT_EQ(::link(dir.file("in.pcx").c_str(), dir.file("hard.png").c_str()), 0);
    ::mkdir(dir.file("sub").c_str(), 0755);
    for (const std::string &out :
         {dir.file("in.pcx"), dir.file("link.png"), dir.file("hard.png"), dir.file("sub/../in.pcx")}) {
        const ConversionResult r = convertPcxToPng(dir.file("in.pcx"), out);
        EXPECT_EQ(r.code, ExitCode::SameFile) << out;
        EXPECT_EQ(r.message, "refused: output " + out + " is the input file itself");
    }
    EXPECT_EQ(readFile(dir.file("in.pcx")), input);
    // Nothing was added or removed: both links and sub are still there, and the input kept its
    // bytes.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"hard.png", "in.pcx", "link.png", "sub"}));
}

TEST(OutputSafety, UnwritablePlacesAreOutputErrors)
{
    TempFolder dir;
    writeFile(dir.file("in.pcx"), tinyPcx());
    ::mkdir(dir.file("folder.png").c_str(), 0755);
    // A missing parent folder yields the system's error text, while a folder as target gets the
    // converter's own wording.
    ConversionResult r = convertPcxToPng(dir.file("in.pcx"), dir.file("missing/out.png"));
    EXPECT_EQ(r.code, ExitCode::OutputFailed);
    EXPECT_EQ(r.message, "cannot write " + dir.file("missing/out.png") + ": No such file or directory");

    r = convertPcxToPng(dir.file("in.pcx"), dir.file("folder.png"));
    EXPECT_EQ(r.code, ExitCode::OutputFailed);
    EXPECT_EQ(r.message, "cannot write " + dir.file("folder.png") + ": is a folder");
    // Neither failure left a temporary file behind.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"folder.png", "in.pcx"}));
}

TEST(OutputFolderAsNobody, ReadOnlyFolderIsRefused)
{
    // Root may write into a 0555 folder, so the refusal can only be seen when the test runs as an
    // unprivileged user; the macro skips otherwise.
    SKIP_UNLESS_PERMISSIONS_BIND();
    TempFolder dir;
    writeFile(dir.file("in.pcx"), tinyPcx());
    ::mkdir(dir.file("ro").c_str(), 0555);
    const ConversionResult r = convertPcxToPng(dir.file("in.pcx"), dir.file("ro/out.png"));
    EXPECT_EQ(r.code, ExitCode::OutputFailed);
}

TEST(AtomicOutputFile, NothingAppearsWithoutCommit)
{
    TempFolder dir;
    {
        // The named temporary is requested so that it shows in the listing; the first object is
        // destroyed without commit, and its temporary must go with it.
        AtomicOutputFile out(dir.file("x.png"), {}, AtomicOutputFile::Temporary::Named);
        const uint8_t bytes[3] = {1, 2, 3};
        out.write(bytes, 3);
        EXPECT_EQ(dir.entries().size(), 1u); // the temporary file, under a hidden name
        // rfind with position 0 only matches at the start, so this checks the entry name begins
        // with ".x.png.".
        EXPECT_EQ(dir.entries()[0].rfind(".x.png.", 0), 0u);
    }
    EXPECT_TRUE(dir.entries().empty());
    {
        AtomicOutputFile out(dir.file("x.png"), {}, AtomicOutputFile::Temporary::Named);
        const uint8_t bytes[3] = {1, 2, 3};
        out.write(bytes, 3);
        out.commit();
    }
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"x.png"});
    EXPECT_EQ(readFile(dir.file("x.png")), (std::vector<uint8_t>{1, 2, 3}));
}

} // namespace

namespace {

TEST(OutputSafety, LongestFileNameStillGetsATemporaryFile)
{
    TempFolder dir;
    writeFile(dir.file("in.pcx"), tinyPcx());
    // 251 bytes plus ".png" is 255. Where a named temporary is used, its name must still fit the
    // limit even though the target's name already takes it all.
    const std::string name = std::string(251, 'n') + ".png"; // 255 bytes, the limit
    const ConversionResult r = convertPcxToPng(dir.file("in.pcx"), dir.file(name));
    EXPECT_EQ(r.code, ExitCode::Converted) << r.message;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.pcx", name}));
}

} // namespace

namespace {

using Temporary = AtomicOutputFile::Temporary;

// The folders whose file systems matter: the usual temporary folder (ext4 or overlay) and tmpfs.
std::vector<std::string> testedFolderBases()
{
    std::vector<std::string> bases{std::filesystem::temp_directory_path().string()};
    // /dev/shm is added only when it is a writable tmpfs, so on other machines only the usual
    // temporary folder is tested.
    if (writableTmpfsAtDevShm())
        bases.push_back("/dev/shm");
    return bases;
}

// lstat reports a link as a link, not as what it names; if the call fails, st stays zeroed and the
// mode is 0.
mode_t modeOf(const std::string &path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode;
}

const uint8_t SomeBytes[4] = {'d', 'a', 't', 'a'};

TEST(AtomicOutputFile, UnnamedTemporaryNeverShowsInTheFolder)
{
    for (const std::string &base : testedFolderBases()) {
        TempFolder dir(base);
        if (!supportsUnnamedFiles(dir.path())) {
            std::cout << "[  NOTE    ] " << base << " has no unnamed files; the named temporary is used there\n";
            continue;
        }
        writeFile(dir.file("x.png"), OldContent);
        AtomicOutputFile out(dir.file("x.png"));
        // Without the Temporary argument the default picks the unnamed kind wherever the folder
        // supports it; the listing then shows only x.png while writing and after commit.
        EXPECT_TRUE(out.isUnnamed()) << base;
        out.write(SomeBytes, sizeof SomeBytes);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"x.png"}) << base;
        out.commit();
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"x.png"}) << base;
        EXPECT_EQ(readFile(dir.file("x.png")), std::vector<uint8_t>(SomeBytes, SomeBytes + 4)) << base;
    }
}

// A replaced file keeps its permission bits (not set-user-ID); a new file gets the umask's.
TEST(AtomicOutputFile, ReplacedFileKeepsItsModeNewFileFollowsTheUmask)
{
    struct Case {
        // Worked cases: {0, 077} gives 0666 & ~077 = 0600; {0604, 077} keeps 0604 although the
        // umask would remove the other-read bit; {04755, 022} keeps 0755 but drops the set-user-ID
        // bit.
        mode_t existing; // 0: no file yet
        mode_t umask;
        mode_t expected;
    };
    const std::vector<Case> cases{
        {0, 022, 0644}, {0, 077, 0600}, {0600, 022, 0600}, {0640, 022, 0640}, {0604, 077, 0604}, {04755, 022, 0755},
    };
    // Both kinds of temporary must give the same mode.
    for (const Temporary temporary : {Temporary::UnnamedWherePossible, Temporary::Named}) {
        for (const Case &c : cases) {
            TempFolder dir;
            if (c.existing) {
                writeFile(dir.file("x.png"), OldContent);
                ::chmod(dir.file("x.png").c_str(), c.existing);
            }
            const mode_t old = ::umask(c.umask);
            {
                AtomicOutputFile out(dir.file("x.png"), {}, temporary);
                out.write(SomeBytes, sizeof SomeBytes);
                out.commit();
            }
            ::umask(old);
            // Masking with 07777 rather than 0777 includes the special bits, so a set-user-ID bit
            // carried over would fail the 04755 case.
            EXPECT_EQ(modeOf(dir.file("x.png")) & 07777, c.expected)
                << std::oct << "existing " << c.existing << ", umask " << c.umask << ", named "
                << (temporary == Temporary::Named);
            EXPECT_EQ(dir.entries(), std::vector<std::string>{"x.png"});
        }
    }
}

TEST(AtomicOutputFile, RootKeepsTheOwnerAndGroupOfAReplacedFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another owner";
    for (const Temporary temporary : {Temporary::UnnamedWherePossible, Temporary::Named}) {
        TempFolder dir;
        writeFile(dir.file("x.png"), OldContent);
        // Only root can give the file an owner and group other than its own; both ids and the 0640
        // mode must survive the replacement.
        ASSERT_EQ(::chown(dir.file("x.png").c_str(), 65534, 65533), 0);
        ::chmod(dir.file("x.png").c_str(), 0640);
        AtomicOutputFile out(dir.file("x.png"), {}, temporary);
        out.write(SomeBytes, sizeof SomeBytes);
        out.commit();
        struct stat st {};
        ::stat(dir.file("x.png").c_str(), &st);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65533u);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
}

// Every existing output that is not a regular file (or a link to one) is refused and left as it was.
TEST(OutputSafety, SpecialOutputsAreRefusedAndLeftAlone)
{
    TempFolder dir;
    writeFile(dir.file("in.pcx"), tinyPcx());
    ASSERT_EQ(::mkfifo(dir.file("fifo.png").c_str(), 0644), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir.file("socket.png");
    // sun_path is a fixed array, so the path and its terminating null must fit before strcpy
    // copies it.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    // bind creates the socket file in the folder; the socket stays open until it is closed after
    // the loop.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::mkdir(dir.file("folder.png").c_str(), 0755);
    ASSERT_EQ(::symlink("/dev/null", dir.file("null.png").c_str()), 0);
    ASSERT_EQ(::symlink("fifo.png", dir.file("to-fifo.png").c_str()), 0);
    ASSERT_EQ(::symlink("folder.png", dir.file("to-folder.png").c_str()), 0);
    ASSERT_EQ(::symlink("missing/gone.png", dir.file("dangling.png").c_str()), 0);
    // "folder.png/" checks that a trailing slash still names the folder; every link case is judged
    // by what the link names, and a dangling link gets a reason of its own.
    std::vector<std::pair<std::string, std::string>> cases{
        {"fifo.png", "is a FIFO"},        {"socket.png", "is a socket"},
        {"folder.png", "is a folder"},    {"folder.png/", "is a folder"},
        {"null.png", "is a device"},      {"to-fifo.png", "is a FIFO"},
        {"to-folder.png", "is a folder"}, {"dangling.png", "is a dangling symbolic link"},
    };
    // Making a device node needs privilege; when mknod fails, the device case is left out and only
    // the link null.png covers devices.
    if (::mknod(dir.file("device.png").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        cases.push_back({"device.png", "is a device"});
    else
        std::cout << "[  NOTE    ] cannot make a device node here; a link to /dev/null stands in\n";

    // Names and lstat types are recorded before the conversions, so afterwards each entry must
    // still be the same kind of file: a FIFO not turned into a regular file, a link not replaced
    // by what it pointed to.
    const std::vector<std::string> before = dir.entries();
    std::vector<mode_t> types;
    for (const auto &name : before)
        types.push_back(modeOf(dir.file(name)));
    for (const auto &[name, reason] : cases) {
        const ConversionResult r = convertPcxToPng(dir.file("in.pcx"), dir.file(name));
        EXPECT_EQ(r.code, ExitCode::OutputFailed) << name;
        EXPECT_EQ(r.message, "cannot write " + dir.file(name) + ": " + reason);
    }
    ::close(sock);
    EXPECT_EQ(dir.entries(), before);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(modeOf(dir.file(before[i])), types[i]) << before[i];
    // Refusing the dangling link must not create the missing folder it points into.
    EXPECT_EQ(::access(dir.file("missing").c_str(), F_OK), -1);
}

// Through a link, the file it names is replaced in its own folder and the link stays as it was.
TEST(OutputSafety, LinkedOutputWritesTheFileTheLinkNames)
{
    // A second folder gives a link whose target lies outside the folder holding the link.
    TempFolder dir, elsewhere;
    writeFile(dir.file("in.pcx"), tinyPcx());
    ::mkdir(dir.file("sub").c_str(), 0755);
    writeFile(dir.file("sub/real.png"), OldContent);
    ::chmod(dir.file("sub/real.png").c_str(), 0600);
    writeFile(elsewhere.file("far.png"), OldContent);
    ASSERT_EQ(::symlink("sub/real.png", dir.file("link.png").c_str()), 0);
    ASSERT_EQ(::symlink("link.png", dir.file("chain.png").c_str()), 0);
    ASSERT_EQ(::symlink(elsewhere.file("far.png").c_str(), dir.file("far-link.png").c_str()), 0);
    struct Case {
        std::string link, target;
    };
    // Three routes: a relative link, a chain of two links, and an absolute link into the other
    // folder; each target is reset to the old bytes first.
    for (const Case &c : {Case{"link.png", dir.file("sub/real.png")}, Case{"chain.png", dir.file("sub/real.png")},
                          Case{"far-link.png", elsewhere.file("far.png")}}) {
        writeFile(c.target, OldContent);
        const ConversionResult r = convertPcxToPng(dir.file("in.pcx"), dir.file(c.link));
        ASSERT_EQ(r.code, ExitCode::Converted) << c.link << ": " << r.message;
        // The link itself is still a link, while the file it names now decodes as a PNG.
        EXPECT_TRUE(S_ISLNK(modeOf(dir.file(c.link)))) << c.link;
        EXPECT_TRUE(decodePngFile(c.target).ok) << c.link;
    }
    // sub/real.png kept its 0600 mode through both replacements.
    EXPECT_EQ(modeOf(dir.file("sub/real.png")) & 07777, 0600u);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"chain.png", "far-link.png", "in.pcx", "link.png", "sub"}));
    // The replacement happened in far.png's own folder and left nothing else there.
    EXPECT_EQ(elsewhere.entries(), std::vector<std::string>{"far.png"});
    EXPECT_EQ(std::filesystem::read_symlink(dir.file("link.png")), "sub/real.png");
}

// The named temporary file (where the file system has no unnamed ones) goes with every signal that
// ends the process, a file-size limit (SIGXFSZ) included; the target stays as it was.
TEST(AtomicOutputFile, NamedTemporaryGoesWithEverySignalThatEndsTheProcess)
{
    TempFolder dir;
    writeFile(dir.file("x.png"), OldContent);
    const std::vector<uint8_t> megabyte(1 << 20, 0x5a);
    // Each of these signals ends the process by default; SIGRTMIN + 2 adds a real-time signal to
    // the list.
    for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ,
                          SIGVTALRM, SIGPROF, SIGRTMIN + 2}) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::signal(sig, SIG_DFL);
            AtomicOutputFile::installSignalCleanup();
            try {
                AtomicOutputFile out(dir.file("x.png"), {}, Temporary::Named);
                out.write(megabyte.data(), megabyte.size());
                if (sig == SIGXFSZ) {
                    // The first megabyte is already written before the limit is set, so the next
                    // write goes past 64 KiB and the kernel sends SIGXFSZ; commit is never
                    // reached.
                    const rlimit limit{64 * 1024, 64 * 1024};
                    ::setrlimit(RLIMIT_FSIZE, &limit);
                    out.write(megabyte.data(), megabyte.size());
                    out.commit();
                } else {
                    ::raise(sig);
                }
            } catch (...) {}
            ::_exit(0);
        }
        // A child that survives leaves by _exit(0), which fails the WIFSIGNALED check below.
        ASSERT_GT(pid, 0);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << strsignal(sig);
        // Only the old target remains with its old bytes, so the handler removed the named
        // temporary before the process ended.
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"x.png"}) << strsignal(sig);
        EXPECT_EQ(readFile(dir.file("x.png")), OldContent) << strsignal(sig);
    }
}

} // namespace
