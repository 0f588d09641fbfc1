/*
 * Animates object properties and plain doubles over time and runs delayed calls, both kept as
 * records in reusable slots. The free functions check their input and reach the current loop's
 * manager, which files a record and gives back a handle made of manager serial, slot and
 * generation. In the tween phase the loop calls update(), which walks the records in creation
 * order, starts those whose delay is over, sets their values and then runs the queued completions.
 * Killing just marks a record; compact() frees the slot later, so callbacks may kill, pause or
 * create while a walk is under way.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <exception>
#include <limits>

#include "engine/runtime/Guarded.h"
#include "engine/runtime/Log.h"
#include "engine/tween/TweenManager.h"

namespace eng {

namespace {

// Without this slack a time that rounds a hair below its mark, such as 0.1 s reached in frame
// steps, would slip to the next frame.
constexpr double kEps = 1e-7;  // seconds: the clock is a sum of frame steps
// Each manager takes the next serial and find() compares it, so a handle from an earlier loop's
// manager does not match a slot of the current one. Counting from 1 keeps a default handle, whose
// manager_ is 0, from matching.
std::uint64_t g_nextSerial = 1;

void callGuarded(const Callback& fn, const char* what) { guarded(what, fn); }

// Negative, infinite and NaN times all become 0, so the arithmetic on start times and cycles stays
// finite.
double cleanSeconds(double s, const char* what) {
    if (std::isfinite(s) && s >= 0) return s;
    log::error("tween: bad {} ({}); using 0", what, s);
    return 0;
}

// Symmetric in its arguments. ScaleX and ScaleY do not overlap each other, so one tween can run on
// each axis; Scale overlaps both.
bool overlaps(Prop a, Prop b) {
    if (a == b) return true;
    auto isAxisScale = [](Prop p) { return p == Prop::ScaleX || p == Prop::ScaleY; };
    return (a == Prop::Scale && isAxisScale(b)) || (b == Prop::Scale && isAxisScale(a));
}

}  // namespace

// ---- manager -------------------------------------------------------------------------------

TweenManager::TweenManager(Loop& loop) : loop_(loop), serial_(g_nextSerial++) {
    // Room for a busy screen's tweens from the start, so that play never grows the lists.
    constexpr std::uint32_t kRoom = 256;
    slots_.resize(kRoom);
    free_.reserve(kRoom);
    for (std::uint32_t i = kRoom; i-- > 0;) free_.push_back(i);  // lowest slot first
    order_.reserve(kRoom);
    due_.reserve(kRoom);
    loop_.setPhaseHook(Phase::Tweens, [this] { update(); });
}

// The hook's lambda holds this manager's address, so it has to be removed before the manager goes.
TweenManager::~TweenManager() { loop_.setPhaseHook(Phase::Tweens, nullptr); }

// For calls that create something. Queries, kills and pauses go through existing() instead: with
// no manager there is nothing to act on, so none is made.
TweenManager* TweenManager::current() {
    if (!Loop::exists()) return nullptr;
    return &Loop::current().part<TweenManager>();
}

TweenManager* TweenManager::existing() {
    if (!Loop::exists()) return nullptr;
    return Loop::current().findPart<TweenManager>();
}

double TweenManager::clock() const {
    // The time of the latest tween phase that has begun: before this frame's tween phase it is
    // still the previous frame's.
    std::int64_t f = loop_.frame();
    // In the input and timer stages the frame number has already moved on but its tween phase has
    // not begun. Made in frame 10's timers, a tween counts from frame 9, so update() in frame 10
    // sees it one step old.
    const LoopStage s = loop_.stage();
    if (s == LoopStage::Input || s == LoopStage::Timers) --f;
    return static_cast<double>(f) * kFrameSeconds;
}

std::uint32_t TweenManager::allocSlot() {
    std::uint32_t idx;
    if (!free_.empty()) {
        idx = free_.back();
        free_.pop_back();
    } else {
        slots_.emplace_back();
        idx = static_cast<std::uint32_t>(slots_.size() - 1);
    }
    Rec& r = slots_[idx];
    // The generation outlives the reset below and grows with each reuse, so handles to the slot's
    // former tween stop matching in find().
    const std::uint32_t gen = r.gen + 1;
    r = Rec{};
    r.gen = gen;
    return idx;
}

Tween TweenManager::handleOf(std::uint32_t slot) const {
    Tween h;
    h.manager_ = serial_;
    h.slot_ = slot;
    h.gen_ = slots_[slot].gen;
    return h;
}

TweenManager::Rec* TweenManager::find(const Tween& h) {
    if (h.manager_ != serial_ || h.slot_ >= slots_.size()) return nullptr;
    Rec& r = slots_[h.slot_];
    if (r.gen != h.gen_ || r.state != State::Live) return nullptr;
    return &r;
}

const TweenManager::Rec* TweenManager::find(const Tween& h) const { return const_cast<TweenManager*>(this)->find(h); }

Tween TweenManager::addTween(Tweenable* obj, double* field, double seconds, const PropValue* props, std::size_t count,
                             TweenVars&& vars) {
    const std::uint32_t idx = allocSlot();
    Rec& r = slots_[idx];
    r.state = State::Live;
    r.kind = Kind::Tween;
    r.obj = obj;
    r.field = field;
    r.duration = cleanSeconds(seconds, "duration");
    const double delay = cleanSeconds(vars.delay, "delay");
    r.startTime = clock() + delay;
    r.ease = vars.ease;
    // Every negative count means endless; render() and progress() test just the sign.
    r.repeat = vars.repeat < -1 ? -1 : vars.repeat;
    r.yoyo = vars.yoyo;
    r.repeatDelay = cleanSeconds(vars.repeatDelay, "repeat delay");
    r.onComplete = std::move(vars.onComplete);
    r.onUpdate = std::move(vars.onUpdate);
    for (std::size_t i = 0; i < count; ++i) {
        const PropValue& pv = props[i];
        if (pv.prop >= Prop::Count) {
            log::error("tween: unknown property {}; ignored", static_cast<int>(pv.prop));
            continue;
        }
        if (!std::isfinite(pv.value)) {
            log::error("tween: target value of property {} is not a number; ignored", static_cast<int>(pv.prop));
            continue;
        }
        bool merged = false;
        for (std::uint8_t k = 0; k < r.propCount; ++k) {
            if (r.props[k].prop == pv.prop) {  // named twice: the later value counts
                r.props[k].end = pv.value;
                merged = true;
            }
        }
        // Duplicates are merged and unknown properties skipped, so propCount cannot pass
        // kMaxProps. The start of 0 is a placeholder until begin() reads the real value.
        if (!merged) r.props[r.propCount++] = {pv.prop, true, 0, pv.value};
    }
    order_.push_back(idx);
    if (r.duration <= 0 && delay <= 0 && r.propCount > 0) {
        // A zero-length tween with no delay sets its values at once.
        r.started = true;
        // The started flag keeps update() from calling begin(), and this one keeps render() from
        // setting the values again at the next frame. The start values are still unread, which
        // does not matter because a final forward apply() uses just the ends. No other tween is
        // taken over.
        r.appliedAtOnce = true;
        apply(r, 1, true, false);
    }
    return handleOf(idx);
}

// A call is a record without target or properties. Its function sits in onComplete, so it shares
// one completion queue with the tweens and runs in creation order among them.
Tween TweenManager::addCall(double seconds, Callback&& fn, const void* owner) {
    const std::uint32_t idx = allocSlot();
    Rec& r = slots_[idx];
    r.state = State::Live;
    r.kind = Kind::Call;
    r.owner = owner;
    r.startTime = clock() + cleanSeconds(seconds, "delayed call delay");
    r.onComplete = std::move(fn);
    order_.push_back(idx);
    return handleOf(idx);
}

// Marks the record and leaves it in order_, because callers may be looping over that list. Its
// slot and callbacks stay in place until compact().
void TweenManager::killRec(Rec& r) {
    r.state = State::Dead;
    dirty_ = true;
}

// Two independent flags hold a record still, and the clock shifts just when the first is set or
// the last is cleared. Paused at 2.0 s and resumed at 3.5 s, a record starts 1.5 s later, so its
// elapsed time or remaining delay is unchanged.
void TweenManager::setPaused(Rec& r, bool user, bool value) {
    const bool was = r.userPaused || r.allPaused;
    (user ? r.userPaused : r.allPaused) = value;
    const bool now = r.userPaused || r.allPaused;
    if (!was && now) {
        r.pausedAt = clock();
    } else if (was && !now) {
        r.startTime += clock() - r.pausedAt;  // paused time does not count
    }
}

void TweenManager::pauseAll() {
    for (std::uint32_t idx : order_) {
        Rec& r = slots_[idx];
        if (r.state == State::Live && !r.allPaused) setPaused(r, false, true);
    }
}

void TweenManager::resumeAll() {
    for (std::uint32_t idx : order_) {
        Rec& r = slots_[idx];
        if (r.state == State::Live && r.allPaused) setPaused(r, false, false);
    }
}

void TweenManager::killAllCalls() {
    for (std::uint32_t idx : order_) {
        Rec& r = slots_[idx];
        if (r.state == State::Live && r.kind == Kind::Call) killRec(r);
    }
}

void TweenManager::killAllPaused() {
    for (std::uint32_t idx : order_) {
        Rec& r = slots_[idx];
        if (r.state == State::Live && r.allPaused) killRec(r);
    }
}

void TweenManager::killCallsOf(const void* owner) {
    // Null is the default owner, so letting it through would drop every call made without one.
    if (!owner) {
        log::warn("killDelayedCallsOf(nullptr) ignored: use killAllDelayedCalls() to drop them all");
        return;
    }
    for (std::uint32_t idx : order_) {
        Rec& r = slots_[idx];
        if (r.state == State::Live && r.kind == Kind::Call && r.owner == owner) killRec(r);
    }
}

void TweenManager::killTweensOf(const void* target) {
    if (!target) return;
    for (std::uint32_t idx : order_) {
        Rec& r = slots_[idx];
        if (r.state == State::Live && r.kind == Kind::Tween && targetOf(r) == target) killRec(r);
    }
}

// Paused tweens and those still waiting out their delay count too; delayed calls do not.
bool TweenManager::isTweening(const void* target) const {
    for (std::uint32_t idx : order_) {
        const Rec& r = slots_[idx];
        if (r.state == State::Live && r.kind == Kind::Tween && targetOf(r) == target) return true;
    }
    return false;
}

std::size_t TweenManager::count() const {
    std::size_t n = 0;
    for (std::uint32_t idx : order_)
        if (slots_[idx].state == State::Live) ++n;
    return n;
}

// A setter that throws costs just its own tween: the record is killed and the walk goes on.
// Properties set before the throw keep their new values.
bool TweenManager::apply(Rec& r, double ratio, bool final, bool backwards) {
    try {
        for (std::uint8_t k = 0; k < r.propCount; ++k) {
            PropSlot& p = r.props[k];
            if (!p.live) continue;
            // From 10 to 20, a ratio of 0.25 gives 12.5, and an overshooting ease's 1.1 gives 21.
            // The final update bypasses the ratio, so the value lands exactly on its end without
            // rounding.
            const double v = final ? (backwards ? p.start : p.end) : p.start + (p.end - p.start) * ratio;
            if (r.obj) {
                r.obj->tweenSet(p.prop, v);
            } else if (r.field) {
                *r.field = v;
            }
        }
        return true;
    } catch (const std::exception& e) {
        log::error("tween: setting a value threw: {}; tween dropped", e.what());
    } catch (...) {
        log::error("tween: setting a value threw an unknown error; tween dropped");
    }
    killRec(r);
    return false;
}

// Reads the start values at the first update after the delay. A failed read kills the tween before
// takeOver(), so the other tweens of the target keep their properties.
bool TweenManager::begin(std::uint32_t idx) {
    Rec& r = slots_[idx];
    r.started = true;
    try {
        for (std::uint8_t k = 0; k < r.propCount; ++k) {
            PropSlot& p = r.props[k];
            if (r.obj) {
                p.start = r.obj->tweenGet(p.prop);
            } else if (r.field) {
                p.start = *r.field;
            }
        }
    } catch (const std::exception& e) {
        log::error("tween: reading a start value threw: {}; tween dropped", e.what());
        killRec(r);
        return false;
    } catch (...) {
        log::error("tween: reading a start value threw an unknown error; tween dropped");
        killRec(r);
        return false;
    }
    // The start values are read first, so the new tween continues from where the older ones have
    // just left the object.
    if (!isTimer(r)) takeOver(idx);
    return true;
}

// Switches off single properties of the other running tweens. If one moves X and Alpha and a new
// tween of X starts, the old one carries on with Alpha alone.
void TweenManager::takeOver(std::uint32_t idx) {
    const Rec& r = slots_[idx];
    const void* target = targetOf(r);
    for (std::uint32_t j : order_) {
        if (j == idx) continue;
        Rec& o = slots_[j];
        // Tweens still in their delay are passed over; they do their own takeover when they start.
        // Ended ones are passed over too, so a completion held back by a pause still runs.
        if (o.state != State::Live || o.kind != Kind::Tween || !o.started || o.ended || isTimer(o) ||
            targetOf(o) != target)
            continue;
        int left = 0;
        for (std::uint8_t k = 0; k < o.propCount; ++k) {
            PropSlot& op = o.props[k];
            if (!op.live) continue;
            for (std::uint8_t m = 0; m < r.propCount; ++m) {
                if (r.props[m].live && overlaps(op.prop, r.props[m].prop)) {
                    op.live = false;
                    break;
                }
            }
            if (op.live) ++left;
        }
        if (left == 0) killRec(o);  // nothing left to animate: ends without its completion
    }
}

// With duration 1, repeat 2 and repeatDelay 0.5, a cycle is 1.5 and the total is 3 x 1 + 2 x 0.5 =
// 4, as no pause follows the last cycle. At 1.2 s the value rests at the first cycle's end; at
// 1.75 s the second cycle is at 0.25.
bool TweenManager::render(Rec& r, double local) {
    if (r.kind == Kind::Call) return true;
    if (r.duration <= 0) {
        if (!r.appliedAtOnce && r.propCount > 0) apply(r, 1, true, false);
        return true;
    }
    const double total =
        r.repeat < 0 ? std::numeric_limits<double>::infinity() : r.duration * (r.repeat + 1) + r.repeatDelay * r.repeat;
    if (local >= total - kEps) {
        // With yoyo, an odd repeat count makes the last cycle a backward one: repeat 1 goes out
        // and back and rests at the start value, while repeat 2 rests at the end.
        apply(r, 1, true, r.yoyo && (r.repeat % 2 == 1));
        return true;
    }
    const double cycle = r.duration + r.repeatDelay;
    const double k = std::floor((local + kEps) / cycle);
    double t = local - k * cycle;
    // The slack above can round a time just short of a boundary up into the next cycle, which
    // leaves t slightly negative.
    if (t < 0) t = 0;
    double p = t >= r.duration ? 1.0 : t / r.duration;
    // Progress is mirrored before the ease is applied, so the way back retraces the same curve in
    // reverse.
    if (r.yoyo && std::fmod(k, 2.0) == 1.0) p = 1 - p;
    apply(r, r.ease(p), false, false);
    return false;
}

void TweenManager::update() {
    const double now = static_cast<double>(loop_.frame()) * kFrameSeconds;
    // Compacting is limited to the outermost level: erasing from order_ during a walk would shift
    // the entries under its index.
    if (depth_ == 0 && dirty_) compact();
    ++depth_;
    due_.clear();
    // Callbacks may append to order_ and make it reallocate, so the walk uses indexes. References
    // to records stay valid because slots_ is a deque that grows at its end.
    const std::size_t n = order_.size();  // made during this update: first updated next frame
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t idx = order_[i];
        Rec& r = slots_[idx];
        if (r.state != State::Live || r.userPaused || r.allPaused || r.due) continue;
        const double local = now - r.startTime;
        if (!r.started) {
            if (local < -kEps) continue;  // still waiting out its delay
            if (r.kind == Kind::Call) {
                r.started = true;
            } else if (!begin(idx)) {
                continue;
            }
        }
        if (!r.ended) {
            const bool done = render(r, local);
            if (r.state != State::Live) continue;  // its target failed
            if (r.onUpdate && r.kind == Kind::Tween) callGuarded(r.onUpdate, "tween update callback");
            // The update callback may have killed the tween itself, so the state is tested again
            // before a completion is queued.
            if (r.state != State::Live || !done) continue;
            r.ended = true;
        }
        // Ended now, or earlier with its completion held back by a pause: queue the completion.
        r.due = true;
        due_.push_back(idx);
    }
    // Completions of this frame, in creation order.
    for (std::size_t j = 0; j < due_.size(); ++j) {
        Rec& r = slots_[due_[j]];
        r.due = false;
        if (r.state != State::Live) continue;       // killed by an earlier completion
        if (r.userPaused || r.allPaused) continue;  // paused by one: runs after its resume
        // Killed before its callback runs, so inside the callback its own handle is inactive and
        // tweenCount() leaves it out. The slot cannot be reused yet, as compact() waits for the
        // outermost update to finish.
        killRec(r);
        Callback fn = std::move(r.onComplete);
        if (fn) callGuarded(fn, r.kind == Kind::Call ? "delayed call" : "tween completion");
    }
    due_.clear();
    --depth_;
    if (depth_ == 0 && dirty_) compact();
}

// Turns dead records into free slots. The survivors keep their relative order, which the
// completion queue relies on for creation order.
void TweenManager::compact() {
    dirty_ = false;
    std::erase_if(order_, [this](std::uint32_t idx) {
        Rec& r = slots_[idx];
        if (r.state != State::Dead) return false;
        r.state = State::Free;
        Callback a = std::move(r.onComplete), b = std::move(r.onUpdate);
        free_.push_back(idx);
        return true;  // a and b (and what they hold) go here
    });
}

bool TweenManager::active(const Tween& h) const { return find(h) != nullptr; }

bool TweenManager::started(const Tween& h) const {
    const Rec* r = find(h);
    return r && r->started;
}

bool TweenManager::paused(const Tween& h) const {
    const Rec* r = find(h);
    return r && (r->userPaused || r->allPaused);
}

// Measures time within the cycle, before easing, so it also climbs from 0 to 1 in a backward yoyo
// cycle and stays at 1 during the repeat delay. A paused tween is measured at the moment it was
// paused.
double TweenManager::progress(const Tween& h) const {
    const Rec* r = find(h);
    if (!r || !r->started) return 0;
    if (r->kind == Kind::Call || r->duration <= 0) return 1;
    const double at = (r->userPaused || r->allPaused) ? r->pausedAt : clock();
    const double local = at - r->startTime;
    const double cycle = r->duration + r->repeatDelay;
    const double k = std::floor((local + kEps) / cycle);
    if (r->repeat >= 0 && k > r->repeat) return 1;
    const double t = local - k * cycle;
    return t <= 0 ? 0 : (t >= r->duration ? 1 : t / r->duration);
}

void TweenManager::kill(const Tween& h) {
    if (Rec* r = find(h)) killRec(*r);
}

void TweenManager::pause(const Tween& h) {
    if (Rec* r = find(h); r && !r->userPaused) setPaused(*r, true, true);
}

void TweenManager::resume(const Tween& h) {
    if (Rec* r = find(h); r && r->userPaused) setPaused(*r, true, false);
}

// ---- handle --------------------------------------------------------------------------------

namespace {
// The handle is not examined here; find() rejects one whose serial belongs to another manager.
TweenManager* managerOf(const Tween&) { return TweenManager::existing(); }
}  // namespace

bool Tween::active() const {
    const TweenManager* m = managerOf(*this);
    return m && m->active(*this);
}
bool Tween::started() const {
    const TweenManager* m = managerOf(*this);
    return m && m->started(*this);
}
bool Tween::paused() const {
    const TweenManager* m = managerOf(*this);
    return m && m->paused(*this);
}
double Tween::progress() const {
    const TweenManager* m = managerOf(*this);
    return m ? m->progress(*this) : 0;
}
void Tween::kill() {
    if (TweenManager* m = managerOf(*this)) m->kill(*this);
}
void Tween::pause() {
    if (TweenManager* m = managerOf(*this)) m->pause(*this);
}
void Tween::resume() {
    if (TweenManager* m = managerOf(*this)) m->resume(*this);
}

// ---- free functions ------------------------------------------------------------------------

Tween tweenTo(Tweenable* target, double seconds, std::initializer_list<PropValue> props, TweenVars vars) {
    if (!target) {
        log::error("tween of no object; dropped");
        return {};
    }
    TweenManager* m = TweenManager::current();
    if (!m) {
        log::error("tween made with no app loop; dropped");
        return {};
    }
    return m->addTween(target, nullptr, seconds, props.begin(), props.size(), std::move(vars));
}

Tween tweenTo(double* field, double seconds, double targetValue, TweenVars vars) {
    if (!field) {
        log::error("tween of no field; dropped");
        return {};
    }
    TweenManager* m = TweenManager::current();
    if (!m) {
        log::error("tween made with no app loop; dropped");
        return {};
    }
    // A plain field has no property of its own, so all field tweens borrow the same one. That
    // makes two tweens of one field overlap, and the later to start takes over.
    const PropValue pv{Prop::X, targetValue};
    return m->addTween(nullptr, field, seconds, &pv, 1, std::move(vars));
}

// An empty function is accepted: the call then acts as a bare timer whose handle goes inactive
// when the time is up.
Tween delayedCall(double seconds, Callback fn, const void* owner) {
    TweenManager* m = TweenManager::current();
    if (!m) {
        log::error("delayed call made with no app loop; dropped");
        return {};
    }
    return m->addCall(seconds, std::move(fn), owner);
}

void pauseAll() {
    if (TweenManager* m = TweenManager::existing()) m->pauseAll();
}
void resumeAll() {
    if (TweenManager* m = TweenManager::existing()) m->resumeAll();
}
void killAllDelayedCalls() {
    if (TweenManager* m = TweenManager::existing()) m->killAllCalls();
}
void killAllPaused() {
    if (TweenManager* m = TweenManager::existing()) m->killAllPaused();
}
void killDelayedCallsOf(const void* owner) {
    if (TweenManager* m = TweenManager::existing()) m->killCallsOf(owner);
}
void killTweensOf(const Tweenable* target) {
    if (TweenManager* m = TweenManager::existing()) m->killTweensOf(target);
}
void killTweensOf(const double* field) {
    if (TweenManager* m = TweenManager::existing()) m->killTweensOf(field);
}
bool isTweening(const Tweenable* target) {
    const TweenManager* m = TweenManager::existing();
    return m && m->isTweening(target);
}
std::size_t tweenCount() {
    const TweenManager* m = TweenManager::existing();
    return m ? m->count() : 0;
}

// A destroyed object takes its tweens with it: no tween ever touches it again.
Tweenable::~Tweenable() {
    // Matches tweens by target address. Delayed calls are matched by owner instead, so they are
    // not dropped here.
    if (TweenManager* m = TweenManager::existing()) {
        if (m->isTweening(this)) {
            log::debug("tweens of a destroyed object dropped");
            m->killTweensOf(this);
        }
    }
}

}  // namespace eng
