#include "codec/FileByteReader.h"

#include "codec/CodecError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    const auto refuse = [fd](const std::string &reason) {
        ::close(fd);
        throw CodecError(ExitCode::InputUnreadable, reason);
    };
    if (::fstat(fd, &info) != 0)
        refuse(std::string("cannot open: ") + std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        refuse("is a folder");
    if (!S_ISREG(info.st_mode))
        refuse("not a regular file");
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        refuse(std::string("cannot open: ") + std::strerror(errno));
    return fd;
}

FileByteReader::FileByteReader(int fd, uint64_t begin, uint64_t end, std::size_t bufferSize)
    : fd_(fd), end_(end), fileOffset_(begin),
      // No larger than the range, and not zero-filled: pread writes every byte before it is read.
      capacity_(std::max<std::size_t>(1, std::size_t(std::min<uint64_t>(bufferSize, end > begin ? end - begin : 0)))),
      buffer_(new uint8_t[capacity_])
{}

bool FileByteReader::refill()
{
    pos_ = filled_ = 0;
    if (fileOffset_ >= end_)
        return false;
    const std::size_t want = std::size_t(std::min<uint64_t>(capacity_, end_ - fileOffset_));
    ssize_t got;
    do {
        got = ::pread(fd_, buffer_.get(), want, off_t(fileOffset_));
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        throw CodecError(ExitCode::InputUnreadable, std::string("read error: ") + std::strerror(errno));
    if (got == 0) {
        end_ = fileOffset_; // the file shrank while we read it
        return false;
    }
    filled_ = std::size_t(got);
    fileOffset_ += uint64_t(got);
    return true;
}

std::size_t FileByteReader::read(uint8_t *out, std::size_t n)
{
    std::size_t done = 0;
    while (done < n) {
        if (pos_ == filled_ && !refill())
            break;
        const std::size_t take = std::min(n - done, filled_ - pos_);
        std::memcpy(out + done, buffer_.get() + pos_, take);
        pos_ += take;
        done += take;
    }
    return done;
}
