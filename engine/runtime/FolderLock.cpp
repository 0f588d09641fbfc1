#include "engine/runtime/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/runtime/LocalStoreFiles.h"

namespace eng {

namespace {

enum class Try { Locked, Held, Failed };

// An exclusive lock on `fd`, without waiting; closes it where none was had.
Try lockOrClose(int fd, int& why) {
    int rc = 0;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) return Try::Locked;
    why = errno;
    ::close(fd);
    return why == EWOULDBLOCK ? Try::Held : Try::Failed;
}

void note(std::string& problem, const std::string& what) { problem += (problem.empty() ? "" : "; ") + what; }

}  // namespace

FolderLock::Outcome FolderLock::take(const std::filesystem::path& dir) {
    release();
    problem_.clear();
    if (std::string error; !storefile::makePrivateFolder(dir, error)) {
        problem_ = dir.string() + ": " + error;
        return Outcome::Unlocked;
    }
    int why = 0;
    // The folder itself: no file planted in it can stand in for it.
    const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        note(problem_, dir.string() + ": " + std::strerror(errno));
    } else {
        switch (lockOrClose(folder, why)) {
            case Try::Locked: folderFd_ = folder; break;
            case Try::Held: problem_ = kInUse; return Outcome::InUse;
            case Try::Failed: note(problem_, dir.string() + ": " + std::strerror(why)); break;
        }
    }
    // The lock file, as games before the folder's lock took it.
    const auto file = dir / kFileName;
    std::string fileProblem;
    int fd = storefile::openPrivate(file, O_RDWR | O_CREAT, fileProblem);
    // A read-only folder (or file) still takes a lock on a file that is there.
    if (fd < 0 && fileProblem.find("symbolic link") == std::string::npos) {
        std::string again;
        fd = storefile::openPrivate(file, O_RDONLY, again);
        if (fd >= 0) fileProblem.clear();
    }
    if (fd < 0) {
        note(problem_, file.string() + ": " + fileProblem);
    } else {
        switch (lockOrClose(fd, why)) {
            case Try::Locked: fileFd_ = fd; break;
            case Try::Held:
                release();
                problem_ = kInUse;
                return Outcome::InUse;
            case Try::Failed: note(problem_, file.string() + ": " + std::strerror(why)); break;
        }
    }
    return held() ? Outcome::Held : Outcome::Unlocked;
}

void FolderLock::release() {
    // A lock goes with the last descriptor of its open file.
    if (fileFd_ >= 0) ::close(fileFd_);
    if (folderFd_ >= 0) ::close(folderFd_);
    fileFd_ = folderFd_ = -1;
}

}  // namespace eng
