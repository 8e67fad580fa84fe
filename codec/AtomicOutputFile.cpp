#include "codec/AtomicOutputFile.h"

#include "codec/CodecError.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The pending temporary file, readable from a signal handler (which may only call
// async-signal-safe functions, so no std::string there).
char pendingPath[PATH_MAX + 1];
volatile sig_atomic_t havePending = 0;

const int cleanupSignals[] = {SIGTERM, SIGINT, SIGHUP};

void removePendingAndDie(int sig)
{
    if (havePending)
        ::unlink(pendingPath);
    // End the way the signal would have ended us, so the parent sees the real cause.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Blocks the cleanup signals for the lifetime of the object, so that the temporary file and its
// registration never disagree when a signal arrives.
class SignalBlock {
public:
    SignalBlock()
    {
        sigset_t set;
        sigemptyset(&set);
        for (int s : cleanupSignals)
            sigaddset(&set, s);
        sigprocmask(SIG_BLOCK, &set, &old_);
    }
    ~SignalBlock() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

private:
    sigset_t old_;
};

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The target's name, shortened so that the temporary name stays within the 255-byte name limit.
std::string nameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, 200);
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void AtomicOutputFile::installSignalCleanup()
{
    struct sigaction sa {};
    sa.sa_handler = removePendingAndDie;
    sigemptyset(&sa.sa_mask);
    for (int s : cleanupSignals)
        sigaddset(&sa.sa_mask, s);
    for (int s : cleanupSignals) {
        struct sigaction old {};
        // A signal the parent chose to ignore stays ignored.
        if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        sigaction(s, &sa, nullptr);
    }
}

AtomicOutputFile::AtomicOutputFile(const std::string& targetPath) : target_(targetPath), buffer_()
{
    buffer_.reserve(256 * 1024);
    // Hidden name beside the target, so the rename stays on one file system.
    std::string folder = folderOf(targetPath);
    std::string temp = (folder == "/" ? "" : folder) + "/." + nameOf(targetPath) + ".XXXXXX";
    if (temp.size() > PATH_MAX)
        throw CodecError(ExitCode::OutputFailed, "cannot write " + targetPath + ": " + std::strerror(ENAMETOOLONG));

    SignalBlock block;
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
        throw CodecError(ExitCode::OutputFailed, "cannot write " + targetPath + ": " + std::strerror(errno));
    tempPath_ = name.data();
    std::memcpy(pendingPath, name.data(), name.size());
    havePending = 1;
}

AtomicOutputFile::~AtomicOutputFile()
{
    if (!committed_)
        discard();
}

void AtomicOutputFile::discard()
{
    SignalBlock block;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (havePending) {
        ::unlink(tempPath_.c_str());
        havePending = 0;
    }
}

void AtomicOutputFile::fail(const std::string& what, int error)
{
    discard();
    committed_ = true;  // nothing left to clean up
    throw CodecError(ExitCode::OutputFailed, what + " " + target_ + ": " + std::strerror(error));
}

void AtomicOutputFile::write(const uint8_t* data, std::size_t size)
{
    if (buffer_.size() + size > buffer_.capacity())
        flush();
    if (size >= buffer_.capacity())
        writeAll(data, size);
    else
        buffer_.insert(buffer_.end(), data, data + size);
}

void AtomicOutputFile::flush()
{
    writeAll(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void AtomicOutputFile::writeAll(const uint8_t* p, std::size_t left)
{
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write", errno);
        }
        p += n;
        left -= std::size_t(n);
    }
}

void AtomicOutputFile::commit()
{
    flush();
    if (::fchmod(fd_, newFileMode()) != 0)
        fail("cannot write", errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail("cannot write", errno);
    SignalBlock block;
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0)
        fail("cannot replace", errno);
    havePending = 0;
    committed_ = true;
}
