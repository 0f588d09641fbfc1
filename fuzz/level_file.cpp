// Fuzz target: the level-file loader. Whatever the text, the loader answers with errors or with
// a level the game can place: 1 to 144 entries, every delay from 0 to 600 s, a finish delay
// above 0 and at most 600 s, and never a level beside an error. The ball-start table's reader
// takes the same text too.

#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/levels/LevelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int expected : {0, 5}) {
        const orv::LevelParseResult r = orv::parseLevel(text, "fuzz.json", expected);
        if (!r.level) continue;
        const orv::LevelDefinition& d = *r.level;
        if (!r.errors.empty() || d.entries.empty() || d.entries.size() > 144) std::abort();
        if (!(d.finishdelay > 0 && d.finishdelay <= 600)) std::abort();
        for (const auto& e : d.entries)
            if (!(e.delay >= 0 && e.delay <= 600)) std::abort();
    }
    (void)orv::parseBallStarts(text, "ballstart.json");
    return 0;
}
