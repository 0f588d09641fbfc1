#include "engine/runtime/StorageWriter.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>

#include "engine/runtime/Guarded.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Storage.h"

namespace eng {

namespace {
// Room kept from the start, so that handing work over allocates nothing in play.
constexpr std::size_t kRoom = 64;
// How often a frame waiting for the writer looks whether a quit signal came.
constexpr auto kSignalLook = std::chrono::milliseconds(10);

// Every writer and every restart of one has an epoch of its own.
std::atomic<std::uint64_t> nextEpoch{1};
// A quit signal came (set by a signal handler).
std::atomic<bool> quitSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The writers alive, newest last, for a fork (a forked child restarts each).
std::mutex registryLock;
StorageWriter* newestWriter = nullptr;
std::once_flag forkHandlers;

// The writer whose thread this is.
thread_local StorageWriter* ownThread = nullptr;
}  // namespace

// What the frame thread and the writer thread share, under `lock`.
struct StorageWriter::Shared {
    struct Work {
        Slot* slot = nullptr;
        std::function<void()> job;
        Callback answer;
    };
    std::mutex lock;
    std::condition_variable wake;  // work was handed over, or the writer is to stop
    std::condition_variable idle;  // the writer finished a piece of work
    std::vector<Work> queue;       // waiting, oldest first (from head)
    std::size_t head = 0;
    bool running = false;  // a piece of work is being done
    bool stop = false;
    std::size_t dropped = 0;        // pieces of work still waiting when the writer stopped
    std::vector<Callback> answers;  // for the frame thread
    std::uint64_t epoch = nextEpoch.fetch_add(1);
    std::thread::id writer;

    Shared() {
        queue.reserve(kRoom);
        answers.reserve(kRoom);
    }
    bool idleNow() const { return !running && head >= queue.size(); }
};

StorageWriter& StorageWriter::instance() {
    if (ownThread) return *ownThread;
    Storage* owner = Storage::current();
    if (!owner || !owner->made()) {
        std::fputs("storage writer: used with no storage owner (eng::Storage) in this process\n", stderr);
        std::abort();
    }
    return owner->writer();
}

bool StorageWriter::exists() { return ownThread || (Storage::current() && Storage::current()->made()); }

StorageWriter::StorageWriter() {
    delivering_.reserve(kRoom);
    s_ = new Shared;
    // A forked process (the tests' players, killed at random) restarts the writers it has.
    std::call_once(forkHandlers, [] {
        pthread_atfork(&StorageWriter::beforeFork, &StorageWriter::afterForkInParent, &StorageWriter::afterForkInChild);
    });
    std::lock_guard r(registryLock);
    start();
    older_ = newestWriter;
    if (older_) older_->newer_ = this;
    newestWriter = this;
}

void StorageWriter::start() {
    Shared* s = s_;
    std::lock_guard g(s->lock);
    thread_ = new std::thread([this, s] { run(this, s); });
    s->writer = thread_->get_id();
}

StorageWriter::~StorageWriter() {
    {
        std::lock_guard r(registryLock);
        if (older_) older_->newer_ = newer_;
        if (newer_) newer_->older_ = older_;
        if (newestWriter == this) newestWriter = older_;
    }
    {
        std::lock_guard g(s_->lock);
        s_->stop = true;
    }
    s_->wake.notify_all();
    if (thread_ && thread_->joinable()) thread_->join();
    if (s_->dropped > 0)
        log::error("storage writer: stopped with {} pieces of work not written (the quit gave up on the disk)",
                   s_->dropped);
    delete thread_;
    delete s_;
}

// Each writer is taken between two pieces of work, its lock held over the fork: then its thread
// holds no other lock (a job's SQLite or file locks), and the child inherits none held.
void StorageWriter::beforeFork() {
    registryLock.lock();
    for (StorageWriter* w = newestWriter; w; w = w->older_) {
        std::unique_lock g(w->s_->lock);
        w->s_->idle.wait(g, [w] { return !w->s_->running; });
        g.release();  // held until after the fork
    }
}

void StorageWriter::afterForkInParent() {
    for (StorageWriter* w = newestWriter; w; w = w->older_) w->s_->lock.unlock();
    registryLock.unlock();
}

// The child has no writer threads: each writer's state (and the lock held for the fork) is left
// as it was, and a fresh thread starts with nothing handed over.
void StorageWriter::afterForkInChild() {
    for (StorageWriter* w = newestWriter; w; w = w->older_) {
        w->s_ = new Shared;
        w->thread_ = nullptr;  // the parent's thread object, of a thread this process does not have
        w->start();
    }
    registryLock.unlock();
}

bool StorageWriter::onWriterThread() const {
    std::lock_guard g(s_->lock);
    return onWriterThreadLocked();
}

void StorageWriter::post(std::function<void()> job, Callback answer) {
    {
        std::lock_guard g(s_->lock);
        s_->queue.push_back({nullptr, std::move(job), std::move(answer)});
    }
    s_->wake.notify_one();
}

void StorageWriter::post(Slot& slot) {
    {
        std::lock_guard g(s_->lock);
        if (slot.queued_ && slot.epoch_ == s_->epoch) return;
        slot.queued_ = true;
        slot.epoch_ = s_->epoch;
        s_->queue.push_back({&slot, {}, {}});
    }
    s_->wake.notify_one();
}

void StorageWriter::call(const std::function<void()>& job) {
    if (onWriterThread()) {
        job();
        return;
    }
    std::mutex doneLock;
    std::condition_variable doneCv;
    bool done = false;
    post([&] {
        job();
        std::lock_guard g(doneLock);
        done = true;
        doneCv.notify_all();
    });
    std::unique_lock g(doneLock);
    doneCv.wait(g, [&] { return done; });
}

bool StorageWriter::waitIdle(std::chrono::milliseconds limit) {
    if (limit == std::chrono::milliseconds::max()) return waitIdleUntil(Clock::time_point::max());
    return waitIdleUntil(Clock::now() + limit);
}

bool StorageWriter::waitIdleUntil(Clock::time_point until) {
    std::unique_lock g(s_->lock);
    auto idle = [this] { return s_->idleNow(); };
    if (until == Clock::time_point::max()) {
        s_->idle.wait(g, idle);
        return true;
    }
    return s_->idle.wait_until(g, until, idle);
}

void StorageWriter::answer(Callback fn) {
    std::lock_guard g(s_->lock);
    s_->answers.push_back(std::move(fn));
}

void StorageWriter::run(StorageWriter* self, Shared* s) {
    ownThread = self;
    std::unique_lock g(s->lock);
    for (;;) {
        s->wake.wait(g, [s] { return s->stop || s->head < s->queue.size(); });
        if (s->stop) {
            for (std::size_t i = s->head; i < s->queue.size(); ++i)
                if (s->queue[i].slot || s->queue[i].job) ++s->dropped;
            s->queue.clear();
            s->head = 0;
            return;
        }
        Shared::Work w = std::move(s->queue[s->head++]);
        if (s->head == s->queue.size()) {
            s->queue.clear();  // keeps its room
            s->head = 0;
        }
        s->running = true;
        if (w.slot) {
            w.slot->queued_ = false;
            w.slot->running_ = true;
        }
        g.unlock();
        guarded("storage writer: a write", [&] {
            if (w.slot) w.slot->write();
            else if (w.job) w.job();
        });
        g.lock();
        if (w.slot) w.slot->running_ = false;
        if (w.answer) s->answers.push_back(std::move(w.answer));
        s->running = false;
        s->idle.notify_all();
    }
}

void StorageWriter::deliver() {
    {
        std::lock_guard g(s_->lock);
        if (s_->answers.empty()) return;
        delivering_.swap(s_->answers);
    }
    for (auto& fn : delivering_) guarded("storage writer: an answer", fn);
    delivering_.clear();  // keeps its room
}

std::vector<Callback> StorageWriter::takeAnswers() {
    std::lock_guard g(s_->lock);
    std::vector<Callback> out;
    out.swap(s_->answers);
    s_->answers.reserve(kRoom);
    return out;
}

void StorageWriter::adoptAnswers(std::vector<Callback> answers) {
    if (answers.empty()) return;
    std::lock_guard g(s_->lock);
    answers.insert(answers.end(), std::make_move_iterator(s_->answers.begin()),
                   std::make_move_iterator(s_->answers.end()));
    s_->answers.swap(answers);
}

bool StorageWriter::busy() const {
    std::lock_guard g(s_->lock);
    return !s_->idleNow();
}

bool StorageWriter::drainImpl(Clock::time_point until, bool untilQuitSignal) {
    for (;;) {
        {
            std::unique_lock g(s_->lock);
            auto idle = [this] { return s_->idleNow(); };
            if (untilQuitSignal) {
                // Waits in short spells: a quit signal ends the wait (the quit's own bound rules).
                while (!s_->idle.wait_for(g, kSignalLook, idle))
                    if (quitSignalled.load(std::memory_order_relaxed)) return false;
            } else if (until == Clock::time_point::max()) {
                s_->idle.wait(g, idle);
            } else if (!s_->idle.wait_until(g, until, idle)) {
                return false;
            }
            if (s_->answers.empty()) return true;
        }
        deliver();  // answers may hand over more work
    }
}

bool StorageWriter::drain(std::chrono::milliseconds limit) {
    if (limit == std::chrono::milliseconds::max()) return drainUntil(Clock::time_point::max());
    return drainUntil(Clock::now() + limit);
}

bool StorageWriter::drainUntil(Clock::time_point until) { return drainImpl(until, false); }

void StorageWriter::endOfFrame() {
    if (waitEachFrame_ && !quitBegan_ && !quitSignalled.load(std::memory_order_relaxed))
        drainImpl(Clock::time_point::max(), true);
    else deliver();
}

void StorageWriter::setWaitEachFrame(bool wait) { waitEachFrame_ = wait; }

void StorageWriter::beginQuit() {
    if (!quitBegan_) quitBegan_ = Clock::now();
}

void StorageWriter::giveUp() {
    std::lock_guard g(s_->lock);
    for (std::size_t i = s_->head; i < s_->queue.size(); ++i) {
        Shared::Work& w = s_->queue[i];
        if (w.slot) w.slot->queued_ = false;
        if (w.slot || w.job) ++s_->dropped;
    }
    s_->queue.clear();
    s_->head = 0;
    s_->idle.notify_all();
}

void StorageWriter::noteQuitSignal() { quitSignalled.store(true, std::memory_order_relaxed); }

void StorageWriter::finish(Slot& slot, std::chrono::milliseconds limit) {
    std::unique_lock g(s_->lock);
    if (slot.epoch_ != s_->epoch) return;
    if (onWriterThreadLocked()) return;
    if (!s_->idle.wait_for(g, limit, [&] { return !slot.queued_ && !slot.running_; })) {
        if (slot.queued_)
            log::error("storage writer: a save still waited after {} ms; it is not written", limit.count());
        for (std::size_t i = s_->head; i < s_->queue.size(); ++i)
            if (s_->queue[i].slot == &slot) s_->queue[i].slot = nullptr;  // an empty piece of work now
        slot.queued_ = false;
        s_->idle.wait(g, [&] { return !slot.running_; });
    }
}

bool StorageWriter::onWriterThreadLocked() const { return std::this_thread::get_id() == s_->writer; }

}  // namespace eng
