#include <cstdio>

#include "engine/runtime/Log.h"
#include "engine/runtime/Loop.h"

int main() {
    eng::log::init("");
    eng::Loop loop;
    loop.run(1);
    eng::log::info("Orvellion: nothing to show yet");
    return 0;
}
