#pragma once

#include "codec/OutputSink.h"

#include <string>
#include <vector>

// A file that appears under its name only when complete. Bytes go to a temporary file in the
// target's folder; commit() renames it over the target. Without commit() (an exception, or a
// SIGTERM/SIGINT/SIGHUP once installSignalCleanup() ran) the temporary file is removed and the
// target stays as it was. One instance at a time per process.
class AtomicOutputFile : public OutputSink {
public:
    // Throws CodecError(OutputFailed) when the temporary file cannot be created.
    explicit AtomicOutputFile(const std::string& targetPath);
    ~AtomicOutputFile() override;
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

    void write(const uint8_t* data, std::size_t size) override;
    void commit();

    // Makes the three termination signals remove a pending temporary file before the process ends.
    static void installSignalCleanup();

private:
    void flush();
    void writeAll(const uint8_t* data, std::size_t size);
    [[noreturn]] void fail(const std::string& what, int error);
    void discard();

    std::string target_;
    std::string tempPath_;
    int fd_ = -1;
    std::vector<uint8_t> buffer_;
    bool committed_ = false;
};
