#pragma once
// A list of listeners keyed by (object, member function), run in registration order.
// Adding one that is already there changes nothing; adding or removing during a dispatch is
// safe: added ones first run at the next dispatch, removed ones do not run again.
// A listener of an object and its method is kept inside the list, and the list keeps its room:
// adding and removing listeners allocates nothing once the list has held that many.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <vector>

#include "engine/runtime/Callback.h"
#include "engine/runtime/Guarded.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Loop.h"

namespace eng {

template <class... Args>
class ListenerList {
public:
    using Fn = BasicCallback<Args...>;
    // Room kept from the start: a screen or two listen to one kind of event at a time.
    static constexpr std::size_t kRoom = 16;

    ListenerList() {
        entries_.reserve(kRoom);
        added_.reserve(kRoom);
    }

    void add(const HandlerKey& key, Fn fn) {
        if (has(key)) return;
        // While the listeners run, new ones wait aside: the running one stays where it is.
        (depth_ > 0 ? added_ : entries_).push_back({key, std::move(fn), true});
    }
    void remove(const HandlerKey& key) {
        removeWhere([&](const Entry& e) { return e.key == key; });
    }
    void removeOwner(const void* owner) {
        removeWhere([&](const Entry& e) { return e.key.owner == owner; });
    }
    bool has(const HandlerKey& key) const {
        const auto is = [&](const Entry& e) { return e.alive && e.key == key; };
        return std::any_of(entries_.begin(), entries_.end(), is) || std::any_of(added_.begin(), added_.end(), is);
    }
    bool empty() const {
        const auto live = [](const Entry& e) { return e.alive; };
        return std::none_of(entries_.begin(), entries_.end(), live) && std::none_of(added_.begin(), added_.end(), live);
    }

    // Runs every listener registered before this call. A listener that throws is logged and
    // the rest still run.
    void dispatch(const char* what, Args... args) {
        ++depth_;
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!entries_[i].alive) continue;
            guarded(what, [&] { entries_[i].fn(args...); });  // in place: removal only marks, additions wait aside
        }
        --depth_;
        settle();
    }

private:
    struct Entry {
        HandlerKey key;
        Fn fn;
        bool alive = true;
    };
    template <class Pred>
    void removeWhere(Pred pred) {
        for (auto* list : {&entries_, &added_})
            for (auto& e : *list)
                if (e.alive && pred(e)) e.alive = false, dirty_ = true;
        settle();
    }
    // Outside any dispatch: the removed ones go, the ones added meanwhile join.
    void settle() {
        if (depth_ != 0) return;
        if (dirty_) {
            std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
            dirty_ = false;
        }
        for (auto& e : added_)
            if (e.alive) entries_.push_back(std::move(e));
        added_.clear();
    }
    std::vector<Entry> entries_;
    std::vector<Entry> added_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace eng
