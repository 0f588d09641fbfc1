#pragma once
// A list of listeners keyed by (object, member function), run in registration order.
// Adding one that is already there changes nothing; adding or removing during a dispatch is
// safe: added ones first run at the next dispatch, removed ones do not run again.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <vector>

#include "engine/runtime/Log.h"
#include "engine/runtime/Loop.h"

namespace eng {

template <class... Args>
class ListenerList {
public:
    void add(const HandlerKey& key, std::function<void(Args...)> fn) {
        for (auto& e : entries_)
            if (e.alive && e.key == key) return;
        entries_.push_back({key, std::move(fn), true});
    }
    void remove(const HandlerKey& key) {
        for (auto& e : entries_)
            if (e.alive && e.key == key) e.alive = false, dirty_ = true;
        compactIfIdle();
    }
    void removeOwner(const void* owner) {
        for (auto& e : entries_)
            if (e.alive && e.key.owner == owner) e.alive = false, dirty_ = true;
        compactIfIdle();
    }
    bool has(const HandlerKey& key) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.alive && e.key == key; });
    }
    bool empty() const {
        return std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive; });
    }

    // Runs every listener registered before this call. A listener that throws is logged and
    // the rest still run.
    void dispatch(const char* what, Args... args) {
        ++depth_;
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!entries_[i].alive) continue;
            try {
                entries_[i].fn(args...);  // in place: removal only marks, the deque keeps it
            } catch (const std::exception& ex) {
                log::error("{} threw: {}", what, ex.what());
            } catch (...) {
                log::error("{} threw an unknown error", what);
            }
        }
        --depth_;
        compactIfIdle();
    }

private:
    struct Entry {
        HandlerKey key;
        std::function<void(Args...)> fn;
        bool alive = true;
    };
    void compactIfIdle() {
        if (depth_ != 0 || !dirty_) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
        dirty_ = false;
    }
    std::deque<Entry> entries_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace eng
