#pragma once
// One game per data folder: the running game holds an advisory lock (flock) on a file of the
// folder for the whole run. The system lets go of it when the game ends, however it ends (a
// crash or a kill included), so a lock is never left behind. Taken before any file of the
// folder is opened; a second game finds it held and opens nothing.

#include <filesystem>
#include <string>

namespace eng {

class FolderLock {
public:
    static constexpr const char* kFileName = "orvellion.lock";
    // What a second game on the folder says before it ends.
    static constexpr const char* kInUse = "Orvellion is already running with this data folder";

    enum class Outcome {
        Held,      // this game has the folder
        InUse,     // another game has it: open nothing, end
        Unlocked,  // the lock could not be had for another reason (problem() says why): go on
    };

    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() { release(); }

    // Takes the lock of `dir` (the folder made, private, where it is missing), without waiting.
    Outcome take(const std::filesystem::path& dir);
    void release();
    bool held() const { return fd_ >= 0; }
    const std::string& problem() const { return problem_; }

private:
    int fd_ = -1;
    std::string problem_;
};

}  // namespace eng
