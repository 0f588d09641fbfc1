#include "engine/runtime/Storage.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine/runtime/Log.h"

namespace eng {

namespace {
// The owners alive, newest first through older_ (made and let go on the frame thread; read from
// any thread).
std::atomic<Storage*> newestOwner{nullptr};
}  // namespace

Storage* Storage::current() { return newestOwner.load(std::memory_order_acquire); }

LocalStore::Owned& Storage::localStore() {
    Storage* owner = current();
    if (!owner || !owner->store_) {
        std::fputs("local store: used with no storage owner (eng::Storage) in this process\n", stderr);
        std::abort();
    }
    return *owner->store_;
}

Storage::Storage() : Storage(Options{}) {}

Storage::Storage(Options options) {
    if (options.lockFolder && !options.dataDir.empty()) {
        locked_ = lock_.take(options.dataDir);
        if (locked_ == FolderLock::Outcome::InUse) return;  // another game's folder: nothing is made
    }
    // The older owner stands aside: its writer idle and its local store closed, so that the two
    // never write side by side; what it answered is delivered by the new writer, in its order.
    std::vector<Callback> answers;
    if (Storage* older = current(); older && older->made()) {
        older->writer_->waitIdle();
        older->store_->close();
        answers = older->writer_->takeAnswers();
    }
    writer_ = std::make_unique<StorageWriter>();
    writer_->adoptAnswers(std::move(answers));
    store_ = std::make_unique<LocalStore::Owned>(*writer_, options.dataDir);
    link();
}

Storage::~Storage() {
    if (!made()) return;  // only the lock's try to let go
    // What was handed over is written (where the quit did not give up on it, and within its
    // time), the local store's file closed on the writer after it.
    if (!givenUp_ && writer_->drainUntil(quitUntil_)) store_->close();
    unlink();
    std::vector<Callback> answers = writer_->takeAnswers();
    writer_.reset();  // the thread stopped: nothing touches the store from now on
    store_.reset();
    // What the last work answered goes to the owner in use now, as it would have come at its
    // next frame.
    if (Storage* older = current(); older && older->made()) older->writer_->adoptAnswers(std::move(answers));
    // The lock goes last, with lock_.
}

bool Storage::quit(std::chrono::milliseconds limit) {
    if (!made()) return true;
    StorageWriter& w = *writer_;
    w.beginQuit();
    quitUntil_ =
        limit == std::chrono::milliseconds::max() ? StorageWriter::Clock::time_point::max() : *w.quitBegan() + limit;
    if (w.drainUntil(quitUntil_)) return true;
    givenUp_ = true;
    w.giveUp();
    log::error(
        "quitting: the disk took more than {} ms; what was still on its way to it is not written (what was "
        "written before stands)",
        limit.count());
    return false;
}

void Storage::link() {
    older_ = current();
    if (older_) older_->newer_ = this;
    newestOwner.store(this, std::memory_order_release);
}

void Storage::unlink() {
    if (newer_) newer_->older_ = older_;
    if (older_) older_->newer_ = newer_;
    if (current() == this) newestOwner.store(older_, std::memory_order_release);
    older_ = newer_ = nullptr;
}

}  // namespace eng
