#pragma once
// Events of the display tree: a type text, an optional payload, and a dispatcher that runs the
// listeners of a type in the order they were added. Bubbling events travel from the target up
// through its parents, each handled at once, before dispatchEvent returns to the sender.
//
// Listener identity: a member-function listener is keyed by (object, member function), so adding
// the same one twice leaves it once; a std::function listener gets a token to remove it with.
// Adding or removing listeners during a dispatch is safe: added ones first run at the next
// dispatch, removed ones do not run again. A dispatcher destroyed by one of its own listeners
// stops dispatching at once.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/runtime/Loop.h"

namespace eng {

class EventDispatcher;

namespace EventType {
inline constexpr const char* Added = "added";
inline constexpr const char* Removed = "removed";
inline constexpr const char* AddedToStage = "addedToStage";
inline constexpr const char* RemovedFromStage = "removedFromStage";
inline constexpr const char* Triggered = "triggered";
inline constexpr const char* Touch = "touch";
inline constexpr const char* Complete = "complete";
}  // namespace EventType

class Event {
public:
    explicit Event(std::string type, bool bubbles = false, std::any data = {})
        : type_(std::move(type)), bubbles_(bubbles), data_(std::move(data)) {}
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    // The object the event was sent to, and the one whose listeners run now.
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }
    template <class T>
    T* targetAs() const {
        return dynamic_cast<T*>(target_);
    }

    const std::any& data() const { return data_; }
    void setData(std::any d) { data_ = std::move(d); }

    // No further objects up the tree see the event; the current object's listeners still run.
    void stopPropagation() { stopped_ = true; }
    // As stopPropagation, and the current object's remaining listeners are skipped too.
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    bool propagationStopped() const { return stopped_; }

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_ = false;
    std::any data_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopped_ = false;
    bool stoppedNow_ = false;
};

// A non-owning reference that turns null once the object is destroyed.
template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(T* obj, std::weak_ptr<void> life) : obj_(obj), life_(std::move(life)) {}
    T* get() const { return life_.expired() ? nullptr : obj_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }

private:
    T* obj_ = nullptr;
    std::weak_ptr<void> life_;
};

using ListenerId = std::uint64_t;

class EventDispatcher {
public:
    EventDispatcher();
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // A std::function listener; the token removes it.
    ListenerId addEventListener(const std::string& type, std::function<void(Event&)> fn);
    void removeEventListener(const std::string& type, ListenerId id);

    // A member function taking the event (or a class derived from Event: the listener then runs
    // only for events of that class) or nothing.
    // When the listening object is itself a dispatcher (a display object) and is destroyed
    // before this one, its listeners are skipped rather than called on a dead object.
    template <class O, class T, class E>
    void addEventListener(const std::string& type, O* obj, void (T::*fn)(E&)) {
        static_assert(std::is_base_of_v<Event, E>, "listeners take an Event or a derived class");
        T* self = obj;
        addKeyed(type, HandlerKey::of(static_cast<const T*>(self), fn), [self, fn, life = lifetimeOf(self)](Event& e) {
            if (life.expired()) return;
            if constexpr (std::is_same_v<E, Event>) {
                (self->*fn)(e);
            } else {
                if (auto* derived = dynamic_cast<E*>(&e)) (self->*fn)(*derived);
            }
        });
    }
    template <class O, class T>
    void addEventListener(const std::string& type, O* obj, void (T::*fn)()) {
        T* self = obj;
        addKeyed(type, HandlerKey::of(static_cast<const T*>(self), fn), [self, fn, life = lifetimeOf(self)](Event&) {
            if (!life.expired()) (self->*fn)();
        });
    }
    template <class O, class T, class E>
    void removeEventListener(const std::string& type, O* obj, void (T::*fn)(E&)) {
        const T* self = obj;
        removeKeyed(type, HandlerKey::of(self, fn));
    }
    template <class O, class T>
    void removeEventListener(const std::string& type, O* obj, void (T::*fn)()) {
        const T* self = obj;
        removeKeyed(type, HandlerKey::of(self, fn));
    }
    template <class O, class T, class E>
    bool hasEventListener(const std::string& type, O* obj, void (T::*fn)(E&)) const {
        const T* self = obj;
        return hasKeyed(type, HandlerKey::of(self, fn));
    }
    template <class O, class T>
    bool hasEventListener(const std::string& type, O* obj, void (T::*fn)()) const {
        const T* self = obj;
        return hasKeyed(type, HandlerKey::of(self, fn));
    }

    // Removes every listener of one type, or of all types when type is empty.
    void removeEventListeners(const std::string& type = {});
    bool hasEventListener(const std::string& type) const;

    // Sends the event to this object (and, when it bubbles, up through the parents).
    void dispatchEvent(Event& event);
    void dispatchEventWith(const std::string& type, bool bubbles = false, std::any data = {});

    // A reference that turns null when this object is destroyed.
    ObjectRef<EventDispatcher> weakRef() { return {this, life_}; }
    // Expires when this object is destroyed.
    std::weak_ptr<void> lifetime() const { return life_; }

    void addKeyed(const std::string& type, const HandlerKey& key, std::function<void(Event&)> fn);
    void removeKeyed(const std::string& type, const HandlerKey& key);
    bool hasKeyed(const std::string& type, const HandlerKey& key) const;

protected:
    // The next object up the bubbling path (the display parent).
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    // The token behind weakRef(); derived classes hand out typed references with it.
    const std::shared_ptr<int>& lifeToken() const { return life_; }

private:
    // The lifetime of a listening object: its own when it is a dispatcher, else one that never
    // expires (such objects must outlive their listeners themselves).
    template <class T>
    static std::weak_ptr<void> lifetimeOf(const T* obj) {
        if constexpr (std::is_base_of_v<EventDispatcher, T>) {
            return obj->lifetime();
        } else {
            static const std::shared_ptr<int> forever = std::make_shared<int>(0);
            return forever;
        }
    }
    struct Listener {
        std::string type;
        HandlerKey key;
        std::function<void(Event&)> fn;
        bool alive = true;
    };
    // Runs this object's listeners for the event; false when the object died meanwhile.
    bool invokeListeners(Event& event);
    void compactIfIdle();

    std::vector<std::shared_ptr<Listener>> listeners_;
    std::shared_ptr<int> life_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace eng
