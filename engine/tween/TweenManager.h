#pragma once
// The tweens and delayed calls of one loop (see Tween.h for the rules). Game code uses the
// free functions of Tween.h; this class is what they reach through Loop::current().

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/runtime/Loop.h"
#include "engine/tween/Tween.h"

namespace eng {

class TweenManager : public LoopPart {
public:
    explicit TweenManager(Loop& loop);
    ~TweenManager() override;

    // The manager of the current loop (made on first use), or nullptr when there is no loop.
    static TweenManager* current();
    // The manager of the current loop if it exists.
    static TweenManager* existing();

    Tween addTween(Tweenable* obj, double* field, double seconds, const PropValue* props, std::size_t count,
                   TweenVars&& vars);
    Tween addCall(double seconds, Callback&& fn, const void* owner);

    void pauseAll();
    void resumeAll();
    void killAllCalls();
    void killAllPaused();
    void killCallsOf(const void* owner);
    void killTweensOf(const void* target);
    bool isTweening(const void* target) const;
    std::size_t count() const;

    // One update of every tween; the loop runs it in the Tweens phase.
    void update();

    // Handle operations.
    bool active(const Tween& h) const;
    bool started(const Tween& h) const;
    bool paused(const Tween& h) const;
    double progress(const Tween& h) const;
    void kill(const Tween& h);
    void pause(const Tween& h);
    void resume(const Tween& h);

private:
    static constexpr std::size_t kMaxProps = static_cast<std::size_t>(Prop::Count);
    enum class State : std::uint8_t { Free, Live, Dead };
    enum class Kind : std::uint8_t { Tween, Call };
    struct PropSlot {
        Prop prop;
        bool live;
        double start;
        double end;
    };
    struct Rec {
        std::uint32_t gen = 0;
        State state = State::Free;
        Kind kind = Kind::Tween;
        bool started = false;
        bool userPaused = false;
        bool allPaused = false;
        bool due = false;    // in this frame's completion queue
        bool ended = false;  // reached its end; only its completion is left
        bool appliedAtOnce = false;
        std::uint8_t propCount = 0;
        int repeat = 0;
        bool yoyo = false;
        Tweenable* obj = nullptr;
        double* field = nullptr;
        const void* owner = nullptr;
        double startTime = 0;  // clock time at which the tween starts (after its delay)
        double pausedAt = 0;
        double duration = 0;
        double repeatDelay = 0;
        Ease ease;
        PropSlot props[kMaxProps];
        Callback onComplete;
        Callback onUpdate;
    };

    double clock() const;
    std::uint32_t allocSlot();
    Tween handleOf(std::uint32_t slot) const;
    Rec* find(const Tween& h);
    const Rec* find(const Tween& h) const;
    const void* targetOf(const Rec& r) const { return r.obj ? static_cast<const void*>(r.obj) : r.field; }
    bool isTimer(const Rec& r) const { return r.kind == Kind::Call || r.propCount == 0 || r.duration <= 0; }
    void killRec(Rec& r);
    void setPaused(Rec& r, bool user, bool all);
    bool begin(std::uint32_t idx);
    void takeOver(std::uint32_t idx);
    bool render(Rec& r, double local);  // true when it has reached its end
    bool apply(Rec& r, double ratioOrNaN, bool final, bool backwards);
    void compact();

    Loop& loop_;
    std::uint64_t serial_;
    std::deque<Rec> slots_;             // stable: a callback runs in place
    std::vector<std::uint32_t> order_;  // live slots in creation order
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> due_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace eng
