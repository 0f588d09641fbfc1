/*
 * Turns entrance styles into names and back and grid cells into landed corners, and scans a
 * level's entries for their delays. An unknown name or a cell without a place comes back empty,
 * which leaves the reporting to the caller.
 */
#include "game/levels/LevelDefinition.h"

#include <algorithm>

namespace orv {

std::string_view entranceName(EntranceStyle s) {
    switch (s) {
        case EntranceStyle::SlideIn: return "slide-in";
        case EntranceStyle::GrowIn: return "grow-in";
        case EntranceStyle::FlyIn: return "fly-in";
    }
    return "slide-in";
}

std::optional<EntranceStyle> entranceFromName(std::string_view name) {
    if (name == "slide-in") return EntranceStyle::SlideIn;
    if (name == "grow-in") return EntranceStyle::GrowIn;
    if (name == "fly-in") return EntranceStyle::FlyIn;
    return std::nullopt;
}

std::optional<Point> cellTopLeft(Cell cell, std::optional<double> column9x) {
    if (cell.column < 0 || cell.column >= kGridColumns || cell.row < 0 || cell.row >= kGridRows) return std::nullopt;
    double x = kColumnX[static_cast<std::size_t>(cell.column)];
    if (cell.column == 9) {
        if (!column9x) return std::nullopt;
        x = *column9x;
    }
    return Point{x, kRowY[static_cast<std::size_t>(cell.row)]};
}

// 564.2 is 531.35 plus kBlockHalfWidth, so in levels 17 and 27 the entry waits half a block
// further right.
Point hiddenGreyCentre(int levelnumber) {
    if (levelnumber == 17 || levelnumber == 27) return {564.2, -5000};
    return {531.35, -5000};
}

double LevelDefinition::largestDelay() const {
    double d = 0;
    for (const auto& e : entries) d = std::max(d, e.delay);
    return d;
}

double LevelDefinition::firstDelay() const {
    if (entries.empty()) return 0;
    // Starts from a real delay: a start of 0 would win over delays such as 0.5 and 0.2, where the
    // result is 0.2.
    double d = entries.front().delay;
    for (const auto& e : entries) d = std::min(d, e.delay);
    return d;
}

}  // namespace orv
