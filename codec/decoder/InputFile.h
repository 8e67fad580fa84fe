#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A file to recognise under any name: device and inode (on Windows, volume serial and file index).
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
};

// An input file, opened for reading only and only when it is a regular file: a FIFO, a device, a
// terminal or a folder is refused by its type before a byte is read from it. One implementation
// per platform (InputFilePosix.cpp, InputFileWin32.cpp).
class InputFile
{
public:
    // Throws CodecError(InputUnreadable) with "cannot open: reason", "is a folder", "is a device" or
    // "not a regular file".
    explicit InputFile(const std::string &path);
    ~InputFile();
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    uint64_t size() const { return size_; }
    FileIdentity identity() const { return identity_; }

    // Reads up to n bytes at `offset`; returns how many were read, 0 at the end of the file. Read
    // errors throw CodecError(InputUnreadable) "read error: reason".
    std::size_t readAt(uint8_t *out, std::size_t n, uint64_t offset) const;

private:
    std::intptr_t handle_ = -1; // a file descriptor, or a Windows HANDLE
    uint64_t size_ = 0;
    FileIdentity identity_;
};
