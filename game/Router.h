#pragma once
// The routes of navigation ids, as data. Each id names, in order, the methods it calls by
// (screen, method) names; screens register their methods under those names when they are
// created. A call whose method is not registered yet (its screen does not exist yet) is
// skipped and logged; an id without a route does nothing.
//
// Two switches: every id passes the first, then the second once it listens (from the last
// loading stage on). No id is routed by both.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orv {

class Router {
public:
    enum class Switch { First, Second };
    struct Call {
        std::string screen;
        std::string method;
    };
    using Method = std::function<void()>;

    // Adds a route; a second route of the same id replaces the first.
    void route(Switch sw, const std::string& id, std::vector<Call> calls);
    // Registers (or replaces) a method that routes may call.
    void registerMethod(const std::string& screen, const std::string& method, Method fn);
    bool hasMethod(const std::string& screen, const std::string& method) const;
    // Runs one registered method directly (for the cases whose calls depend on a condition);
    // false, and a log line, when it is not registered.
    bool call(const std::string& screen, const std::string& method);

    // The second switch starts listening.
    void listenSecond() { secondListening_ = true; }
    bool secondListening() const { return secondListening_; }

    // Delivers one id: the first switch's calls, then the second's (while it listens), each
    // call to its end before the next. Returns how many calls ran.
    int deliver(const std::string& id);

    // Every id a switch routes (for tests and the route table check).
    std::vector<std::string> ids(Switch sw) const;
    const std::vector<Call>* callsOf(Switch sw, const std::string& id) const;

private:
    static std::string key(const std::string& screen, const std::string& method) { return screen + "." + method; }
    // The method registered as screen.method, or null; looks up through a kept buffer.
    std::shared_ptr<const Method> find(const std::string& screen, const std::string& method) const;
    int run(const std::vector<Call>& calls, const std::string& id);

    // Shared, so that delivering an id holds on to its calls and methods (a called method may
    // replace them) without copying them: a delivery allocates nothing.
    std::unordered_map<std::string, std::shared_ptr<const std::vector<Call>>> routes_[2];
    std::unordered_map<std::string, std::shared_ptr<const Method>> methods_;
    mutable std::string keyBuf_;
    bool secondListening_ = false;
};

}  // namespace orv
