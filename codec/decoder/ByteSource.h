#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A file to recognise under any name: device and inode (on Windows, volume serial and file index).
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
};

// The bytes the decoder reads, by offset: an input file opened for reading (InputFile) or bytes
// already in memory (MemoryBytes), so that tests and the fuzzer need no file.
class ByteSource
{
public:
    virtual ~ByteSource() = default;

    virtual uint64_t size() const = 0;
    // Reads up to n bytes at `offset`; returns how many were read, 0 at the end. Read errors throw
    // CodecError(InputUnreadable) "read error: reason".
    virtual std::size_t readAt(uint8_t *out, std::size_t n, uint64_t offset) const = 0;
    // The file the bytes come from; all zero for bytes that are no file.
    virtual FileIdentity identity() const = 0;
};

// Bytes in memory, copied in.
class MemoryBytes final : public ByteSource
{
public:
    explicit MemoryBytes(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    MemoryBytes(const uint8_t *data, std::size_t size) : bytes_(data, data + size) {}

    uint64_t size() const override { return bytes_.size(); }
    std::size_t readAt(uint8_t *out, std::size_t n, uint64_t offset) const override;
    FileIdentity identity() const override { return {}; }

private:
    std::vector<uint8_t> bytes_;
};
