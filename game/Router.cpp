/*
 * Joins navigation ids to screen methods by name, and only at the moment an id is delivered, so
 * routes can be installed before the methods they name are registered. A delivery takes the id's
 * call list from each listening switch and looks every call up in one shared method table. Lookups
 * write to a common key buffer even in const methods, so a router belongs to one thread at a time.
 */
#include "game/Router.h"

#include "engine/runtime/Log.h"

namespace orv {

void Router::route(Switch sw, const std::string& id, std::vector<Call> calls) {
    routes_[static_cast<int>(sw)][id] = std::make_shared<const std::vector<Call>>(std::move(calls));
}

void Router::registerMethod(const std::string& screen, const std::string& method, Method fn) {
    methods_[key(screen, method)] = std::make_shared<const Method>(std::move(fn));
}

std::shared_ptr<const Router::Method> Router::find(const std::string& screen, const std::string& method) const {
    // Must build the same text as key(), under which methods are registered.
    keyBuf_.assign(screen).append(".").append(method);
    auto it = methods_.find(keyBuf_);
    return it == methods_.end() ? nullptr : it->second;
}

bool Router::hasMethod(const std::string& screen, const std::string& method) const {
    return find(screen, method) != nullptr;
}

bool Router::call(const std::string& screen, const std::string& method) {
    const auto fn = find(screen, method);  // held: the method may replace itself
    if (!fn) {
        eng::log::debug("{}.{} does not exist yet, skipped", screen, method);
        return false;
    }
    // An empty function counts as registered: nothing runs, yet the result is true.
    if (*fn) (*fn)();
    return true;
}

int Router::run(const std::vector<Call>& calls, const std::string& id) {
    int ran = 0;
    for (const Call& c : calls) {
        const auto fn = find(c.screen, c.method);  // held: the method may replace itself
        if (!fn) {
            eng::log::debug("route \"{}\": {}.{} does not exist yet, skipped", id, c.screen, c.method);
            continue;
        }
        if (*fn) (*fn)();
        ++ran;
    }
    return ran;
}

int Router::deliver(const std::string& id) {
    int ran = 0;
    auto& first = routes_[0];
    // Each list is held while it runs: a called method may register or replace routes.
    if (auto it = first.find(id); it != first.end()) {
        const auto calls = it->second;
        ran += run(*calls, id);
    }
    // Asked only after the first switch's calls have run: a call that turns listening on lets this
    // same id reach the second switch.
    if (secondListening_) {
        auto& second = routes_[1];
        if (auto it = second.find(id); it != second.end()) {
            const auto calls = it->second;
            ran += run(*calls, id);
        }
    }
    return ran;
}

std::vector<std::string> Router::ids(Switch sw) const {
    std::vector<std::string> out;
    for (const auto& [id, calls] : routes_[static_cast<int>(sw)]) out.push_back(id);
    return out;
}

// The pointer is good only until this id is routed again.
const std::vector<Router::Call>* Router::callsOf(Switch sw, const std::string& id) const {
    const auto& table = routes_[static_cast<int>(sw)];
    auto it = table.find(id);
    return it == table.end() ? nullptr : it->second.get();
}

}  // namespace orv
