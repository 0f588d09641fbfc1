/*
 * Keeps a list of listeners per object and runs the matching ones for an event, on the target
 * alone or up the bubbleParent() chain. Listeners may add or remove listeners, dispatch again or
 * destroy the dispatcher while it runs. For that, removal only clears an alive flag, depth_ counts
 * the nested runs, and the dead entries are erased when the outermost run ends. The life_ token
 * tells a running dispatch whether its object still exists.
 */
#include "engine/display/Event.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace eng {

namespace {
// Shared by all dispatchers, so a token from one does not match a listener on another.
ListenerId g_nextListenerId = 1;
}

// The token's value is never read; only whether it still exists matters.
EventDispatcher::EventDispatcher() : life_(std::make_shared<int>(0)) {}

EventDispatcher::~EventDispatcher() = default;

ListenerId EventDispatcher::addEventListener(const std::string& type, std::function<void(Event&)> fn) {
    const ListenerId id = g_nextListenerId++;
    addKeyed(type, HandlerKey::of(nullptr, static_cast<std::uintptr_t>(id)), std::move(fn));
    return id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
    removeKeyed(type, HandlerKey::of(nullptr, static_cast<std::uintptr_t>(id)));
}

void EventDispatcher::addKeyed(const std::string& type, const HandlerKey& key, std::function<void(Event&)> fn) {
    // A duplicate is dropped and the first entry keeps its place. Dead entries do not count, so a
    // listener removed and added again during a dispatch gets a new entry at the end.
    for (const auto& l : listeners_)
        if (l->alive && l->key == key && l->type == type) return;
    listeners_.push_back(std::make_shared<Listener>(Listener{type, key, std::move(fn), true}));
}

void EventDispatcher::removeKeyed(const std::string& type, const HandlerKey& key) {
    for (auto& l : listeners_) {
        if (l->alive && l->key == key && l->type == type) {
            l->alive = false;
            dirty_ = true;
        }
    }
    compactIfIdle();
}

bool EventDispatcher::hasKeyed(const std::string& type, const HandlerKey& key) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const auto& l) { return l->alive && l->key == key && l->type == type; });
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    for (auto& l : listeners_) {
        if (l->alive && (type.empty() || l->type == type)) {
            l->alive = false;
            dirty_ = true;
        }
    }
    compactIfIdle();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const auto& l) { return l->alive && l->type == type; });
}

void EventDispatcher::compactIfIdle() {
    // Erasing during a run would shift the entries under the index that invokeListeners() is
    // walking.
    if (depth_ != 0 || !dirty_) return;
    std::erase_if(listeners_, [](const auto& l) { return !l->alive; });
    dirty_ = false;
}

bool EventDispatcher::invokeListeners(Event& event) {
    std::weak_ptr<int> life = life_;
    struct Depth {
        EventDispatcher* self;
        std::weak_ptr<int>& life;
        ~Depth() {
            // After a listener has destroyed the dispatcher, depth_ and the list are gone, so the
            // guard must leave them alone.
            if (life.expired()) return;
            --self->depth_;
            self->compactIfIdle();
        }
    } guard{this, life};
    ++depth_;
    event.currentTarget_ = this;
    // The count is fixed up front, so listeners added during this run wait for the next one.
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The copied pointer also keeps the running function alive if its dispatcher is destroyed.
        std::shared_ptr<Listener> l = listeners_[i];  // the vector may grow meanwhile
        if (!l->alive || l->type != event.type()) continue;
        l->fn(event);
        if (life.expired()) return false;
        if (event.stoppedNow_) break;
    }
    return true;
}

void EventDispatcher::dispatchEvent(Event& event) {
    event.target_ = this;
    // Cleared on each send, so an event object that was stopped once can be dispatched again.
    event.stopped_ = event.stoppedNow_ = false;
    if (!event.bubbles()) {
        invokeListeners(event);
        event.currentTarget_ = nullptr;
        return;
    }
    // The path is fixed before any listener runs; objects destroyed on the way are skipped.
    // The usual depths fit on the stack, so a touch or a message allocates nothing here.
    using Stop = std::pair<EventDispatcher*, std::weak_ptr<int>>;
    constexpr std::size_t kOnStack = 16;
    std::size_t depth = 0;
    for (EventDispatcher* d = this; d != nullptr; d = d->bubbleParent()) ++depth;
    std::array<Stop, kOnStack> shallow;
    // A path of 16 objects still fits the array; the 17th makes the vector take over, which
    // otherwise stays empty and allocates nothing.
    std::vector<Stop> deep(depth > kOnStack ? depth : 0);
    Stop* path = depth > kOnStack ? deep.data() : shallow.data();
    std::size_t n = 0;
    for (EventDispatcher* d = this; d != nullptr && n < depth; d = d->bubbleParent()) path[n++] = {d, d->life_};
    for (std::size_t i = 0; i < n; ++i) {
        // Each stop carries its own life token, because a listener lower down may have destroyed
        // this ancestor.
        if (path[i].second.expired()) continue;
        path[i].first->invokeListeners(event);
        if (event.stopped_) break;
    }
    event.currentTarget_ = nullptr;
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
    // The event lives only for this call, so a listener that needs it later has to copy it.
    Event e(type, bubbles, std::move(data));
    dispatchEvent(e);
}

}  // namespace eng
