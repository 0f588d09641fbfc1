// The star awards of a won level: each plays the star sound, reports the award (the currency
// screens burst their star over the result panel) and, when the level holds the star below it, stores its star, pays
// its diamonds, checks the worlds' all-stars achievements and tells analytics.

#include <array>
#include <string>

#include "engine/runtime/Log.h"
#include "game/LevelProgress.h"
#include "game/Savegame.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/play/InGame.h"

namespace orv {

namespace {

struct StarAward {
    int star;           // 1 left, 2 middle, 3 right
    const char* payId;  // the currency id that pays it
};

constexpr StarAward kLeft{1, "+1"};
constexpr StarAward kMiddle{2, "++1"};
constexpr StarAward kRight{3, "+3"};

// The number of the level this award was scheduled for, when it still stands: the win has not
// been followed by another start of play and the level open is the level won. 0 otherwise.
int wonLevel(const InGame& field) {
    const auto& s = field.run();
    const int open = static_cast<int>(s.Level) + 1;
    if (!field.levelWon) return 0;
    if (static_cast<int>(s.thislevel) != open) return 0;
    return open;
}

void runAward(InGame& field, const StarAward& a) {
    // held by a pause and let go after the level was left: it belongs to no level in play
    const int n = wonLevel(field);
    if (n == 0) {
        eng::log::info("star {} award: the level it was won on is no longer open; dropped", a.star);
        return;
    }
    field.star01();
    field.report(&PlayFieldListener::resultStarAwarded, a.star);
    // the count judged at the win decides; the bar has moved on since (read again, a band it
    // crossed during the awards cost a star, its event or "3X")
    if (a.star > field.wonStars) return;
    Savegame& so = ingame::so();
    // kept (and paid) only as the next star the level can hold; the last level keeps none
    if (!LevelProgress(so).starWon(n, a.star)) return;
    field.send(a.payId);
    field.checkworldcomplete();
    if (a.star != field.wonStars) return;  // only the top star of the result is reported
    ingame::analyticsEvent("Level: " + std::to_string(n), "StarsEarned", std::to_string(a.star));
    if (a.star == 3 && n == 1 && so.threeX3() == 0 && ingame::reportAchievement("3X")) so.set_threeX3(1);
}

}  // namespace

void InGame::startleftstar() { runAward(*this, kLeft); }

void InGame::startmiddlestar() { runAward(*this, kMiddle); }

void InGame::startrightstar() { runAward(*this, kRight); }

void InGame::checkworldcomplete() {
    Savegame& so = ingame::so();
    std::array<double, 4> totals{};
    for (int n = 1; n <= 60; ++n) totals[static_cast<std::size_t>((n - 1) / 15)] += so.levelstarsnum(n);
    world1starsnum = totals[0];
    world2starsnum = totals[1];
    world3starsnum = totals[2];
    world4starsnum = totals[3];
    for (int w = 1; w <= 4; ++w) {
        if (totals[static_cast<std::size_t>(w - 1)] != 45 || so.worldcomplete(w) != 0) continue;
        if (ingame::reportAchievement("allstar" + std::to_string(w))) so.set_worldcomplete(w, 1);
    }
}

}  // namespace orv
