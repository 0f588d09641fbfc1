/*
 * Guards each progress field with a comparison against the saved record, so replaying an old level
 * cannot lower what was reached.
 */
#include "game/LevelProgress.h"

#include "game/Savegame.h"

namespace orv {

namespace {
bool keepsProgress(int n) { return n >= 1 && n <= 60; }
}  // namespace

void LevelProgress::started(int n, int worldRaise) {
    const int reached = so_.thelevel();
    if (n == 2) {
        if (reached < 2) so_.set_thelevel(2);
    } else if (n >= 3 && reached == n - 1) {
        // Requires the level just before to be the highest: with 3 reached, starting 4 moves it to
        // 4, but starting 5 changes nothing.
        so_.set_thelevel(n);
    }
    if (worldRaise > 0 && so_.theworld() < worldRaise) {
        so_.set_theworld(worldRaise);
        so_.saveQueued();
    }
}

void LevelProgress::allDone() { so_.set_thelevel(61); }

bool LevelProgress::starWon(int n, int star) {
    if (!keepsProgress(n)) return false;
    const double held = so_.levelstarsnum(n);
    // Star 3 needs 1 < held < 3, so it is kept with two stars held and refused with one or three.
    const bool next = star == 1 ? held < 1 : (held > star - 2 && held < star);
    if (!next) return false;
    so_.set_levelstarsnum(n, star);
    return true;
}

bool LevelProgress::scored(int n, double total) {
    if (!keepsProgress(n) || !(so_.levelscore(n) < total)) return false;
    so_.set_levelscore(n, total);
    const int w = worldOfLevel(n);
    so_.set_WWorldscore(w, so_.WWorldscore(w) + total);
    return true;
}

}  // namespace orv
