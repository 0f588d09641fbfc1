#pragma once
// The instances of a screen class alive, in the order they were made. The first is the live one:
// the one the game made (a test may make a second beside it, which never takes over).

#include <algorithm>
#include <vector>

namespace orv {

template <class Screen>
class LiveScreens {
public:
    static Screen* first() { return list().empty() ? nullptr : list().front(); }
    static void add(Screen* s) { list().push_back(s); }
    static void remove(Screen* s) { std::erase(list(), s); }

private:
    static std::vector<Screen*>& list() {
        static std::vector<Screen*> alive;
        return alive;
    }
};

}  // namespace orv
