#include "codec/FileByteReader.h"

#include "codec/InputFile.h"

#include <algorithm>
#include <cstring>

FileByteReader::FileByteReader(const InputFile &file, uint64_t begin, uint64_t end, std::size_t bufferSize)
    : file_(file), end_(end), fileOffset_(begin),
      // No larger than the range, and not zero-filled: a read writes every byte before it is read.
      capacity_(std::max<std::size_t>(1, std::size_t(std::min<uint64_t>(bufferSize, end > begin ? end - begin : 0)))),
      buffer_(new uint8_t[capacity_])
{}

bool FileByteReader::refill()
{
    pos_ = filled_ = 0;
    if (fileOffset_ >= end_)
        return false;
    const std::size_t want = std::size_t(std::min<uint64_t>(capacity_, end_ - fileOffset_));
    const std::size_t got = file_.readAt(buffer_.get(), want, fileOffset_);
    if (got == 0) {
        end_ = fileOffset_; // the file shrank while we read it
        return false;
    }
    filled_ = got;
    fileOffset_ += got;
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
