#pragma once

#include "codec/OutputSink.h"

#include <string>
#include <vector>

// Output collected in a 256 KiB buffer and handed on in large writes, to whatever writeAll() of the
// platform's sink reaches (a file descriptor, a Windows handle). NAME is the output as messages
// name it: a failed write throws CodecError(OutputFailed) "cannot write NAME: reason".
class BufferedSink : public OutputSink
{
public:
    void write(const uint8_t *data, std::size_t size) override;
    // Writes out what the buffer holds.
    void flush();

protected:
    explicit BufferedSink(std::string name);
    const std::string &name() const { return name_; }
    // Writes all `size` bytes or throws.
    virtual void writeAll(const uint8_t *data, std::size_t size) = 0;

private:
    std::string name_;
    std::vector<uint8_t> buffer_;
};
