#pragma once
// One game per data folder: the running game holds an advisory lock (flock) on the folder itself
// for the whole run, and one on the folder's lock file where that is a file of its own (a
// symbolic link planted there is never followed, and cannot turn the lock off: the folder's
// lock holds all the same). The system lets go of both when the game ends, however it ends (a
// crash or a kill included), so a lock is never left behind. Taken before any file of the folder
// is opened; a second game finds either held and opens nothing.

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
    // Held where either lock was had; problem() then says why the other could not be (a link
    // at the lock file, say), or is empty.
    Outcome take(const std::filesystem::path& dir);
    void release();
    bool held() const { return folderFd_ >= 0 || fileFd_ >= 0; }
    const std::string& problem() const { return problem_; }

private:
    int folderFd_ = -1;
    int fileFd_ = -1;
    std::string problem_;
};

}  // namespace eng
