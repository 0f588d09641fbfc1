#pragma once
// The play in progress: the level, its counters, the balls, the score, the boosters and their
// timers, and the blocks on the field. The play field owns one, made fresh with it.

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "engine/display/Texture.h"
#include "engine/runtime/Timer.h"
#include "game/objectpool/SpritePool.h"
#include "game/screens/play/BallLooks.h"

namespace orv {

class block;

struct Run {
    // Level and block counters.
    double Level = 0;
    double colourblocknumber = std::numeric_limits<double>::quiet_NaN();
    double diamondblocknumber = 1;
    double slockblocknumber = 0;
    double keynumber = 0;  // key blocks left (only level 9 counts them)
    // Key and control switch.
    double key = 0;
    double switchnum = 0;
    // Time bonus and scores.
    int timebonusnumber = 0;
    double scorecount = 0;
    double incscore = 0;
    int levelscorecountinc = 0;
    int levelscorecount = 0;
    double timebonusnumberinc = 0;
    double totalscorenumcount = std::numeric_limits<double>::quiet_NaN();
    double totalscorenumcountinc = 0;
    double thislevel = 0;
    // Balls, colour and the run.
    double livesball = 0;
    double colour = BallColour::Blue;
    double bcolour = BallColour::Blue;
    double death = 0;
    double mainSpeed = 4;
    double anotherchance = 0;
    double lastchance = 0;
    double gamerunning = 0;
    double gamerunningboost = 1;
    double plusnum = 0;
    double nxtlvl = 0;
    // Skull balls.
    double deathball1num = 0;
    double deathball2num = 0;
    double deathball3num = 0;
    double deathball1done = 0;
    double deathball2done = 0;
    double deathball3done = 0;
    double dxDirection = 1;
    double dyDirection = 2;
    double dxDirection1 = 1;
    double dyDirection1 = 2;
    double dxDirection2 = 1;
    double dyDirection2 = 2;
    // Boosters.
    double silverballon = 0;
    double fireballon = 0;
    double silverballact = 0;
    double multiballact = 0;
    double fireballact = 0;
    double endsilverballact = 0;
    double endmultiballact = 0;
    double endfireballact = 0;
    std::unique_ptr<eng::Timer> timer = std::make_unique<eng::Timer>(1000.0);
    std::unique_ptr<eng::Timer> timer1 = std::make_unique<eng::Timer>(1000.0);
    // Blocks: the pictures of the kinds, the pool and the blocks placed (the level scripts fill
    // and clear them).
    std::vector<std::shared_ptr<eng::Texture>> bsTextures;
    std::unique_ptr<SpritePool> pool;
    std::vector<block*> blocks;
    block* bs = nullptr;
};

}  // namespace orv
