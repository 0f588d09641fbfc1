#pragma once
// A gate a thread waits at until the test opens it: work that holds the storage writer (or a
// step inside it) where the test wants it held.
//
//     orv::test::Gate gate;
//     writer.post(gate.job());   // the writer waits at the gate
//     gate.waitEntered();
//     ...                        // the frame thread goes on meanwhile
//     gate.open();

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace orv::test {

class Gate {
public:
    // Waits at the gate until it is open.
    void pass() {
        std::unique_lock g(m_);
        entered_ = true;
        cv_.notify_all();
        cv_.wait(g, [this] { return open_; });
    }
    std::function<void()> job() {
        return [this] { pass(); };
    }
    // Returns once a thread waits at the gate (or has passed it).
    void waitEntered() {
        std::unique_lock g(m_);
        cv_.wait(g, [this] { return entered_; });
    }
    void open() {
        std::lock_guard g(m_);
        open_ = true;
        cv_.notify_all();
    }
    // Opened by another thread a moment from now: a wait that should last until then, but does
    // not, ends before it.
    std::thread openSoon() {
        return std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            open();
        });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool entered_ = false, open_ = false;
};

}  // namespace orv::test
