#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Where encoded bytes go: a file being written, or memory in tests and the fuzz target.
class OutputSink
{
public:
    virtual ~OutputSink() = default;
    virtual void write(const uint8_t *data, std::size_t size) = 0;
};

class MemorySink : public OutputSink
{
public:
    void write(const uint8_t *data, std::size_t size) override { bytes.insert(bytes.end(), data, data + size); }
    std::vector<uint8_t> bytes;
};

// Counts bytes and throws them away.
class NullSink : public OutputSink
{
public:
    void write(const uint8_t *, std::size_t size) override { written += size; }
    std::size_t written = 0;
};
