/*
 * Writes an output file on Windows so that the target name only ever shows a complete file. The
 * constructor resolves the target to an extended-length path, refuses devices, folders, links,
 * read-only files and the input, and then creates an exclusively opened temporary file beside it,
 * marked for deletion. write hands bytes to a HandleSink on that handle. commit flushes, judges
 * the target again, lifts the mark and renames the open handle over the target; if any of that
 * fails, the mark goes back on. The destructor closes the handle, which removes the temporary file
 * unless commit succeeded.
 */
#include "codec/AtomicOutputFileWin32.h"

#include "codec/CodecError.h"
#include "codec/WindowsErrorWin32.h"
#include "codec/WindowsPathWin32.h"

#include <cstring>
#include <random>
#include <vector>

AtomicOutputFileWin32::AtomicOutputFileWin32(const std::string &targetPath, std::optional<FileIdentity> input)
    : target_(targetPath), input_(input)
{
    DWORD error = 0;
    path_ = extendedLengthPath(targetPath, error);
    if (path_.empty())
        fail("cannot write", error);
    if (namesDevice(path_))
        refuse("is a device");
    const std::wstring name = lastComponent(path_);
    if (name.empty() || name == L"." || name == L"..")
        refuse("is a folder");
    // The result is not needed here; the call is made for the refusals and the SameFile error it
    // throws.
    targetExists();
    createTemporary();
    // The sink writes to the temporary handle but uses the target's name in its messages.
    sink_.emplace(temp_, target_);
}

AtomicOutputFileWin32::~AtomicOutputFileWin32()
{
    if (temp_ == INVALID_HANDLE_VALUE)
        return;
    // Re-marked before closing, so an uncommitted file goes with the handle whatever state a
    // failed commit left behind.
    if (!committed_)
        markForDeletion(true);
    ::CloseHandle(temp_);
}

void AtomicOutputFileWin32::refuse(const std::string &reason) const
{
    throw CodecError(ExitCode::OutputFailed, "cannot write " + target_ + ": " + reason);
}

void AtomicOutputFileWin32::fail(const std::string &what, DWORD error) const
{
    throw CodecError(ExitCode::OutputFailed, what + " " + target_ + ": " + windowsErrorText(error));
}

// The target as it is now: false when missing, true for a regular file we may replace; anything
// else throws. Links are not followed: the link itself is judged (and refused).
bool AtomicOutputFileWin32::targetExists() const
{
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened, and FILE_FLAG_OPEN_REPARSE_POINT opens a
    // link itself rather than what it points at. Only attributes are requested and every kind of
    // sharing is allowed, so a target that is open elsewhere can still be examined.
    HANDLE h =
        ::CreateFileW(path_.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return false;
        fail("cannot write", error);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(h, &info);
    // Read at once, before GetFileType or CloseHandle can change the last error.
    const DWORD error = ::GetLastError();
    const DWORD type = ::GetFileType(h);
    ::CloseHandle(h);
    // The device check comes before the information check, so a device whose information cannot be
    // read is still reported as a device.
    if (type != FILE_TYPE_DISK)
        refuse("is a device");
    if (!known)
        fail("cannot write", error);
    // Volume serial and file index identify the file as device and inode do on POSIX; the index
    // halves are joined high << 32 | low, so high 1 and low 5 give 0x100000005.
    const FileIdentity found{info.dwVolumeSerialNumber, uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
    // Compared before the attribute checks, so a read-only name for the input reports SameFile
    // rather than a refusal.
    if (input_ && found.device == input_->device && found.inode == input_->inode)
        throw CodecError(ExitCode::SameFile, "refused: output " + target_ + " is the input file itself");
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        refuse("is a folder");
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        refuse("is a link (links are not followed on Windows)");
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        refuse("output is read-only");
    return true;
}

// ".NAME.XXXXXX" beside the target, created exclusively and marked for deletion at once.
void AtomicOutputFileWin32::createTemporary()
{
    // path_ always starts with a backslash prefix, so a last backslash is always found.
    const std::wstring folder = path_.substr(0, path_.find_last_of(L'\\'));
    // Cut to 200 characters so the temporary name, eight characters longer, stays within the limit
    // on one name component.
    const std::wstring name = lastComponent(path_).substr(0, 200);
    static const wchar_t letters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring candidate = folder + L"\\." + name + L".";
        for (int i = 0; i < 6; ++i)
            candidate += letters[random() % (sizeof letters / sizeof *letters - 1)];
        // CREATE_NEW fails if the name already exists, and sharing 0 keeps others from opening the
        // file; DELETE access is what the deletion mark and the rename need.
        temp_ = ::CreateFileW(candidate.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
        if (temp_ != INVALID_HANDLE_VALUE) {
            tempPath_ = candidate;
            break;
        }
        const DWORD error = ::GetLastError();
        // Only a name clash is retried; any other error fails at once.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            fail("cannot write", error);
    }
    // After 100 clashes in a row, the failure is reported as the file existing.
    if (temp_ == INVALID_HANDLE_VALUE)
        fail("cannot write", ERROR_FILE_EXISTS);
    // If the mark cannot be set, the file is closed and deleted by name before the error is
    // thrown.
    if (!markForDeletion(true)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(temp_);
        temp_ = INVALID_HANDLE_VALUE;
        ::DeleteFileW(tempPath_.c_str());
        fail("cannot write", error);
    }
}

bool AtomicOutputFileWin32::markForDeletion(bool deleteOnClose)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleteOnClose;
    // With DeleteFile set, the file goes when its last handle closes; clearing it keeps the file.
    return ::SetFileInformationByHandle(temp_, FileDispositionInfo, &disposition, sizeof disposition);
}

// Renames the open temporary file (not a name that could have changed) to the target.
bool AtomicOutputFileWin32::renameOverTarget(bool replace, DWORD &error)
{
    // FileNameLength counts bytes without a terminator; the buffer is the fixed structure plus
    // those bytes.
    const std::size_t nameBytes = path_.size() * sizeof(wchar_t);
    std::vector<uint8_t> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto *rename = reinterpret_cast<FILE_RENAME_INFO *>(buffer.data());
    rename->ReplaceIfExists = replace;
    // With no root directory, the name is taken as a full path, which path_ is.
    rename->RootDirectory = nullptr;
    rename->FileNameLength = DWORD(nameBytes);
    std::memcpy(rename->FileName, path_.data(), nameBytes);
    if (::SetFileInformationByHandle(temp_, FileRenameInfo, rename, DWORD(buffer.size())))
        return true;
    error = ::GetLastError();
    return false;
}

void AtomicOutputFileWin32::write(const uint8_t *data, std::size_t size)
{
    sink_->write(data, size);
}

// Between lifting the deletion mark and the rename, only a process killed at exactly that point
// leaves the temporary file behind.
void AtomicOutputFileWin32::commit()
{
    sink_->flush();
    // Checked again right before the name changes: the target may have changed while we wrote.
    bool exists = targetExists();
    // The mark is lifted before the rename because the mark stays with the file under its new
    // name.
    if (!markForDeletion(false))
        fail("cannot write", ::GetLastError());
    try {
        DWORD error = 0;
        bool renamed = renameOverTarget(exists, error);
        // If the target was missing when judged but appeared before the rename, the no-replace
        // rename fails with an exists error; the target is judged again and the rename is retried
        // once.
        if (!renamed && !exists && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
            exists = targetExists(); // someone made it meanwhile: replace it only if we may
            renamed = renameOverTarget(exists, error);
        }
        if (!renamed)
            fail("cannot replace", error);
    } catch (...) {
        // The mark goes back on, so the temporary file still vanishes with its handle.
        markForDeletion(true);
        throw;
    }
    // Closing is now only a close: the file has its final name and carries no mark.
    committed_ = true;
    ::CloseHandle(temp_);
    temp_ = INVALID_HANDLE_VALUE;
    tempPath_.clear();
}
