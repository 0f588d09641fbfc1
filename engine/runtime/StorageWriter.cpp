#include "engine/runtime/StorageWriter.h"

#include <pthread.h>

#include <atomic>

#include "engine/runtime/Guarded.h"
#include "engine/runtime/Log.h"

namespace eng {

namespace {
std::atomic<bool> made{false};
// Room kept from the start, so that handing work over allocates nothing in play.
constexpr std::size_t kRoom = 64;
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
    std::vector<Callback> answers;  // for the frame thread
    std::uint64_t epoch = 1;
    std::thread::id writer;

    Shared() {
        queue.reserve(kRoom);
        answers.reserve(kRoom);
    }
    bool idleNow() const { return !running && head >= queue.size(); }
};

StorageWriter& StorageWriter::instance() {
    static StorageWriter writer;
    return writer;
}

bool StorageWriter::exists() { return made.load(std::memory_order_acquire); }

StorageWriter::StorageWriter() {
    delivering_.reserve(kRoom);
    s_ = new Shared;
    start();
    // A forked process (the tests' players, killed at random) starts a writer of its own.
    pthread_atfork(&StorageWriter::beforeFork, &StorageWriter::afterForkInParent, &StorageWriter::afterForkInChild);
    made.store(true, std::memory_order_release);
}

void StorageWriter::start() {
    Shared* s = s_;
    thread_ = new std::thread([s] { run(s); });
    std::lock_guard g(s->lock);
    s->writer = thread_->get_id();
}

StorageWriter::~StorageWriter() {
    {
        std::lock_guard g(s_->lock);
        s_->stop = true;
    }
    s_->wake.notify_all();
    if (thread_ && thread_->joinable()) thread_->join();
    delete thread_;
    delete s_;
}

void StorageWriter::beforeFork() {
    if (exists()) instance().s_->lock.lock();
}

void StorageWriter::afterForkInParent() {
    if (exists()) instance().s_->lock.unlock();
}

// The child has no writer thread: its state (and the lock held for the fork) is left as it was,
// and a fresh writer starts with nothing handed over.
void StorageWriter::afterForkInChild() {
    if (!exists()) return;
    StorageWriter& w = instance();
    const std::uint64_t epoch = w.s_->epoch + 1;
    w.s_ = new Shared;
    w.s_->epoch = epoch;
    w.thread_ = nullptr;  // the parent's thread object, of a thread this process does not have
    w.start();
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
    std::unique_lock g(s_->lock);
    auto idle = [this] { return s_->idleNow(); };
    if (limit == std::chrono::milliseconds::max()) {
        s_->idle.wait(g, idle);
        return true;
    }
    return s_->idle.wait_for(g, limit, idle);
}

void StorageWriter::answer(Callback fn) {
    std::lock_guard g(s_->lock);
    s_->answers.push_back(std::move(fn));
}

void StorageWriter::run(Shared* s) {
    std::unique_lock g(s->lock);
    for (;;) {
        s->wake.wait(g, [s] { return s->stop || s->head < s->queue.size(); });
        if (s->head >= s->queue.size()) return;  // stopping, nothing left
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

bool StorageWriter::busy() const {
    std::lock_guard g(s_->lock);
    return !s_->idleNow();
}

bool StorageWriter::drain(std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const bool forever = limit == std::chrono::milliseconds::max();
    const auto until = forever ? Clock::time_point::max() : Clock::now() + limit;
    for (;;) {
        {
            std::unique_lock g(s_->lock);
            auto idle = [this] { return s_->idleNow(); };
            if (forever) s_->idle.wait(g, idle);
            else if (!s_->idle.wait_until(g, until, idle)) return false;
            if (s_->answers.empty()) return true;
        }
        deliver();  // answers may hand over more work
    }
}

void StorageWriter::endOfFrame() {
    if (waitEachFrame_) drain();
    else deliver();
}

void StorageWriter::setWaitEachFrame(bool wait) { waitEachFrame_ = wait; }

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
