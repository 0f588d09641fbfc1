#pragma once
// The one thread that commits stored records to the disk. Work is handed over from the frame
// thread and done in the order it was handed over; what it answers comes back on the frame
// thread, at the end of a frame, in the order it was answered. The frame thread never waits on
// the disk but where the loop is told to: tests and headless runs wait for the writer at the end
// of every frame (so that the same inputs give the same run, frame for frame); a window never
// waits, and neither does any frame once a quit has begun.
//
//     auto& w = eng::StorageWriter::instance();
//     w.post([=] { db->commit(...); }, [=] { tellTheGame(); });   // the job, then its answer
//
// The writer belongs to the storage owner (eng::Storage), made in main; instance() is the writer
// of the owner in use (on the writer's own thread: that writer).
//
// A Slot is work handed over again and again (one record's saves): while it waits, handing it
// over again only changes what it will write, so a slow disk never lets saves pile up, and
// handing one over allocates nothing.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/runtime/Callback.h"

namespace eng {

class StorageWriter {
public:
    using Clock = std::chrono::steady_clock;

    class Slot {
    public:
        virtual ~Slot() = default;
        // On the writer thread, once for every time it was handed over and taken up.
        virtual void write() = 0;

    private:
        friend class StorageWriter;
        // Guarded by the writer's lock; they count only for the writer of `epoch_` (each writer,
        // and each restart of one in a forked process, has an epoch of its own).
        bool queued_ = false;
        bool running_ = false;
        std::uint64_t epoch_ = 0;
    };

    // Starts the thread. Made by the storage owner (eng::Storage), not by the game.
    StorageWriter();
    // Stops the thread: the piece of work being done ends first; what still waits is dropped
    // (with a log line). The owner has written what it wanted written before (Storage::quit).
    ~StorageWriter();
    StorageWriter(const StorageWriter&) = delete;
    StorageWriter& operator=(const StorageWriter&) = delete;

    // The writer of the storage owner in use; on a writer's own thread, that writer. A storage
    // owner must exist.
    static StorageWriter& instance();
    // Whether a storage owner exists now.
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
    bool waitIdleUntil(Clock::time_point until);

    // Frame thread: runs the answers of the work done since, in order.
    void deliver();
    // Frame thread: waits until no work waits or runs, running the answers (and, in turn, the
    // work they hand over) until nothing is left. false when `limit` ran out first.
    bool drain(std::chrono::milliseconds limit = std::chrono::milliseconds::max());
    bool drainUntil(Clock::time_point until);
    // The loop's end of a frame: drain where the loop waits for the writer, else deliver.
    void endOfFrame();

    // Whether the loop waits for the writer at the end of every frame (it does, until told not to).
    void setWaitEachFrame(bool wait);
    bool waitsEachFrame() const { return waitEachFrame_; }

    // Frame thread: the quit has begun (the window closed, a quit signal). From now on no frame
    // waits for the writer; the quit's time counts from the first call.
    void beginQuit();
    std::optional<Clock::time_point> quitBegan() const { return quitBegan_; }
    // Frame thread: the quit gave up on the disk. The piece of work in hand ends; what waits
    // behind it is dropped (counted in the writer's last log line). Work handed over later is
    // still done, so a read that must go through the writer does not hang.
    void giveUp();
    // From a signal handler: a quit is on its way, so a frame waiting for the writer stops
    // waiting (async-signal-safe).
    static void noteQuitSignal();

    // The slot's owner is going away: what it handed over is written first (for at most
    // `limit`; then what still waits is dropped, with a log line). Returns once the writer is
    // done with the slot.
    void finish(Slot& slot, std::chrono::milliseconds limit = std::chrono::milliseconds(2000));
    bool onWriterThread() const;
    // Work handed over and not finished.
    bool busy() const;

    // The answers not yet delivered, taken (a newer owner's writer delivers them in their order).
    std::vector<Callback> takeAnswers();
    void adoptAnswers(std::vector<Callback> answers);

private:
    struct Shared;
    static void run(StorageWriter* self, Shared* s);
    bool onWriterThreadLocked() const;
    bool drainImpl(Clock::time_point until, bool untilQuitSignal);
    void start();
    static void beforeFork();
    static void afterForkInParent();
    static void afterForkInChild();
    Shared* s_ = nullptr;
    std::thread* thread_ = nullptr;
    std::vector<Callback> delivering_;  // frame thread only
    bool waitEachFrame_ = true;
    std::optional<Clock::time_point> quitBegan_;
    // The writers alive in this process (for a fork), under the registry's lock.
    StorageWriter* older_ = nullptr;
    StorageWriter* newer_ = nullptr;
};

}  // namespace eng
