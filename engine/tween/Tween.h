#pragma once
// Tweens and delayed calls on the loop's clock (the Tweens phase of each step).
//
//   eng::tweenTo(ball, 0.15, {{eng::Prop::Width, 18.7}, {eng::Prop::Alpha, 1}},
//                {.delay = 1, .onComplete = [this] { launch(); }});
//   eng::tweenTo(&barX, 360, 213.7);               // no ease named: quadratic ease-out
//   eng::delayedCall(0.1, [this] { showTrails(); }, this);
//
// Timing. A tween made during a frame counts its time from that frame's tween phase (made
// before it, from the one before): one frame later it has run 1/30 s. Anything shorter than a
// frame (a 0.01 s tween or delayed call, a zero delay) ends at the next frame. A zero-length
// tween with no delay sets its values at once, when it is made; its completion still runs at
// the next frame. Start values are read when a tween starts (after its delay), so a tween
// moves on from wherever the object then is.
//
// Completions. All completions of tweens and delayed calls that end in one frame run in one
// queue after every tween of that frame has been updated, in the order the tweens and calls
// were created. A completion may create, kill, pause or resume anything: a call killed or
// paused by an earlier completion of the same frame does not run (a paused one runs after it is
// resumed). A callback that throws is logged and the rest go on.
//
// Overwrite. A tween takes its properties over from the other tweens of the same object when
// it STARTS, that is at its first update after its delay, not when it is made: a tween still
// waiting out its delay leaves the running ones alone until then, and when it starts it wins
// over any tween of those properties that started before it (paused ones included). So the
// newest tween to start decides where a property comes to rest; a later start of a
// still-pending older tween takes the property back. An older tween left with nothing to
// animate ends without its completion. Tweens that animate nothing (no properties, or zero
// length: one-shot timers with a delay and a completion) never take over and are never taken
// over, so several on one object all run. Prop::Scale overlaps Prop::ScaleX and Prop::ScaleY.
//
// Pause. pauseAll() pauses every tween and delayed call that exists at that moment; ones made
// afterwards run. resumeAll() resumes exactly those that a pauseAll() paused (a tween paused
// through its own handle stays paused). Paused time does not count.
//
// Each Loop has its own tween manager, made on first use: a fresh Loop starts empty.

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "engine/runtime/Callback.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweenable.h"

namespace eng {

struct PropValue {
    Prop prop;
    double value;
};

struct TweenVars {
    double delay = 0;           // seconds before the tween starts
    Ease ease = ease::quadOut;  // the default ease of the game's tween engine
    int repeat = 0;             // extra cycles; -1 repeats without end
    bool yoyo = false;          // every other cycle runs backwards
    double repeatDelay = 0;     // pause between cycles, seconds
    Callback onComplete;
    Callback onUpdate;  // after every update that sets values
};

// A light handle on one tween or delayed call. Copies refer to the same tween; a handle
// outlives its tween safely (it then reports inactive and does nothing).
class Tween {
public:
    Tween() = default;
    // Not yet ended nor killed.
    bool active() const;
    explicit operator bool() const { return active(); }
    // Past its delay (values have been read and set at least once).
    bool started() const;
    bool paused() const;
    // Linear progress of the current cycle, 0..1 (0 while waiting out the delay).
    double progress() const;
    // Ends it now without its completion.
    void kill();
    void pause();
    void resume();

private:
    friend class TweenManager;
    std::uint64_t manager_ = 0;
    std::uint32_t slot_ = 0;
    std::uint32_t gen_ = 0;
};

Tween tweenTo(Tweenable* target, double seconds, std::initializer_list<PropValue> props, TweenVars vars = {});
Tween tweenTo(double* field, double seconds, double targetValue, TweenVars vars = {});
Tween delayedCall(double seconds, Callback fn, const void* owner = nullptr);

void pauseAll();
void resumeAll();
// Drops every delayed call that has not run yet, paused ones included. Tweens go on.
void killAllDelayedCalls();
// Drops every tween and delayed call that a pauseAll() paused and no resumeAll() resumed yet.
void killAllPaused();
// Drops the pending delayed calls made with this owner.
void killDelayedCallsOf(const void* owner);
// Ends every tween of this object (or field) without completions.
void killTweensOf(const Tweenable* target);
void killTweensOf(const double* field);
bool isTweening(const Tweenable* target);
// Tweens and delayed calls alive in the current loop.
std::size_t tweenCount();

}  // namespace eng
