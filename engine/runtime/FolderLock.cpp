#include "engine/runtime/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/runtime/LocalStoreFiles.h"

namespace eng {

FolderLock::Outcome FolderLock::take(const std::filesystem::path& dir) {
    release();
    problem_.clear();
    if (std::string error; !storefile::makePrivateFolder(dir, error)) {
        problem_ = dir.string() + ": " + error;
        return Outcome::Unlocked;
    }
    const auto file = dir / kFileName;
    int fd = storefile::openPrivate(file, O_RDWR | O_CREAT, problem_);
    // A read-only folder (or file) still takes a lock on a file that is there.
    if (fd < 0 && problem_.find("symbolic link") == std::string::npos) {
        std::string again;
        fd = storefile::openPrivate(file, O_RDONLY, again);
        if (fd >= 0) problem_.clear();
    }
    if (fd < 0) {
        problem_ = file.string() + ": " + problem_;
        return Outcome::Unlocked;
    }
    int rc = 0;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        fd_ = fd;
        return Outcome::Held;
    }
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) {
        problem_ = kInUse;
        return Outcome::InUse;
    }
    problem_ = file.string() + ": " + std::strerror(why);
    return Outcome::Unlocked;
}

void FolderLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // the lock goes with the last descriptor of the open file
    fd_ = -1;
}

}  // namespace eng
