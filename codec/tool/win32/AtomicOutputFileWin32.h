#pragma once

#include "codec/HandleSinkWin32.h"
#include "codec/InputFile.h"

#include <optional>
#include <string>

#include <windows.h>

// A file that appears under its name only when complete, the Windows form of AtomicOutputFile.
//
// The target may be missing or a regular file without the read-only attribute; a folder, a device
// (NUL, CON, COM1, "\\.\..."), a symbolic link or junction, and the input itself are refused before
// a byte is written. Bytes go to a temporary file beside the target that is marked for deletion
// from the moment it exists, so that however the process ends (Ctrl+C, TerminateProcess, a crash)
// the system removes it with the last handle. commit() lifts the mark and renames the open file
// over the target in one step.
class AtomicOutputFileWin32 : public OutputSink
{
public:
    // Throws CodecError: SameFile when the target is `input` under any name; OutputFailed when the
    // target is refused or the temporary file cannot be made.
    explicit AtomicOutputFileWin32(const std::string &targetPath, std::optional<FileIdentity> input = {});
    ~AtomicOutputFileWin32() override;
    AtomicOutputFileWin32(const AtomicOutputFileWin32 &) = delete;
    AtomicOutputFileWin32 &operator=(const AtomicOutputFileWin32 &) = delete;

    void write(const uint8_t *data, std::size_t size) override;
    // Puts the file in place. Throws CodecError like the constructor, for a target that changed.
    void commit();

    // The temporary file's full path while it exists (tests look for it).
    const std::wstring &temporaryPath() const { return tempPath_; }

private:
    bool targetExists() const;
    [[noreturn]] void refuse(const std::string &reason) const;
    [[noreturn]] void fail(const std::string &what, DWORD error) const;
    void createTemporary();
    bool markForDeletion(bool deleteOnClose);
    bool renameOverTarget(bool replace, DWORD &error);

    std::string target_; // as the user named it, for messages
    std::optional<FileIdentity> input_;
    std::wstring path_; // the target, absolute with the \\?\ prefix
    std::wstring tempPath_;
    HANDLE temp_ = INVALID_HANDLE_VALUE;
    std::optional<HandleSink> sink_;
    bool committed_ = false;
};
