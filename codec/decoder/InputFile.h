#pragma once

#include "codec/ByteSource.h"

#include <cstddef>
#include <cstdint>
#include <string>

// An input file, opened for reading only and only when it is a regular file: a FIFO, a device, a
// terminal or a folder is refused by its type before a byte is read from it. One implementation
// per platform (InputFilePosix.cpp, InputFileWin32.cpp).
class InputFile final : public ByteSource
{
public:
    // Throws CodecError(InputUnreadable) with "cannot open: reason", "is a folder", "is a device" or
    // "not a regular file".
    explicit InputFile(const std::string &path);
    ~InputFile() override;
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    uint64_t size() const override { return size_; }
    FileIdentity identity() const override { return identity_; }

    std::size_t readAt(uint8_t *out, std::size_t n, uint64_t offset) const override;

private:
    std::intptr_t handle_ = -1; // a file descriptor, or a Windows HANDLE
    uint64_t size_ = 0;
    FileIdentity identity_;
};
