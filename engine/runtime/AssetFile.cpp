/*
 * Checks a path by name, then checks the opened descriptor itself, passing the reason for a
 * refusal up through errno until it becomes text for the caller.
 */
#include "engine/runtime/AssetFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace eng {

int openRegularFile(const std::string& path, int flags) {
    int fd = -1;
    // Without O_NONBLOCK, opening a FIFO for reading would wait here for a writer.
    do fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    // Whatever stands under the name is checked as it was opened.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after close, which may itself change errno.
        errno = ENOTSUP;
        return -1;
    }
    // O_NONBLOCK was wanted for the open alone; the other status flags are kept.
    if (const int now = ::fcntl(fd, F_GETFL); now >= 0) ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK);
    return fd;
}

int openAssetFile(const std::string& path, std::string& error) {
    // Told apart before opening: opening some devices does something already.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = "not a file";
        return -1;
    }
    const int fd = openRegularFile(path, O_RDONLY);
    if (fd < 0) error = errno == ENOTSUP ? "not a file" : "cannot open the file";
    return fd;
}

bool readAssetFile(const std::string& path, std::string& out, std::string& error) {
    const int fd = openAssetFile(path, error);
    if (fd < 0) return false;
    // Cleared only once the file is open, so a failed open leaves `out` as it was; a failed read
    // leaves the part read so far.
    out.clear();
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            error = "cannot read the file";
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace eng
