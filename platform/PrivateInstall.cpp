#include "platform/PrivateInstall.h"

#include "core/Failure.h"
#include "platform/posix/FileSystemErrors.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <cerrno>
#include <csignal>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
Failure failureOf(const QString &description, ErrorNumber code)
{
    return Failure(description.toStdString(), code);
}
} // namespace

QString TemporaryFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("TEMP");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir::tempPath();
}

QString PrivateFolderName()
{
    return QStringLiteral("valdremo-") + QString::number(geteuid());
}

PrivateFolder::PrivateFolder(const QString &parent, const QString &name)
{
    if (parent.isEmpty())
        throw failureOf(QStringLiteral("No temporary folder"), ErrorNumber::PathNotFound);
    path_ = QDir(parent).filePath(name);
    const QByteArray encoded = QFile::encodeName(path_);

    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST) {
        const int error = errno;
        throw failureOf(
            QStringLiteral("Cannot create %1: %2").arg(path_, QString::fromStdString(SystemErrorText(error))),
            error == ENOENT ? ErrorNumber::PathNotFound : ErrorNumber::PermissionDenied);
    }

    // Whether just made or found, judge what is there now, through a handle that never follows a
    // link and never blocks: a FIFO or device in its place is refused without being opened for I/O.
    fd_ = ::open(encoded.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        throw failureOf(QStringLiteral("Cannot read %1: %2").arg(path_, QString::fromStdString(SystemErrorText(error))),
                        ErrorNumber::PathNotFound);
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        const int error = errno;
        ::close(fd_);
        throw failureOf(QStringLiteral("Cannot read %1: %2").arg(path_, QString::fromStdString(SystemErrorText(error))),
                        ErrorNumber::PathNotFound);
    }
    const auto refuse = [&](const QString &why, ErrorNumber code) {
        ::close(fd_);
        fd_ = -1;
        throw failureOf(why.arg(path_), code);
    };
    if (S_ISLNK(info.st_mode))
        refuse(QStringLiteral("%1 is a symbolic link; refusing to use it"), ErrorNumber::PermissionDenied);
    if (!S_ISDIR(info.st_mode))
        refuse(QStringLiteral("%1 is not a folder"), ErrorNumber::PathNotFound);
    if (info.st_uid != geteuid())
        refuse(QStringLiteral("%1 belongs to another user; refusing to use it"), ErrorNumber::PermissionDenied);

    // A real folder of ours: now open it for working inside it (the same folder, as O_PATH pins it).
    const int folderFd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd_);
    fd_ = folderFd;
    if (fd_ < 0) {
        const int error = errno;
        throw failureOf(QStringLiteral("Cannot read %1: %2").arg(path_, QString::fromStdString(SystemErrorText(error))),
                        ErrorNumber::PermissionDenied);
    }
    if ((info.st_mode & 07777) != 0700 && ::fchmod(fd_, 0700) != 0) {
        const int error = errno;
        refuse(QStringLiteral("Cannot restrict access to %1: ") + QString::fromStdString(SystemErrorText(error)),
               ErrorNumber::PermissionDenied);
    }
}

PrivateFolder::~PrivateFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QString ExecutableFileName(const QString &baseName)
{
    return baseName; // no extension marks a program here
}

namespace {
std::atomic<unsigned> executableCounter{0};

bool writeAll(int fd, const QByteArray &block)
{
    qsizetype done = 0;
    while (done < block.size()) {
        const ssize_t n = ::write(fd, block.constData() + done, size_t(block.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool holdsExactly(int fd, const QByteArray &block)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() || info.st_nlink != 1
        || info.st_size != block.size())
        return false;
    QByteArray read(block.size(), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < read.size()) {
        const ssize_t n = ::pread(fd, read.data() + done, size_t(read.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return read == block;
}
} // namespace

namespace {
// The process number in "<baseName>-<process>-<n>", or 0 when the name is not of that form.
pid_t processOf(const QString &name, const QString &baseName)
{
    const QString prefix = baseName + QLatin1Char('-');
    const QString suffix = ExecutableFileName(QString()); // ".exe" where programs carry one
    if (!name.startsWith(prefix) || !name.endsWith(suffix))
        return 0;
    const QStringList parts =
        name.mid(prefix.size(), name.size() - prefix.size() - suffix.size()).split(QLatin1Char('-'));
    if (parts.size() != 2)
        return 0;
    bool processOk = false, countOk = false;
    const qlonglong process = parts[0].toLongLong(&processOk);
    parts[1].toUInt(&countOk);
    return processOk && countOk && process > 0 ? pid_t(process) : 0;
}
} // namespace

void RemoveLeftoverExecutables(const PrivateFolder &folder, const QString &baseName)
{
    const int fd = ::openat(folder.handle(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const pid_t process = processOf(QFile::decodeName(entry->d_name), baseName);
        if (process == 0 || process == ::getpid() || ::kill(process, 0) == 0 || errno != ESRCH)
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
            && info.st_uid == ::geteuid())
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

PrivateExecutable::PrivateExecutable(const PrivateFolder &folder, const QString &baseName, const QByteArray &block)
{
    const auto chooseName = [&] {
        const QString fileName =
            ExecutableFileName(QStringLiteral("%1-%2-%3").arg(baseName).arg(::getpid()).arg(++executableCounter));
        name_ = QFile::encodeName(fileName);
        path_ = QDir(folder.path()).filePath(fileName);
    };
    chooseName();
    const auto fail = [&](int error, const QString &why = QString()) {
        if (fileFd_ >= 0)
            ::close(fileFd_);
        fileFd_ = -1;
        if (folderFd_ >= 0) {
            ::unlinkat(folderFd_, name_.constData(), 0);
            ::close(folderFd_);
        }
        folderFd_ = -1;
        throw failureOf(QStringLiteral("Cannot write %1: %2")
                            .arg(path_, why.isEmpty() ? QString::fromStdString(SystemErrorText(error)) : why),
                        ErrorNumber::PermissionDenied);
    };

    folderFd_ = ::fcntl(folder.handle(), F_DUPFD_CLOEXEC, 0);
    if (folderFd_ < 0)
        fail(errno);
    // A new name, never an existing file or link: O_EXCL with O_NOFOLLOW. A name taken already (a
    // run that had this process number before) is left alone for the next one.
    int writing = -1;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        writing = ::openat(folderFd_, name_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
        if (writing >= 0 || errno != EEXIST)
            break;
        chooseName();
    }
    if (writing < 0) {
        const int error = errno;
        ::close(folderFd_);
        folderFd_ = -1;
        throw failureOf(
            QStringLiteral("Cannot write %1: %2").arg(path_, QString::fromStdString(SystemErrorText(error))),
            ErrorNumber::PermissionDenied);
    }
    const bool written = writeAll(writing, block) && ::fchmod(writing, 0700) == 0;
    const int writeError = errno;
    struct stat writtenInfo {};
    ::fstat(writing, &writtenInfo);
    // No descriptor open for writing may remain, or the system refuses to run the file.
    if (::close(writing) != 0 || !written)
        fail(written ? EIO : writeError);

    fileFd_ = ::openat(folderFd_, name_.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fileFd_ < 0)
        fail(errno);
    struct stat openInfo {};
    if (::fstat(fileFd_, &openInfo) != 0 || openInfo.st_dev != writtenInfo.st_dev
        || openInfo.st_ino != writtenInfo.st_ino || !holdsExactly(fileFd_, block))
        fail(EIO, QStringLiteral("what was written is not what reads back"));

    // The started program opens the file through the descriptor it inherits; check that this
    // system offers that way and that it leads to this very file.
    launchPath_ = QStringLiteral("/proc/self/fd/%1").arg(fileFd_);
    struct stat viaProc {};
    if (::stat(QFile::encodeName(launchPath_).constData(), &viaProc) != 0 || viaProc.st_dev != openInfo.st_dev
        || viaProc.st_ino != openInfo.st_ino)
        fail(ENOENT, QStringLiteral("/proc/self/fd is not available to run it from"));
}

PrivateExecutable::~PrivateExecutable()
{
    if (fileFd_ >= 0)
        ::close(fileFd_);
    if (folderFd_ >= 0) {
        ::unlinkat(folderFd_, name_.constData(), 0);
        ::close(folderFd_);
    }
}

std::function<void(QProcess &)> PrivateExecutable::launchPreparation() const
{
    const int fd = fileFd_;
    return [fd](QProcess &process) {
        // Runs in the new process just before the program starts: only there the descriptor
        // stays open across the start, so other programs this process starts never get it.
        process.setChildProcessModifier([fd] { ::fcntl(fd, F_SETFD, 0); });
    };
}

std::unique_ptr<PrivateExecutable> InstallPrivateExecutable(const QString &baseName, const QByteArray &block)
{
    const PrivateFolder folder(TemporaryFolder(), PrivateFolderName());
    RemoveLeftoverExecutables(folder, baseName);
    return std::make_unique<PrivateExecutable>(folder, baseName, block);
}
