#include "game/ClassState.h"

#include <vector>

namespace orv {

namespace {
// Made on first use: the registrations run during static initialisation.
std::vector<void (*)()>& resets() {
    static std::vector<void (*)()> all;
    return all;
}
}  // namespace

ClassStateReset::ClassStateReset(void (*reset)()) { resets().push_back(reset); }

void resetClassState() {
    for (auto* reset : resets()) reset();
}

}  // namespace orv
