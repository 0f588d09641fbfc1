#include "engine/runtime/Loop.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/runtime/Guarded.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/StorageWriter.h"
#include "engine/runtime/Timer.h"

namespace eng {

namespace {
Loop* g_current = nullptr;
bool g_keepAwake = false;

}  // namespace

Loop::Loop() {
    assert(g_current == nullptr && "one Loop at a time");
    g_current = this;
    g_keepAwake = false;
    handlers_.reserve(kFrameHandlerRoom);
    added_.reserve(kFrameHandlerRoom);
}

Loop::~Loop() {
    // Parts go first, newest first, while the loop is still current (a part may look up
    // another one on its way out; the one being destroyed is no longer found).
    while (!parts_.empty()) {
        auto last = std::move(parts_.back());
        parts_.pop_back();
        last.second.reset();
    }
    if (g_current == this) g_current = nullptr;
}

LoopPart* Loop::findPartByTag(const void* tag) const {
    for (const auto& [t, p] : parts_)
        if (t == tag) return p.get();
    return nullptr;
}

void Loop::addPart(const void* tag, std::unique_ptr<LoopPart> p) { parts_.emplace_back(tag, std::move(p)); }

bool keepAwake() { return g_keepAwake; }
void setKeepAwake(bool on) { g_keepAwake = on; }

Loop& Loop::current() {
    assert(g_current != nullptr);
    return *g_current;
}

bool Loop::exists() { return g_current != nullptr; }

void Loop::post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

void Loop::setPhaseHook(Phase phase, std::function<void()> hook) { hooks_[static_cast<int>(phase)] = std::move(hook); }

void Loop::addFrameHandler(const HandlerKey& key, Callback fn) {
    if (hasFrameHandler(key)) return;
    // While the handlers run, new ones wait aside: the running one stays where it is.
    (dispatching_ ? added_ : handlers_).push_back({key, std::move(fn), true});
}

void Loop::removeFrameHandler(const HandlerKey& key) {
    removeHandlersWhere([&](const Handler& h) { return h.key == key; });
}

bool Loop::hasFrameHandler(const HandlerKey& key) const {
    const auto is = [&](const Handler& h) { return h.alive && h.key == key; };
    return std::any_of(handlers_.begin(), handlers_.end(), is) || std::any_of(added_.begin(), added_.end(), is);
}

void Loop::removeFrameHandlersOf(const void* owner) {
    removeHandlersWhere([&](const Handler& h) { return h.key.owner == owner; });
}

template <class Pred>
void Loop::removeHandlersWhere(Pred pred) {
    for (auto* list : {&handlers_, &added_})
        for (auto& h : *list)
            if (h.alive && pred(h)) {
                h.alive = false;
                needsCompact_ = true;
            }
}

void Loop::step() {
    ++frame_;

    // 1. posted calls (service answers), then input events
    stage_ = LoopStage::Input;
    running_.swap(posted_);
    for (auto& fn : running_) guarded("posted call", fn);
    running_.clear();
    if (Input* in = findPart<Input>()) in->dispatch();
    if (hooks_[0]) guarded("input", hooks_[0]);
    // 2. runtime timers
    stage_ = LoopStage::Timers;
    if (TimerSystem* timers = findPart<TimerSystem>()) timers->run();
    if (hooks_[1]) guarded("timers", hooks_[1]);
    // 3. tweens and delayed calls
    stage_ = LoopStage::Tweens;
    if (hooks_[2]) guarded("tweens", hooks_[2]);

    // 4. frame handlers; ones added now first run next frame
    stage_ = LoopStage::FrameHandlers;
    dispatching_ = true;
    const std::size_t n = handlers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!handlers_[i].alive) continue;
        // Runs in place: removal only marks it, and handlers added meanwhile wait in added_.
        guarded("frame handler", handlers_[i].fn);
    }
    dispatching_ = false;
    if (needsCompact_) {
        std::erase_if(handlers_, [](const Handler& h) { return !h.alive; });
        needsCompact_ = false;
    }
    for (auto& h : added_)
        if (h.alive) handlers_.push_back(std::move(h));
    added_.clear();  // both lists keep their room: no allocation once they have grown
    // 5. what the storage writer answered (tests and headless runs wait for it here)
    if (StorageWriter::exists()) StorageWriter::instance().endOfFrame();
    stage_ = LoopStage::Idle;
}

void Loop::run(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i) step();
}

}  // namespace eng
