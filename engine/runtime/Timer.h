#pragma once
// Repeating timers on the loop's clock (the Timers phase of each step). A 1000 ms timer ticks
// every 30 frames.
//
//  - start() on a running timer changes nothing: the next tick keeps its phase;
//  - a stopped timer started again ticks first one full interval after that start (the part
//    of an interval that had passed before the stop is not counted);
//  - stop() on a stopped timer changes nothing; reset() stops it and sets the count to 0.
//
// A Timer may be made before any Loop exists (class-level timers): it joins the current loop
// when started. When that loop goes away the timer is simply stopped.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/Loop.h"

namespace eng {

class TimerSystem;

class Timer {
public:
    // delayMs: the interval; repeatCount 0 repeats without end.
    explicit Timer(double delayMs = 1000.0, int repeatCount = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start();
    void stop();
    void reset();
    bool running() const { return running_; }
    double delay() const { return delayMs_; }
    // Takes effect from the next start.
    void setDelay(double ms) { delayMs_ = ms; }
    int currentCount() const { return count_; }
    int repeatCount() const { return repeatCount_; }

    // The tick listener (one per timer; a later call replaces it).
    void setOnTick(std::function<void()> fn) { onTick_ = std::make_shared<const std::function<void()>>(std::move(fn)); }
    template <class T>
    void setOnTick(T* obj, void (T::*fn)()) {
        setOnTick([obj, fn] { (obj->*fn)(); });
    }
    // Runs once when a timer with a repeat count has ticked its last.
    void setOnComplete(std::function<void()> fn) {
        onComplete_ = std::make_shared<const std::function<void()>>(std::move(fn));
    }

private:
    friend class TimerSystem;
    double delayMs_;
    int repeatCount_;
    int count_ = 0;
    bool running_ = false;
    double nextTick_ = 0;  // loop seconds
    TimerSystem* system_ = nullptr;
    // Shared so that a listener may replace itself while it runs, without a copy per tick.
    std::shared_ptr<const std::function<void()>> onTick_;
    std::shared_ptr<const std::function<void()>> onComplete_;
};

// The timers of one loop, run in the Timers phase in the order they first started.
class TimerSystem : public LoopPart {
public:
    explicit TimerSystem(Loop& loop);
    ~TimerSystem() override;
    void run();

private:
    friend class Timer;
    void add(Timer* t);
    void remove(Timer* t);
    Loop& loop_;
    std::vector<Timer*> timers_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace eng
