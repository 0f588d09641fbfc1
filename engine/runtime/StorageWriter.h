#pragma once
// The one thread of the process that commits stored records to the disk. Work is handed over
// from the frame thread and done in the order it was handed over; what it answers comes back
// on the frame thread, at the end of a frame. The frame thread never waits on the disk but
// where the loop is told to: tests and headless runs wait for the writer at the end of every
// frame (so that the same inputs give the same run, frame for frame); a window never waits.
//
//     auto& w = eng::StorageWriter::instance();
//     w.post([=] { db->commit(...); }, [=] { tellTheGame(); });   // the job, then its answer
//
// A Slot is work handed over again and again (one record's saves): while it waits, handing it
// over again only changes what it will write, so a slow disk never lets saves pile up, and
// handing one over allocates nothing.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/runtime/Callback.h"

namespace eng {

class StorageWriter {
public:
    class Slot {
    public:
        virtual ~Slot() = default;
        // On the writer thread, once for every time it was handed over and taken up.
        virtual void write() = 0;

    private:
        friend class StorageWriter;
        // Guarded by the writer's lock; they count only for the writer of `epoch_` (a forked
        // process starts a writer of its own).
        bool queued_ = false;
        bool running_ = false;
        std::uint64_t epoch_ = 0;
    };

    static StorageWriter& instance();
    // Whether the writer has been used in this process.
    static bool exists();

    // Hands `job` over; `answer`, where given, runs on the frame thread once the job has run.
    void post(std::function<void()> job, Callback answer = {});
    // Hands the slot over; nothing happens where it waits already.
    void post(Slot& slot);
    // From a job or a slot's write: `fn` runs on the frame thread at the next delivery.
    void answer(Callback fn);

    // Runs `job` on the writer after the work handed over before it, and returns once it has
    // run (answers are not delivered meanwhile). On the writer thread it runs at once.
    void call(const std::function<void()>& job);
    // Waits until no work waits or runs, delivering nothing; false when `limit` ran out first.
    bool waitIdle(std::chrono::milliseconds limit = std::chrono::milliseconds::max());

    // Frame thread: runs the answers of the work done since, in order.
    void deliver();
    // Frame thread: waits until no work waits or runs, running the answers (and, in turn, the
    // work they hand over) until nothing is left. false when `limit` ran out first.
    bool drain(std::chrono::milliseconds limit = std::chrono::milliseconds::max());
    // The loop's end of a frame: drain where the loop waits for the writer, else deliver.
    void endOfFrame();

    // Whether the loop waits for the writer at the end of every frame (it does, until told not to).
    void setWaitEachFrame(bool wait);
    bool waitsEachFrame() const { return waitEachFrame_; }

    // The slot's owner is going away: what it handed over is written first (for at most
    // `limit`; then what still waits is dropped, with a log line). Returns once the writer is
    // done with the slot.
    void finish(Slot& slot, std::chrono::milliseconds limit = std::chrono::milliseconds(2000));
    bool onWriterThread() const;
    // Work handed over and not finished.
    bool busy() const;

    ~StorageWriter();

private:
    StorageWriter();
    struct Shared;
    static void run(Shared* s);
    bool onWriterThreadLocked() const;
    void start();
    static void beforeFork();
    static void afterForkInParent();
    static void afterForkInChild();
    Shared* s_ = nullptr;
    std::thread* thread_ = nullptr;
    std::vector<Callback> delivering_;  // frame thread only
    bool waitEachFrame_ = true;
};

}  // namespace eng
