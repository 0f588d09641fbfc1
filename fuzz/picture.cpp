// Fuzz target: the picture reader, through the engine's entry that reads a picture from bytes.
// Whatever the bytes, it answers with a picture or with nothing (logged), and never crashes.

#include <spdlog/spdlog.h>

#include <cstdint>

#include "engine/display/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    (void)quiet;
    (void)eng::loadTextureSourceFromMemory(data, size, "fuzz");
    return 0;
}
