#pragma once
// Answers "later": queues a callback on the game loop, to run at the start of a coming frame,
// never inside the call that asked. A callback whose owner is gone by then does not run.

#include <functional>
#include <memory>

namespace svc {

class Later {
public:
    Later();
    ~Later();
    Later(const Later&) = delete;
    Later& operator=(const Later&) = delete;

    // Runs fn at the start of the frame that is `frames` frames away (1 = the next frame;
    // 0 is taken as 1). Callbacks due in the same frame run in the order they were queued.
    // Returns false (and drops fn, with a log line) when no game loop runs.
    bool after(int frames, std::function<void()> fn);
    bool next(std::function<void()> fn) { return after(1, std::move(fn)); }

    // Drops every callback not yet run.
    void cancelAll();
    // Callbacks queued and not yet run or dropped.
    int pending() const { return *pending_; }

private:
    std::shared_ptr<int> token_;
    std::shared_ptr<int> pending_;
};

}  // namespace svc
