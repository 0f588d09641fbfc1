#pragma once
// The boosters in one table: what the panels show of each, what three of it cost, where the save
// record keeps its stock, the look it gives the ball, the level that opens it and the ids that
// start it. Everything kept per booster is read from here; what a booster does in play is its
// own code in the play field (screens/play/Boosters.cpp).

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Booster N (1-3 in the record's keys, the click labels and the routes) is at N - 1.
enum class Booster { Steel, Multi, Fire };
inline constexpr int kBoosterCount = 3;

struct BoosterRow {
    Booster booster;
    const char* name;          // the panel's title: "Steel Ball"
    const char* line;          // the detail panel's description
    const char* tutorialLine;  // the line of its activation tutorial
    int price;                 // three of it, in diamonds
    const char* stockKey;      // the save record's property that holds the stock
    const char* picture;       // the detail panel's picture, built 130 wide
    double pictureHeight;      // ... and this high
    double pictureWidth;       // the width it grows to on the panel
    const char* button;        // the picture of its slot on the panel and of its in-play button
    int ballFrame;             // the look: the ball's frame while it runs (BallFrame), -1 none
    int unlockLevel;           // the highest level that opens it (its unlock card plays on the level before)
    int seconds;               // its main period; on its unlock card's level see kUnlockSeconds
    const char* startId;       // the id that starts it on the play field
    const char* achievement;   // reported at its first try, on its unlock card's level
    double freePulse;          // seconds of a beat of "FREE!" on its unlock card
};

// A booster's main period on the level of its unlock card, while that level is the highest reached.
inline constexpr int kUnlockSeconds = 14;
// Three of a booster for each buy.
inline constexpr int kBoostersPerBuy = 3;

inline constexpr std::array<BoosterRow, kBoosterCount> kBoosters = {{
    {.booster = Booster::Steel,
     .name = "Steel Ball",
     .line = "Break any color block!",
     .tutorialLine = "Now you can break any color block!",
     .price = 50,
     .stockKey = "booster1activated",
     .picture = "steelballimg",
     .pictureHeight = 131,
     .pictureWidth = 130,
     .button = "steelballbtn",
     .ballFrame = 4,
     .unlockLevel = 2,
     .seconds = 8,
     .startId = "silverball",
     .achievement = "steelball",
     .freePulse = 0.6},
    {.booster = Booster::Multi,
     .name = "Multi Ball",
     .line = "Release all four color Balls at once!",
     .tutorialLine = "Release all four Color Balls at once!",
     .price = 100,
     .stockKey = "booster2activated",
     .picture = "multiballimg",
     .pictureHeight = 113.45,
     .pictureWidth = 126.1,
     .button = "multiballbtn",
     .ballFrame = -1,
     .unlockLevel = 4,
     .seconds = 30,
     .startId = "multiball",
     .achievement = "multiball",
     .freePulse = 0.5},
    {.booster = Booster::Fire,
     .name = "Fire Ball",
     .line = "Unleash a destructive Ball of fire!",
     .tutorialLine = "Unleash a destructive ball of fire!",
     .price = 250,
     .stockKey = "booster3activated",
     .picture = "fireballimg",
     .pictureHeight = 126.1,
     .pictureWidth = 126.1,
     .button = "fireballbtn",
     .ballFrame = 6,
     .unlockLevel = 6,
     .seconds = 8,
     .startId = "fireball",
     .achievement = "fireball",
     .freePulse = 0.5},
}};

namespace detail {
constexpr bool sameText(const char* a, const char* b) { return std::string_view(a) == std::string_view(b); }
constexpr bool boostersInOrder() {
    for (int i = 0; i < kBoosterCount; ++i) {
        const BoosterRow& r = kBoosters[static_cast<std::size_t>(i)];
        if (static_cast<int>(r.booster) != i || r.price <= 0 || r.unlockLevel < 2 || r.seconds <= 0) return false;
        if (i > 0 && r.unlockLevel <= kBoosters[static_cast<std::size_t>(i - 1)].unlockLevel) return false;
        for (int j = 0; j < i; ++j) {
            const BoosterRow& o = kBoosters[static_cast<std::size_t>(j)];
            if (sameText(r.name, o.name) || sameText(r.stockKey, o.stockKey) || sameText(r.startId, o.startId))
                return false;
        }
    }
    return true;
}
}  // namespace detail
static_assert(kBoosters.size() == kBoosterCount, "one row for each booster");
static_assert(detail::boostersInOrder(),
              "booster N at N - 1, each with a price, a later unlock level than the one before it, a period and its "
              "own name, stock property and start id");

// Booster b's place in the table, and in every array kept per booster.
constexpr std::size_t boosterIndex(Booster b) { return static_cast<std::size_t>(b); }
constexpr const BoosterRow& boosterRow(Booster b) { return kBoosters[boosterIndex(b)]; }
// Booster N's number (1-3).
constexpr int boosterNumber(Booster b) { return static_cast<int>(b) + 1; }
// The booster of number n, or nothing for a number that names none.
constexpr std::optional<Booster> boosterOf(int n) {
    if (n < 1 || n > kBoosterCount) return std::nullopt;
    return static_cast<Booster>(n - 1);
}
// The booster of number n (1-3), as its row; null for a number that names none.
constexpr const BoosterRow* boosterRowOf(int n) {
    auto b = boosterOf(n);
    return b ? &boosterRow(*b) : nullptr;
}

// The buy button's caption: the price, with blanks that leave the diamond beside it its room
// (two after two digits, four after more).
inline std::string priceLabel(const BoosterRow& r) { return std::to_string(r.price) + (r.price < 100 ? "  " : "    "); }
// The id a buy sends to take the price off the balance ("-50"), and the diamond screen's method
// it calls ("minus50").
inline std::string spendId(const BoosterRow& r) { return "-" + std::to_string(r.price); }
inline std::string spendMethod(const BoosterRow& r) { return "minus" + std::to_string(r.price); }
// The id that makes its slot on the level-start panel pulse ("Booster1an").
inline std::string boosterSlotPulseId(const BoosterRow& r) {
    return "Booster" + std::to_string(boosterNumber(r.booster)) + "an";
}

}  // namespace orv
