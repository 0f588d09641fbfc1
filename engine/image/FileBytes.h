#pragma once
// A picture file's bytes as the readers take them.

#include <cstddef>
#include <string>

namespace eng::image {

// A file's bytes, mapped from the system's file cache (no copy, few page faults).
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();

    // False (with why) when the file cannot be opened or read, or is no regular file (never waits).
    bool open(const std::string& path, std::string& error);
    const unsigned char* data() const { return static_cast<const unsigned char*>(map_); }
    std::size_t size() const { return size_; }

private:
    void* map_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace eng::image
