/*
 * Queues what the host pushes as tagged events, then routes each one by its kind to a listener
 * list or the pointer sink. Two vectors trade places at each dispatch, so listeners can push
 * without disturbing the batch being walked.
 */
#include "engine/runtime/Input.h"

#include <exception>

#include "engine/runtime/Guarded.h"
#include "engine/runtime/Log.h"

namespace eng {

Input::Input(Loop&) {}

Input& Input::current() { return Loop::current().part<Input>(); }

void Input::pushKey(bool down, int keyCode) {
    Event e{Kind::Key, {down ? KeyEventType::KeyDown : KeyEventType::KeyUp, keyCode}, {}};
    queue_.push_back(e);
}

void Input::pushActivate() {
    active_ = true;
    queue_.push_back({Kind::Activate, {}, {}});
}

void Input::pushDeactivate() {
    // Flips at the push, ahead of the listeners: after a deactivate and an activate in one batch,
    // active() is already true when the deactivate listeners run.
    active_ = false;
    queue_.push_back({Kind::Deactivate, {}, {}});
}

void Input::pushPointer(PointerPhase phase, double windowX, double windowY, int id) {
    queue_.push_back({Kind::Pointer, {}, {phase, windowX, windowY, id}});
}

void Input::setPointerSink(std::function<void(const PointerEvent&)> sink) {
    // A fresh object each time, so a sink that is running keeps its own function; an empty one
    // becomes null, which dispatch() tests.
    if (sink) sink_ = std::make_shared<std::function<void(const PointerEvent&)>>(std::move(sink));
    else sink_.reset();
}

void Input::removeListenersOf(const void* owner) {
    keyDown_.removeOwner(owner);
    keyUp_.removeOwner(owner);
    activate_.removeOwner(owner);
    deactivate_.removeOwner(owner);
}

void Input::dispatch() {
    if (queue_.empty()) return;
    running_.clear();
    running_.swap(queue_);  // events pushed by listeners wait for the next step
    for (const Event& e : running_) {
        switch (e.kind) {
            case Kind::Key:
                // Looked up per event: a key-up listener added by a key-down listener hears a
                // key-up later in the same batch.
                keys(e.key.type)
                    .dispatch(e.key.type == KeyEventType::KeyDown ? "key-down listener" : "key-up listener", e.key);
                break;
            case Kind::Activate: activate_.dispatch("activate listener"); break;
            case Kind::Deactivate: deactivate_.dispatch("deactivate listener"); break;
            case Kind::Pointer:
                if (!sink_) break;
                {
                    const auto sink = sink_;  // the sink may replace itself
                    guarded("pointer sink", [&] { (*sink)(e.pointer); });
                }
                break;
        }
    }
    // Clearing keeps the capacity, which the next swap hands to queue_.
    running_.clear();
}

}  // namespace eng
