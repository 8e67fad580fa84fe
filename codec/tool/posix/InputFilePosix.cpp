/*
 * Opens an input path only when it is a regular file, and takes its size and device/inode identity
 * from the same descriptor. readAt then reads by absolute offset with pread, so no shared file
 * position is involved.
 */
#include "codec/CodecError.h"
#include "codec/InputFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openRegularFileForReading(const std::string &path, struct stat &info)
{
    // O_NONBLOCK: opening a FIFO that nobody writes to would otherwise wait for a writer forever.
    // O_NOCTTY: a terminal given as input must not become our controlling terminal.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw CodecError(ExitCode::InputUnreadable, std::string("cannot open: ") + std::strerror(errno));
    // Closes the descriptor before throwing, so a refused input leaves no descriptor open.
    const auto refuse = [fd](const std::string &reason) {
        ::close(fd);
        throw CodecError(ExitCode::InputUnreadable, reason);
    };
    // The type is checked on the open descriptor rather than the path, so the type tested is that
    // of the file actually read.
    if (::fstat(fd, &info) != 0)
        refuse(std::string("cannot open: ") + std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        refuse("is a folder");
    if (!S_ISREG(info.st_mode))
        refuse("not a regular file");
    // Once the file is known to be regular, blocking reads are restored, since O_NONBLOCK was
    // needed only for the open.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        refuse(std::string("cannot open: ") + std::strerror(errno));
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
    // The count may be short, and it is 0 at or past the end of the file.
    return std::size_t(got);
}
