#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class InputFile;

// Reads a byte range of an open input file front to back through a small buffer, so that memory does not
// grow with the file. Read errors throw CodecError(InputUnreadable).
class FileByteReader
{
public:
    FileByteReader(const InputFile &file, uint64_t begin, uint64_t end, std::size_t bufferSize = 64 * 1024);

    // Next byte, or -1 at the end of the range.
    int next()
    {
        if (pos_ == filled_ && !refill())
            return -1;
        return buffer_[pos_++];
    }

    // The buffered bytes not yet consumed, refilling first when none are left; false at the end.
    bool buffered(const uint8_t *&data, std::size_t &size)
    {
        if (pos_ == filled_ && !refill())
            return false;
        data = buffer_.get() + pos_;
        size = filled_ - pos_;
        return true;
    }
    void consume(std::size_t n) { pos_ += n; }

    // Copies up to n bytes; returns how many were available.
    std::size_t read(uint8_t *out, std::size_t n);

    // Offset in the file of the next byte next() would return.
    uint64_t offset() const { return fileOffset_ - (filled_ - pos_); }

private:
    bool refill();

    const InputFile &file_;
    uint64_t end_;
    uint64_t fileOffset_; // file offset just after the buffered bytes
    std::size_t capacity_;
    std::unique_ptr<uint8_t[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t filled_ = 0;
};
