/*
 * Delays a callback by posting it to the game loop again for each frame still to wait. Each post
 * holds the owner's token weakly, so destroying or replacing the token drops the callback.
 */
#include "services/Later.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/Loop.h"

namespace svc {

namespace {
void hop(std::weak_ptr<int> token, std::shared_ptr<int> pending, int framesLeft, std::function<void()> fn) {
    eng::Loop::current().post([token, pending, framesLeft, fn = std::move(fn)]() mutable {
        if (token.expired()) return;
        if (framesLeft > 1) {
            hop(token, pending, framesLeft - 1, std::move(fn));
            return;
        }
        // Counted off before the call, so fn does not see itself as pending and may destroy the
        // owner.
        --*pending;
        fn();
    });
}
}  // namespace

Later::Later() : token_(std::make_shared<int>(0)), pending_(std::make_shared<int>(0)) {}

Later::~Later() = default;

bool Later::after(int frames, std::function<void()> fn) {
    if (!eng::Loop::exists()) {
        eng::log::warn("a service answer was dropped: no game loop is running");
        return false;
    }
    ++*pending_;
    hop(token_, pending_, frames < 1 ? 1 : frames, std::move(fn));
    return true;
}

void Later::cancelAll() {
    // Dropping the only strong reference expires every queued hop; those return before the
    // decrement, so the count is reset here.
    token_ = std::make_shared<int>(0);
    *pending_ = 0;
    pending_ = std::make_shared<int>(0);
}

}  // namespace svc
