#include "game/Router.h"

#include "engine/runtime/Log.h"

namespace orv {

void Router::route(Switch sw, const std::string& id, std::vector<Call> calls) {
    routes_[static_cast<int>(sw)][id] = std::move(calls);
}

void Router::registerMethod(const std::string& screen, const std::string& method, Method fn) {
    methods_[key(screen, method)] = std::move(fn);
}

bool Router::hasMethod(const std::string& screen, const std::string& method) const {
    return methods_.count(key(screen, method)) != 0;
}

bool Router::call(const std::string& screen, const std::string& method) {
    auto it = methods_.find(key(screen, method));
    if (it == methods_.end()) {
        eng::log::debug("{}.{} does not exist yet, skipped", screen, method);
        return false;
    }
    Method fn = it->second;
    fn();
    return true;
}

int Router::run(const std::vector<Call>& calls, const std::string& id) {
    int ran = 0;
    // Copy: a called method may register or replace routes and methods.
    const std::vector<Call> todo = calls;
    for (const Call& c : todo) {
        auto it = methods_.find(key(c.screen, c.method));
        if (it == methods_.end()) {
            eng::log::debug("route \"{}\": {}.{} does not exist yet, skipped", id, c.screen, c.method);
            continue;
        }
        Method fn = it->second;
        fn();
        ++ran;
    }
    return ran;
}

int Router::deliver(const std::string& id) {
    int ran = 0;
    auto& first = routes_[0];
    if (auto it = first.find(id); it != first.end()) ran += run(it->second, id);
    if (secondListening_) {
        auto& second = routes_[1];
        if (auto it = second.find(id); it != second.end()) ran += run(it->second, id);
    }
    return ran;
}

std::vector<std::string> Router::ids(Switch sw) const {
    std::vector<std::string> out;
    for (const auto& [id, calls] : routes_[static_cast<int>(sw)]) out.push_back(id);
    return out;
}

const std::vector<Router::Call>* Router::callsOf(Switch sw, const std::string& id) const {
    const auto& table = routes_[static_cast<int>(sw)];
    auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace orv
