// Fuzz target: reading a stored save record. Whatever the stored text, a load leaves values the
// game can hold: read back, the record needs no repair at all.

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>

#include "game/ClassState.h"
#include "game/Savegame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    (void)quiet;
    const auto stored = nlohmann::json::parse(data, data + size, nullptr, false);
    if (stored.is_discarded()) return 0;
    orv::resetClassState();
    orv::Savegame record;
    const orv::Savegame::LoadReport first = record.fromJson(stored);
    const auto saved = record.toJson();
    const orv::Savegame::LoadReport again = orv::Savegame().fromJson(saved);
    // Keys the game does not know come back as they were stored.
    if (!again.ok || !again.repaired.empty() || again.unknownKeys != first.unknownKeys || !again.missingKeys.empty())
        std::abort();
    if (orv::Savegame().toJson() != saved) std::abort();
    return 0;
}
