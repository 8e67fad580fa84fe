#pragma once

#include "codec/FileDescriptorSink.h"
#include "codec/InputFile.h"

#include <cstdint>
#include <optional>
#include <string>

// A file that appears under its name only when complete, and only where the user asked for it.
//
// The target may be missing, a regular file the user may write, or a symbolic link to one (the file
// the link names is written and the link stays). Anything else is refused before a byte is written.
// Bytes go to an unnamed temporary file in the target's folder (O_TMPFILE), which commit() links into
// place, so that no signal, not even SIGKILL, can leave a file behind. Where the file system has no
// unnamed files, a hidden named one is used instead, removed on failure and, once
// installSignalCleanup() ran, on every signal that ends the process. A replaced file keeps its
// permission bits, and its owner and group when we run as root.
class AtomicOutputFile : public OutputSink
{
public:
    enum class Temporary { UnnamedWherePossible, Named };

    // Throws CodecError: SameFile when the target is `input` under any name; OutputFailed when the
    // target is refused or the temporary file cannot be created.
    explicit AtomicOutputFile(const std::string &targetPath, std::optional<FileIdentity> input = {},
                              Temporary temporary = Temporary::UnnamedWherePossible);
    ~AtomicOutputFile() override;
    AtomicOutputFile(const AtomicOutputFile &) = delete;
    AtomicOutputFile &operator=(const AtomicOutputFile &) = delete;

    void write(const uint8_t *data, std::size_t size) override;
    // Puts the file in place. Throws CodecError like the constructor, for a target that changed.
    void commit();

    bool isUnnamed() const { return unnamed_; }

    // Makes every signal that ends the process remove a pending named temporary file first.
    static void installSignalCleanup();

private:
    // What is kept of a target that is already there.
    struct Existing {
        unsigned mode = 0;
        unsigned owner = 0, group = 0;
    };
    std::optional<Existing> inspectTarget() const;
    [[noreturn]] void refuse(const std::string &reason) const;
    [[noreturn]] void fail(const std::string &what, int error) const;
    void openTemporary(Temporary temporary);
    bool openUnnamed();
    void createNamed();
    void keepOwnerAndMode(const std::optional<Existing> &existing);
    void linkIntoPlace(bool targetExists);
    void renameIntoPlace(bool targetExists);
    void discard();

    std::string target_; // as the user named it, for messages
    std::optional<FileIdentity> input_;
    int folderFd_ = -1; // the folder the file goes into: the target's, or that of the file a link names
    std::string name_;  // the file's name in that folder
    int fd_ = -1;
    bool unnamed_ = false;
    std::string procPath_; // /proc/self/fd/N of the unnamed file, to link it
    std::string tempName_; // the named temporary file in the folder, while there is one
    int cleanupHandle_ = -1;
    std::optional<FileDescriptorSink> sink_;
    bool committed_ = false;
};
