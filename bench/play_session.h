// A game headless with one level open and its ball in play, the autopilot at the wheel: what
// the play benchmarks start from.
#pragma once

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/screens/ScreenSupport.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "tests/game/mainroad_steps.h"
#include "tests/support/Autopilot.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScreenAccess.h"

namespace orv::bench {

using namespace orv::test;

// The save record of a player who has just finished level n - 1 (so level n opens as it
// first does).
inline void progressBefore(int n) {
    auto& so = ingame::so();
    const int done = std::min(3, (n - 1) / 2);
    so.set_thelevel(n - 1);
    so.set_tutorialboostcheck(done);
    so.set_tutorialdone(done);
    so.set_boostertapped(done);
}

// A fresh game with level n open and its ball in play, the autopilot at the wheel.
struct Session {
    std::unique_ptr<GameHarness> h;
    std::unique_ptr<Autopilot> pilot;
    // false: the storage writer runs beside the frames, as in a window.
    bool waitForWriter = true;

    // beforeLevel, when given, changes the save record just before the level opens. The level
    // opens by its id sent from the main menu (which then stays in the tree, under the field), or
    // with throughMenus as a player opens it: Play, world 1, its cell (levels 1-15; the record
    // must have the level open).
    bool start(int n, std::uint32_t seed, bool collect, const std::function<void()>& beforeLevel = {},
               bool throughMenus = false) {
        pilot.reset();
        h.reset();  // one game at a time
        h = std::make_unique<GameHarness>(HarnessOptions{.waitForWriter = waitForWriter, .collect = collect});
        h->audio().setRecording(false);  // the tests' list of sounds played is no part of the game
        if (!(throughMenus ? road::toMenu(*h) : h->runUntilLoaded())) return false;
        progressBefore(n);
        if (beforeLevel) beforeLevel();
        if (!throughMenus) {
            h->send("level" + std::to_string(n));
        } else if (!road::openLevel(*h, n)) {
            return false;
        }
        pilot = std::make_unique<Autopilot>(*h, AutopilotOptions{.seed = seed});
        for (int f = 0; f < 30 * 30; ++f) {
            if (playing()) return true;
            pilot->step();
        }
        return false;
    }
    // After a win: level n again in the same game, opened by the result panel's next-level
    // button once its tally has ended, the ball in play; false when it did not come to that.
    bool replay(int n, std::uint32_t seed) {
        if (!h || !road::waitForTally(*h)) return false;
        // The next-level button opens the level after the one just played: as if that were n - 1.
        test::run().Level = n - 2;
        if (!road::tapOn(*h, overlayParts().nextlevelBtn.get()) || !road::launch(*h)) return false;
        pilot = std::make_unique<Autopilot>(*h, AutopilotOptions{.seed = seed});
        for (int f = 0; f < 30 * 30; ++f) {
            if (playing()) return true;
            pilot->step();
        }
        return false;
    }
    bool playing() const {
        InGame* field = h->game().screenInGame.get();
        return field && field->run().gamerunning == 1 && ingamemenuscreens::state.Gamestopped == 0 && !field->levelWon;
    }
};

inline void quiet() { spdlog::set_level(spdlog::level::warn); }

}  // namespace orv::bench
