#pragma once
// A table of a face's flow verbs: each verb is handed two steps of another screen, which note
// what the screen shows when they run; the table says what that is at each of them and after.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orv::test {

template <class Face>
struct StepsBetweenCase {
    const char* name;
    // the verb, handed the two steps it runs between its own
    std::function<void(Face&, std::function<void()>, std::function<void()>)> verb;
    std::string atFirst, atSecond, after;
};

// A verb that takes one step between its own: the second step runs after it.
template <class Face, class Verb>
auto oneStepBetween(Verb verb) {
    return [verb](Face& f, std::function<void()> a, std::function<void()> b) {
        verb(f, std::move(a));
        b();
    };
}

// What `now` reads when the verb of `c` runs each step, then after it; the case's expectations.
template <class Face>
std::pair<std::vector<std::string>, std::vector<std::string>> stepsSeen(const StepsBetweenCase<Face>& c, Face& face,
                                                                        const std::function<std::string()>& now) {
    std::vector<std::string> seen;
    c.verb(
        face, [&] { seen.push_back(now()); }, [&] { seen.push_back(now()); });
    seen.push_back(now());
    return {seen, {c.atFirst, c.atSecond, c.after}};
}

}  // namespace orv::test
