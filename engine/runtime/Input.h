#pragma once
// Input of the app: keys, app activate/deactivate and pointer events. The window host (or a
// test) pushes events at any time; they are handed out at the start of the next step, in the
// order they were pushed (the Input phase). Events pushed while they are handed out wait for
// the step after.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/Listeners.h"
#include "engine/runtime/Loop.h"

namespace eng {

// Key codes as the game knows them (Flash-style keyCodes). The steering reads 37 and 95 as
// left, 39 and 98 as right.
namespace key {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Digit0 = 48;          // Digit0 + n for n in 0..9
inline constexpr int A = 65;               // A + n for the letters
inline constexpr int Numpad0 = 96;         // Numpad0 + n for n in 0..9
inline constexpr int F1 = 112;             // F1 + n for F1..F15
inline constexpr int LeftSecondary = 95;   // the steering's second left key
inline constexpr int RightSecondary = 98;  // the steering's second right key (Numpad2)
inline constexpr int Back = 16777238;      // the device's back button
inline constexpr int Menu = 16777234;      // the device's menu button
}  // namespace key

enum class KeyEventType : std::uint8_t { KeyDown, KeyUp };
inline constexpr KeyEventType KEY_DOWN = KeyEventType::KeyDown;
inline constexpr KeyEventType KEY_UP = KeyEventType::KeyUp;

struct KeyEvent {
    KeyEventType type = KeyEventType::KeyDown;
    int keyCode = 0;
};

enum class PointerPhase : std::uint8_t { Began, Moved, Ended, Hover };

// A pointer (mouse or finger) in window pixels; the display layer maps it onto the stage.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Began;
    double windowX = 0;
    double windowY = 0;
    int id = 0;
};

class Input : public LoopPart {
public:
    explicit Input(Loop& loop);
    // The input of the current loop.
    static Input& current();

    // Called by the window host (or tests).
    void pushKey(bool down, int keyCode);
    void pushActivate();
    void pushDeactivate();
    // Whether the app is in front: true at start, false from a deactivation until the next
    // activation (as pushed).
    bool active() const { return active_; }
    void pushPointer(PointerPhase phase, double windowX, double windowY, int id);

    // The one receiver of pointer events (the display layer installs it). Without one,
    // pointer events are dropped.
    void setPointerSink(std::function<void(const PointerEvent&)> sink);

    // Stage key listeners, per event type; one (object, member) is registered once.
    template <class T>
    void addKeyListener(KeyEventType type, T* obj, void (T::*fn)(const KeyEvent&)) {
        keys(type).add(HandlerKey::of(obj, fn), [obj, fn](const KeyEvent& e) { (obj->*fn)(e); });
    }
    template <class T>
    void removeKeyListener(KeyEventType type, T* obj, void (T::*fn)(const KeyEvent&)) {
        keys(type).remove(HandlerKey::of(obj, fn));
    }
    template <class T>
    bool hasKeyListener(KeyEventType type, T* obj, void (T::*fn)(const KeyEvent&)) {
        return keys(type).has(HandlerKey::of(obj, fn));
    }
    void addKeyListener(KeyEventType type, const HandlerKey& k, BasicCallback<const KeyEvent&> fn) {
        keys(type).add(k, std::move(fn));
    }
    void removeKeyListener(KeyEventType type, const HandlerKey& k) { keys(type).remove(k); }

    // App activate (brought to the front) and deactivate (sent away) listeners.
    template <class T>
    void addActivateListener(T* obj, void (T::*fn)()) {
        activate_.add(HandlerKey::of(obj, fn), [obj, fn] { (obj->*fn)(); });
    }
    template <class T>
    void removeActivateListener(T* obj, void (T::*fn)()) {
        activate_.remove(HandlerKey::of(obj, fn));
    }
    template <class T>
    void addDeactivateListener(T* obj, void (T::*fn)()) {
        deactivate_.add(HandlerKey::of(obj, fn), [obj, fn] { (obj->*fn)(); });
    }
    template <class T>
    void removeDeactivateListener(T* obj, void (T::*fn)()) {
        deactivate_.remove(HandlerKey::of(obj, fn));
    }
    void addActivateListener(const HandlerKey& k, Callback fn) { activate_.add(k, std::move(fn)); }
    void addDeactivateListener(const HandlerKey& k, Callback fn) { deactivate_.add(k, std::move(fn)); }
    void removeActivateListener(const HandlerKey& k) { activate_.remove(k); }
    void removeDeactivateListener(const HandlerKey& k) { deactivate_.remove(k); }

    // Drops every listener of this object (keys, activate, deactivate).
    void removeListenersOf(const void* owner);

    // Events waiting for the next step.
    std::size_t pending() const { return queue_.size(); }

    // Hands out the queued events; the loop calls this in the Input phase.
    void dispatch();

private:
    bool active_ = true;
    enum class Kind : std::uint8_t { Key, Activate, Deactivate, Pointer };
    struct Event {
        Kind kind;
        KeyEvent key;
        PointerEvent pointer;
    };
    ListenerList<const KeyEvent&>& keys(KeyEventType t) { return t == KeyEventType::KeyDown ? keyDown_ : keyUp_; }

    std::vector<Event> queue_;
    std::vector<Event> running_;
    // Shared so that a pointer event can hold on to it without copying the function.
    std::shared_ptr<std::function<void(const PointerEvent&)>> sink_;
    ListenerList<const KeyEvent&> keyDown_;
    ListenerList<const KeyEvent&> keyUp_;
    ListenerList<> activate_;
    ListenerList<> deactivate_;
};

}  // namespace eng
