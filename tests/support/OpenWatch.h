#pragma once

#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

// Tells whether anything opened one file since the watch began. A probe may look at a FIFO or a
// device node (stat) but must never open it: opening one can block, or act on the device.
class OpenWatch
{
public:
    explicit OpenWatch(const QString &path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0)
            watching_ = inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN) >= 0;
    }
    ~OpenWatch()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    OpenWatch(const OpenWatch &) = delete;
    OpenWatch &operator=(const OpenWatch &) = delete;

    bool watching() const { return watching_; }

    bool opened()
    {
        alignas(inotify_event) char buffer[4096];
        while (read(fd_, buffer, sizeof buffer) > 0)
            opened_ = true;
        return opened_;
    }

private:
    int fd_;
    bool watching_ = false;
    bool opened_ = false;
};
