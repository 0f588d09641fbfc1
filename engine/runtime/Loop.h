#pragma once
// The app loop: one fixed step of 1/30 s drives everything (frames, tweens, delayed calls,
// timers and the device clock). Headless, each step() advances the clock by exactly one frame.
//
// Order within one frame (fixed):
//   1. calls posted by services, then input events (keys, activate/deactivate, pointer),
//      then the Input phase hook
//   2. runtime timers (eng::Timer), then the Timers phase hook
//   3. tweens and delayed calls (completions in creation order): the Tweens phase hook
//   4. frame handlers, in registration order
//   5. the storage writer's answers (eng::StorageWriter; where the loop waits for the writer,
//      after everything handed over to it so far has been written)
//
// In a window the host calls step() as often as eng::FixedStepper says, so the clock follows
// real time in whole steps; headless, every step() is one frame, as fast as the machine goes.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/runtime/Callback.h"

namespace eng {

inline constexpr int kFramesPerSecond = 30;
inline constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;

// Identifies a frame handler so that registering it twice leaves it once: the owning object
// plus the member function (or any tag the caller picks).
struct HandlerKey {
    const void* owner = nullptr;
    unsigned char tag[16] = {};

    template <class T, class Fn>
    static HandlerKey of(const T* obj, Fn T::*fn) {
        static_assert(sizeof(fn) <= sizeof(tag));
        HandlerKey k;
        k.owner = obj;
        std::memcpy(k.tag, &fn, sizeof(fn));
        return k;
    }
    static HandlerKey of(const void* obj, std::uintptr_t id) {
        HandlerKey k;
        k.owner = obj;
        std::memcpy(k.tag, &id, sizeof(id));
        return k;
    }
    bool operator==(const HandlerKey& o) const { return owner == o.owner && std::memcmp(tag, o.tag, sizeof(tag)) == 0; }
};

enum class Phase { Input = 0, Timers = 1, Tweens = 2 };

// Where the loop is within its step (Idle between steps). Named LoopStage: eng::Stage is the
// display tree's root.
enum class LoopStage : std::uint8_t { Idle, Input, Timers, Tweens, FrameHandlers };

// A subsystem that lives as long as its loop (input queue, timers, tweens, device clock).
// A fresh Loop starts with none, so nothing leaks from one loop (or test) to the next.
class LoopPart {
public:
    virtual ~LoopPart() = default;
};

class Loop {
public:
    Loop();
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    // The loop of this process (one at a time; tests make a fresh one per case).
    static Loop& current();
    static bool exists();

    // Frames stepped so far, and the same as seconds of game time.
    std::int64_t frame() const { return frame_; }
    double seconds() const { return static_cast<double>(frame_) * kFrameSeconds; }
    LoopStage stage() const { return stage_; }

    // Runs fn at the start of the next step, after calls posted earlier. Services answer this way.
    void post(std::function<void()> fn);

    // Plugs a subsystem (input, timers, tweens) into its phase of the step. One hook per phase.
    void setPhaseHook(Phase phase, std::function<void()> hook);

    // Frame handlers run once per step, in registration order. Adding one that is already
    // registered changes nothing; adding or removing during the dispatch is safe (added ones
    // first run next frame, removed ones do not run again).
    void addFrameHandler(const HandlerKey& key, Callback fn);
    void removeFrameHandler(const HandlerKey& key);
    bool hasFrameHandler(const HandlerKey& key) const;
    void removeFrameHandlersOf(const void* owner);

    template <class T>
    void addFrameHandler(T* obj, void (T::*fn)()) {
        addFrameHandler(HandlerKey::of(obj, fn), [obj, fn] { (obj->*fn)(); });
    }
    template <class T>
    void removeFrameHandler(T* obj, void (T::*fn)()) {
        removeFrameHandler(HandlerKey::of(obj, fn));
    }
    template <class T>
    bool hasFrameHandler(T* obj, void (T::*fn)()) const {
        return hasFrameHandler(HandlerKey::of(obj, fn));
    }

    // The loop's part of type T, made on first use (T is constructed from Loop&).
    template <class T>
    T& part() {
        if (T* p = findPart<T>()) return *p;
        auto made = std::make_unique<T>(*this);
        T* raw = made.get();
        addPart(partTag<T>(), std::move(made));
        return *raw;
    }
    // The part of type T if it exists, else nullptr.
    template <class T>
    T* findPart() const {
        return static_cast<T*>(findPartByTag(partTag<T>()));
    }

    // One fixed step: advances the clock by one frame and runs the phases in order.
    void step();
    // Steps n frames.
    void run(std::int64_t frames);

private:
    template <class T>
    static const void* partTag() {
        static const char tag = 0;
        return &tag;
    }
    LoopPart* findPartByTag(const void* tag) const;
    void addPart(const void* tag, std::unique_ptr<LoopPart> p);

    // Room kept from the start, so that adding handlers allocates nothing in play: every
    // particle system of a game emitting at once (about 55) and every screen's handlers fit.
    static constexpr std::size_t kFrameHandlerRoom = 128;
    struct Handler {
        HandlerKey key;
        Callback fn;  // an object and its method fit inside: adding one allocates nothing
        bool alive = true;
    };
    std::int64_t frame_ = 0;
    LoopStage stage_ = LoopStage::Idle;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> running_;
    std::function<void()> hooks_[3];
    std::vector<Handler> handlers_;
    std::vector<Handler> added_;  // added while the handlers run; they join after
    template <class Pred>
    void removeHandlersWhere(Pred pred);
    bool dispatching_ = false;
    bool needsCompact_ = false;
    std::vector<std::pair<const void*, std::unique_ptr<LoopPart>>> parts_;
};

// Keep-awake (the device's screen neither dims nor locks): a flag the window host reads.
// A new Loop starts with it off.
bool keepAwake();
void setKeepAwake(bool on);

}  // namespace eng
