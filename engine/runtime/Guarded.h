#pragma once
// Runs a callback of the game's and keeps an exception from leaving it: what it threw goes to
// the log, named by `what` ("frame handler threw: ..."), and the loop goes on. Returns false when
// it threw.

#include <exception>
#include <utility>

#include "engine/runtime/Log.h"

namespace eng {

template <class F>
bool guarded(const char* what, F&& fn) noexcept {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception& e) {
        log::error("{} threw: {}", what, e.what());
    } catch (...) {
        log::error("{} threw an unknown error", what);
    }
    return false;
}

}  // namespace eng
