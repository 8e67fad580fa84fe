#include "codec/AtomicOutputFile.h"

#include "codec/CodecError.h"
#include "codec/SignalCleanup.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string folderOf(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A hidden name beside `name` that no one else uses: ".NAME.XXXXXX", the name shortened so that the
// whole stays within the 255-byte limit. `create` makes the file under a candidate and returns 0 or
// errno; EEXIST means try another. Returns the name that worked, or throws the errno.
template <class Create> std::string createUnderFreshName(const std::string &name, Create create)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6] = {};
        if (::getrandom(random, sizeof random, 0) != sizeof random)
            throw errno;
        std::string candidate(1, '.');
        candidate.append(name, 0, 200).push_back('.');
        for (unsigned char r : random)
            candidate += letters[r % (sizeof letters - 1)];
        const int error = create(candidate);
        if (error == 0)
            return candidate;
        if (error != EEXIST)
            throw error;
    }
    throw EEXIST;
}

const char *kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "is a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device";
    if (S_ISFIFO(mode))
        return "is a FIFO";
    if (S_ISSOCK(mode))
        return "is a socket";
    if (S_ISLNK(mode))
        return "was replaced by a symbolic link while being written";
    return "not a regular file";
}

} // namespace

void AtomicOutputFile::installSignalCleanup()
{
    SignalCleanup::install();
}

AtomicOutputFile::AtomicOutputFile(const std::string &targetPath, std::optional<FileIdentity> input,
                                   Temporary temporary)
    : target_(targetPath), input_(input)
{
    // A link is followed to the file it names, which is then written in its own folder.
    std::string place = targetPath;
    struct stat named {};
    if (::lstat(targetPath.c_str(), &named) == 0) {
        if (S_ISDIR(named.st_mode))
            refuse("is a folder");
        if (S_ISLNK(named.st_mode)) {
            char *resolved = ::realpath(targetPath.c_str(), nullptr);
            if (!resolved) {
                // Like cp: a file is not created where a dangling link points, which could be
                // anywhere its maker chose.
                if (errno == ENOENT)
                    refuse("is a dangling symbolic link");
                fail("cannot write", errno);
            }
            place = resolved;
            std::free(resolved);
        }
    }
    name_ = nameOf(place);
    if (name_.empty() || name_ == "." || name_ == "..")
        refuse("is a folder");
    if (name_.size() > NAME_MAX)
        fail("cannot write", ENAMETOOLONG);

    folderFd_ = ::open(folderOf(place).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0)
        fail("cannot write", errno);
    try {
        inspectTarget();
        openTemporary(temporary);
    } catch (...) {
        discard();
        throw;
    }
}

AtomicOutputFile::~AtomicOutputFile()
{
    if (!committed_)
        discard();
}

void AtomicOutputFile::refuse(const std::string &reason) const
{
    throw CodecError(ExitCode::OutputFailed, "cannot write " + target_ + ": " + reason);
}

void AtomicOutputFile::fail(const std::string &what, int error) const
{
    throw CodecError(ExitCode::OutputFailed, what + " " + target_ + ": " + std::strerror(error));
}

// The target as it is now: missing, or a regular file we may replace. Anything else throws.
std::optional<AtomicOutputFile::Existing> AtomicOutputFile::inspectTarget() const
{
    struct stat st {};
    if (::fstatat(folderFd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        fail("cannot write", errno);
    }
    if (input_ && uint64_t(st.st_dev) == input_->device && uint64_t(st.st_ino) == input_->inode)
        throw CodecError(ExitCode::SameFile, "refused: output " + target_ + " is the input file itself");
    if (!S_ISREG(st.st_mode))
        refuse(kindOf(st.st_mode));
    // The rules the kernel applies to us, not the mode bits alone (root, ACLs, read-only mounts).
    if (::faccessat(folderFd_, name_.c_str(), W_OK, AT_EACCESS) != 0)
        errno == EACCES ? refuse("output is read-only") : fail("cannot write", errno);
    return Existing{unsigned(st.st_mode & 07777), unsigned(st.st_uid), unsigned(st.st_gid)};
}

void AtomicOutputFile::openTemporary(Temporary temporary)
{
    unnamed_ = temporary == Temporary::UnnamedWherePossible && openUnnamed();
    if (!unnamed_)
        createNamed();
    sink_.emplace(fd_, target_);
}

// False when the file system (or a kernel without O_TMPFILE, or a missing /proc) does not allow an
// unnamed file that can be linked into place later.
bool AtomicOutputFile::openUnnamed()
{
    fd_ = ::openat(folderFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return false;
        fail("cannot write", errno);
    }
    procPath_ = "/proc/self/fd/" + std::to_string(fd_);
    struct stat viaProc {
    }, direct{};
    if (::stat(procPath_.c_str(), &viaProc) == 0 && ::fstat(fd_, &direct) == 0 && viaProc.st_ino == direct.st_ino
        && viaProc.st_dev == direct.st_dev)
        return true;
    ::close(fd_);
    fd_ = -1;
    return false;
}

void AtomicOutputFile::createNamed()
{
    SignalBlock block;
    try {
        tempName_ = createUnderFreshName(name_, [this](const std::string &candidate) {
            fd_ = ::openat(folderFd_, candidate.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
            return fd_ < 0 ? errno : 0;
        });
    } catch (int error) {
        fail("cannot write", error);
    }
    cleanupHandle_ = SignalCleanup::remember(folderFd_, tempName_);
    if (cleanupHandle_ < 0)
        refuse("too many files being written at once");
}

void AtomicOutputFile::discard()
{
    SignalBlock block;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!tempName_.empty())
        ::unlinkat(folderFd_, tempName_.c_str(), 0);
    tempName_.clear();
    SignalCleanup::forget(cleanupHandle_);
    cleanupHandle_ = -1;
    if (folderFd_ >= 0)
        ::close(folderFd_);
    folderFd_ = -1;
}

void AtomicOutputFile::write(const uint8_t *data, std::size_t size)
{
    sink_->write(data, size);
}

void AtomicOutputFile::keepOwnerAndMode(const std::optional<Existing> &existing)
{
    if (!existing) {
        // An unnamed file already has the mode a new file gets (umask, default ACL).
        if (!unnamed_ && ::fchmod(fd_, newFileMode()) != 0)
            fail("cannot write", errno);
        return;
    }
    if (::geteuid() == 0) {
        if (::fchown(fd_, existing->owner, existing->group) != 0)
            fail("cannot keep the owner of", errno);
    } else {
        // Keeping the group works when we belong to it; otherwise the file gets our own group.
        (void)::fchown(fd_, uid_t(-1), existing->group);
    }
    // Set-user-ID and set-group-ID are not carried over to a file we made.
    if (::fchmod(fd_, existing->mode & 0777) != 0)
        fail("cannot write", errno);
}

void AtomicOutputFile::commit()
{
    sink_->flush();
    // Checked again right before the name changes: the target may have changed while we wrote.
    const std::optional<Existing> existing = inspectTarget();
    keepOwnerAndMode(existing);
    if (unnamed_) {
        linkIntoPlace(existing.has_value());
    } else {
        if (::close(fd_) != 0) {
            fd_ = -1;
            fail("cannot write", errno);
        }
        fd_ = -1;
        renameIntoPlace(existing.has_value());
    }
    discard(); // closes what is still open; the temporary name is gone by now
    committed_ = true;
}

// A new target is the unnamed file linked under its name: one step, nothing else ever visible. An
// existing target cannot be linked over, so the file is linked under a temporary name and renamed
// over the target; signals are blocked for those two calls, so only SIGKILL (or a power cut) in
// between can leave that name behind.
void AtomicOutputFile::linkIntoPlace(bool targetExists)
{
    SignalBlock block;
    if (!targetExists) {
        if (::linkat(AT_FDCWD, procPath_.c_str(), folderFd_, name_.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return;
        if (errno != EEXIST)
            fail("cannot write", errno);
        inspectTarget(); // someone made it meanwhile: replace it only if we may
    }
    try {
        tempName_ = createUnderFreshName(name_, [this](const std::string &candidate) {
            return ::linkat(AT_FDCWD, procPath_.c_str(), folderFd_, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                                               : errno;
        });
    } catch (int error) {
        fail("cannot write", error);
    }
    cleanupHandle_ = SignalCleanup::remember(folderFd_, tempName_);
    renameIntoPlace(true);
}

void AtomicOutputFile::renameIntoPlace(bool targetExists)
{
    SignalBlock block;
    // Onto a missing target only while it is still missing, so that nothing unchecked is replaced.
    if (!targetExists) {
        if (::renameat2(folderFd_, tempName_.c_str(), folderFd_, name_.c_str(), RENAME_NOREPLACE) == 0) {
            tempName_.clear();
            return;
        }
        if (errno == EEXIST)
            inspectTarget();      // someone made it meanwhile: replace it only if we may
        else if (errno != EINVAL) // EINVAL: the file system cannot promise "no replace"
            fail("cannot write", errno);
    }
    if (::renameat(folderFd_, tempName_.c_str(), folderFd_, name_.c_str()) != 0)
        fail("cannot replace", errno);
    tempName_.clear();
}
