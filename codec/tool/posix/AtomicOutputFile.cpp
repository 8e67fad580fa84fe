#include "codec/AtomicOutputFile.h"

#include "codec/CodecError.h"
#include "codec/SignalCleanup.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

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

// How long no run goes without writing to its temporary file: one left older than this was left by
// a run that was killed.
constexpr time_t StaleAfterSeconds = 24 * 60 * 60;

// The hidden name tried first for the temporary file of `name`; the next run for the same output
// looks there for one a killed run left behind.
std::string firstTemporaryName(const std::string &name)
{
    // Shortened so that the whole stays within the 255-byte limit.
    std::string hidden(1, '.');
    hidden.append(name, 0, 200).append(".partial");
    return hidden;
}

// A hidden name beside `name` that no one else uses: firstTemporaryName(), or when that is taken
// ".NAME.XXXXXX". `create` makes the file under a candidate and returns 0 or errno; EEXIST means
// try another. Returns the name that worked, or throws the errno.
template <class Create> std::string createUnderFreshName(const std::string &name, Create create)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = firstTemporaryName(name);
        if (attempt > 0) {
            unsigned char random[6] = {};
            if (::getrandom(random, sizeof random, 0) != sizeof random)
                throw errno;
            candidate.resize(candidate.size() - std::strlen("partial"));
            for (unsigned char r : random)
                candidate += letters[r % (sizeof letters - 1)];
        }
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
    try {
        locateTarget();
        inspectTarget();
        removeStaleTemporary();
        openTemporary(temporary);
    } catch (...) {
        discard();
        throw;
    }
}

// Sets folderFd_ and name_ to where the file goes: the target's folder and name or, for a link,
// those of the file at the end of the links, each followed by hand. In a sticky folder that everyone
// may write (like /tmp), a link is followed only when it is ours or the folder owner's: the rule the
// kernel applies with fs.protected_symlinks, applied here whatever that setting says, since another
// user's link there would otherwise get one of our files replaced.
void AtomicOutputFile::locateTarget()
{
    std::string place = target_;
    for (int links = 0;; ++links) {
        name_ = nameOf(place);
        if (name_.empty() || name_ == "." || name_ == "..")
            refuse("is a folder");
        if (name_.size() > NAME_MAX)
            fail("cannot write", ENAMETOOLONG);
        // A relative link is taken against the folder it lies in.
        const int folder =
            ::openat(folderFd_ >= 0 ? folderFd_ : AT_FDCWD, folderOf(place).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const int openError = errno;
        if (folderFd_ >= 0)
            ::close(folderFd_);
        folderFd_ = folder;
        if (folderFd_ < 0) {
            // Like cp: a file is not created where a dangling link points, which could be anywhere
            // its maker chose.
            if (links > 0 && openError == ENOENT)
                refuse("is a dangling symbolic link");
            fail("cannot write", openError);
        }
        struct stat st {};
        if (::fstatat(folderFd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                fail("cannot write", errno);
            if (links > 0)
                refuse("is a dangling symbolic link");
            return;
        }
        if (!S_ISLNK(st.st_mode))
            return;
        if (links == MaxLinks)
            fail("cannot write", ELOOP);
        if (plantedByAnotherUser(st))
            refuse("is another user's symbolic link in a shared folder");
        place = linkText();
    }
}

bool AtomicOutputFile::plantedByAnotherUser(const struct stat &link) const
{
    struct stat folder {};
    if (::fstat(folderFd_, &folder) != 0)
        fail("cannot write", errno);
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid;
}

std::string AtomicOutputFile::linkText() const
{
    std::vector<char> text(PATH_MAX);
    const ssize_t size = ::readlinkat(folderFd_, name_.c_str(), text.data(), text.size());
    if (size < 0)
        fail("cannot write", errno);
    if (size == 0 || std::size_t(size) == text.size())
        fail("cannot write", size == 0 ? ENOENT : ENAMETOOLONG);
    return std::string(text.data(), std::size_t(size));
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

// A killed run (SIGKILL, a power cut) may have left its temporary file under the first name tried.
// Ours, a plain file and older than any run takes, it goes. A run stopped for longer than that
// loses its temporary file and fails when renaming it, leaving the output as it was.
void AtomicOutputFile::removeStaleTemporary() const
{
    const std::string name = firstTemporaryName(name_);
    struct stat st {};
    if (::fstatat(folderFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1
        && ::time(nullptr) - st.st_mtime > StaleAfterSeconds)
        ::unlinkat(folderFd_, name.c_str(), 0);
}

void AtomicOutputFile::openTemporary(Temporary temporary)
{
    unnamed_ = temporary == Temporary::UnnamedWherePossible && openUnnamed();
    if (!unnamed_)
        createNamed();
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        fail("cannot write", errno);
    written_ = {uint64_t(st.st_dev), uint64_t(st.st_ino)};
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
    // Only our own file is renamed: a run stopped for long may have lost its temporary name to
    // removeStaleTemporary() of another, which the name may now belong to.
    struct stat st {};
    if (::fstatat(folderFd_, tempName_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || uint64_t(st.st_dev) != written_.device
        || uint64_t(st.st_ino) != written_.inode) {
        tempName_.clear();
        refuse("the temporary file was removed while being written");
    }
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
