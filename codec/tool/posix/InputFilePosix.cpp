#include "codec/CodecError.h"
#include "codec/InputFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openRetrying(const char *path, int flags)
{
    int fd;
    do {
        fd = ::open(path, flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

[[noreturn]] void cannotOpen(int error)
{
    throw CodecError(ExitCode::InputUnreadable, std::string("cannot open: ") + std::strerror(error));
}

// Opens for reading the file that `handle` (O_PATH) names, through /proc so that it is that very file
// whatever its name names by now. Without /proc the name is opened again, non-blocking in case it
// names a FIFO by then; the caller compares what was opened with what was checked.
int reopenForReading(int handle, const std::string &path)
{
    // O_NOCTTY: a terminal given as input must not become our controlling terminal.
    const int fd = openRetrying(("/proc/self/fd/" + std::to_string(handle)).c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT)
        return fd;
    const int byName = openRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (byName < 0)
        return byName;
    const int flags = ::fcntl(byName, F_GETFL);
    if (flags < 0 || ::fcntl(byName, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(byName);
        errno = error;
        return -1;
    }
    return byName;
}

int openRegularFileForReading(const std::string &path, struct stat &info)
{
    // The type is decided on a handle that opens nothing (O_PATH): a FIFO's waiting writer is not
    // released and a device's driver is not called. Only a regular file is then opened for reading.
    const int handle = openRetrying(path.c_str(), O_PATH | O_CLOEXEC);
    if (handle < 0)
        cannotOpen(errno);
    const auto refuse = [handle](const std::string &reason) {
        ::close(handle);
        throw CodecError(ExitCode::InputUnreadable, reason);
    };
    struct stat checked {};
    if (::fstat(handle, &checked) != 0)
        refuse(std::string("cannot open: ") + std::strerror(errno));
    if (S_ISDIR(checked.st_mode))
        refuse("is a folder");
    if (!S_ISREG(checked.st_mode))
        refuse("not a regular file");
    const int fd = reopenForReading(handle, path);
    if (fd < 0)
        refuse(std::string("cannot open: ") + std::strerror(errno));
    ::close(handle);
    if (::fstat(fd, &info) != 0 || info.st_dev != checked.st_dev || info.st_ino != checked.st_ino) {
        ::close(fd);
        throw CodecError(ExitCode::InputUnreadable, "cannot open: the file was replaced while being opened");
    }
    return fd;
}

} // namespace

InputFile::InputFile(const std::string &path)
{
    struct stat st {};
    handle_ = openRegularFileForReading(path, st);
    size_ = uint64_t(st.st_size);
    identity_ = {uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

InputFile::~InputFile()
{
    ::close(int(handle_));
}

std::size_t InputFile::readAt(uint8_t *out, std::size_t n, uint64_t offset) const
{
    ssize_t got;
    do {
        got = ::pread(int(handle_), out, n, off_t(offset));
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        throw CodecError(ExitCode::InputUnreadable, std::string("read error: ") + std::strerror(errno));
    return std::size_t(got);
}
