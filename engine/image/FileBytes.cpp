/*
 * Maps a whole file read-only, so its descriptor can be closed before open returns while the bytes
 * stay readable until the destructor unmaps them.
 */
#include "engine/image/FileBytes.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/runtime/AssetFile.h"

namespace eng::image {

FileBytes::~FileBytes() {
    if (map_ != nullptr) ::munmap(map_, size_);
}

bool FileBytes::open(const std::string& path, std::string& error) {
    const int fd = openAssetFile(path, error);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && st.st_size >= 0;
    // mmap refuses a length of zero, so an empty file succeeds unmapped, with null data and size
    // 0.
    if (ok && st.st_size > 0) {
        size_ = static_cast<std::size_t>(st.st_size);
        void* m = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (m == MAP_FAILED) ok = false;
        else map_ = m;
    }
    ::close(fd);
    if (!ok) {
        size_ = 0;
        error = "cannot read the file";
    }
    return ok;
}

}  // namespace eng::image
