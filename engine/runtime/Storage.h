#pragma once
// The one owner of the game's storage: the data folder's lock, the storage writer and the local
// store, made in that order and let go in reverse: the local store's file closed on the writer,
// the writer stopped, the lock let go last (once the writer has finished, or at the end of the
// process where it was given up). The game binary makes one in main, the test harness one for
// each boot, and a test binary one for its cases that use storage without a harness. An owner
// made while another lives stands in front of it until it goes (the older one's writer idle and
// its local store closed first, so that the two never write side by side).
//
//     eng::Storage storage({.dataDir = dir});
//     if (storage.locked() == eng::FolderLock::Outcome::InUse) return kFolderInUse;  // nothing made
//     ... the game ...
//     if (!storage.quit()) std::_Exit(rc);  // given up on the disk: the process ends now
//
// A quit ends within kQuitLimit of its start whatever the disk costs: what the writer has not
// written by then waits no longer (every write is a transaction of its own, so the files stay
// sound and the last save written stands).

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/runtime/FolderLock.h"
#include "engine/runtime/LocalStore.h"
#include "engine/runtime/StorageWriter.h"

namespace eng {

class Storage {
public:
    static constexpr std::chrono::milliseconds kQuitLimit{2000};

    struct Options {
        // Empty: no folder (the local store lives in memory until it is given one).
        std::filesystem::path dataDir;
        // Take the folder's lock first (when another game holds it, nothing else is made).
        bool lockFolder = true;
    };

    Storage();  // no folder, no lock
    explicit Storage(Options options);
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // Held, InUse (nothing else was made: open nothing, end) or Unlocked (no lock asked for, or
    // none could be had; lockProblem() says why).
    FolderLock::Outcome locked() const { return locked_; }
    const std::string& lockProblem() const { return lock_.problem(); }
    bool made() const { return writer_ != nullptr; }
    StorageWriter& writer() { return *writer_; }

    // The end of the run: what was handed over is written and its answers delivered (with the
    // work they hand over), until `limit` after the quit began (StorageWriter::beginQuit; else
    // from now). true once nothing is left; false when the limit ran out (logged): the writer
    // still works, nothing it may touch can be let go, and the game binary ends at once.
    bool quit(std::chrono::milliseconds limit = kQuitLimit);
    bool givenUp() const { return givenUp_; }

    // The owner in use (the newest alive); null when there is none.
    static Storage* current();
    // The local store of the owner in use.
    static LocalStore::Owned& localStore();

private:
    void link();
    void unlink();

    FolderLock lock_;
    FolderLock::Outcome locked_ = FolderLock::Outcome::Unlocked;
    std::unique_ptr<StorageWriter> writer_;
    std::unique_ptr<LocalStore::Owned> store_;
    bool givenUp_ = false;
    StorageWriter::Clock::time_point quitUntil_ = StorageWriter::Clock::time_point::max();
    Storage* older_ = nullptr;
    Storage* newer_ = nullptr;
};

}  // namespace eng
