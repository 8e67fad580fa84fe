/*
 * Supplies the descriptor writes behind the buffered sink: writeAll loops until every byte is out,
 * since a single write may take only part of a buffer.
 */
#include "codec/FileDescriptorSink.h"

#include "codec/CodecError.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <unistd.h>

void FileDescriptorSink::writeAll(const uint8_t *p, std::size_t left)
{
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                // A descriptor the caller made non-blocking (a pipe as standard output): wait for room.
                pollfd ready{fd_, POLLOUT, 0};
                ::poll(&ready, 1, -1);
                continue;
            }
            throw CodecError(ExitCode::OutputFailed, "cannot write " + name() + ": " + std::strerror(errno));
        }
        // For example, with 4096 bytes offered and 1000 taken, p moves 1000 on and 3096 remain for
        // the next pass.
        p += n;
        left -= std::size_t(n);
    }
}
