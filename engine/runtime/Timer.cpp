/*
 * Ticks timers against the loop's clock. A timer's first start on a loop gives it a slot in that
 * loop's TimerSystem, which it keeps through stops and restarts; run() walks the slots and fires
 * the listeners of timers that are due. Listeners may start, stop or destroy timers during that
 * walk, so removal only blanks a slot until the outermost run() is done.
 */
#include "engine/runtime/Timer.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/runtime/Guarded.h"
#include "engine/runtime/Log.h"

namespace eng {

namespace {
constexpr double kEps = 1e-7;  // seconds; the clock is a sum of frame steps

// Takes the shared_ptr by value, so the function being run stays alive even when the listener
// replaces itself or destroys its timer.
void guardedCall(std::shared_ptr<const std::function<void()>> fn, const char* what) {
    if (fn && *fn) guarded(what, *fn);
}
}  // namespace

Timer::Timer(double delayMs, int repeatCount) : delayMs_(delayMs), repeatCount_(repeatCount) {}

Timer::~Timer() {
    if (system_) system_->remove(this);
}

void Timer::start() {
    if (running_) return;
    if (!Loop::exists()) {
        log::error("timer started with no app loop; it stays stopped");
        return;
    }
    if (!(delayMs_ > 0) || !std::isfinite(delayMs_)) {
        log::error("timer with a bad interval ({} ms); it stays stopped", delayMs_);
        return;
    }
    Loop& loop = Loop::current();
    TimerSystem& sys = loop.part<TimerSystem>();
    if (system_ != &sys) {
        if (system_) system_->remove(this);
        sys.add(this);
    }
    running_ = true;
    nextTick_ = loop.seconds() + delayMs_ / 1000.0;
}

void Timer::stop() { running_ = false; }

void Timer::reset() {
    running_ = false;
    count_ = 0;
}

TimerSystem::TimerSystem(Loop& loop) : loop_(loop) {}

// Detaches timers that outlive the loop; otherwise their destructors would call into a dead
// system.
TimerSystem::~TimerSystem() {
    for (Timer* t : timers_) {
        if (!t) continue;
        t->system_ = nullptr;
        t->running_ = false;
    }
}

void TimerSystem::add(Timer* t) {
    timers_.push_back(t);
    t->system_ = this;
}

void TimerSystem::remove(Timer* t) {
    for (auto& p : timers_)
        if (p == t) p = nullptr;
    t->system_ = nullptr;
    if (depth_ == 0) {
        std::erase(timers_, nullptr);
    } else {
        dirty_ = true;
    }
}

void TimerSystem::run() {
    const double now = loop_.seconds();
    ++depth_;
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A timer started during this phase (nextTick in the future) waits a full interval.
        for (int guard = 0; guard < 1000; ++guard) {
            Timer* t = timers_[i];
            if (!t || !t->running_ || now + kEps < t->nextTick_) break;
            ++t->count_;
            // Steps from the due time, not from now, so late frames add no drift: a 10 ms timer
            // started at 0 and met at 0.0333 s ticks for 0.01, 0.02 and 0.03 s, then waits for
            // 0.04 s.
            t->nextTick_ += t->delayMs_ / 1000.0;
            const bool last = t->repeatCount_ > 0 && t->count_ >= t->repeatCount_;
            if (last) t->running_ = false;
            guardedCall(t->onTick_, "timer tick");
            // The tick may have destroyed the timer, so its slot is compared before t is touched
            // again.
            if (last && timers_[i] == t) guardedCall(t->onComplete_, "timer completion");
        }
    }
    if (--depth_ == 0 && dirty_) {
        std::erase(timers_, nullptr);
        dirty_ = false;
    }
}

}  // namespace eng
