/*
 * Probes two Linux file-system traits the tests depend on: whether /dev/shm is a writable tmpfs,
 * and whether a folder's file system accepts O_TMPFILE opens.
 */
#include "PosixFileSystems.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

bool writableTmpfsAtDevShm()
{
    struct statfs fs {};
    return ::statfs("/dev/shm", &fs) == 0 && fs.f_type == TMPFS_MAGIC && ::access("/dev/shm", W_OK) == 0;
}

bool supportsUnnamedFiles(const std::string &folder)
{
    // The probe file has no name, so closing it leaves nothing in the folder.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}
