#pragma once
// The play in progress: the level, its counters, the balls, the score, the boosters and their
// timers, and the blocks on the field. The play field owns one, made fresh with it, and keeps it
// to itself (play/ only): the other screens read it through the field's queries (PlayField.h).
// The values (RunValues) stand apart from the resources kept with them.

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "engine/display/Texture.h"
#include "engine/runtime/Timer.h"
#include "game/Boosters.h"
#include "game/objectpool/SpritePool.h"
#include "game/screens/PlayField.h"
#include "game/screens/play/BallLooks.h"
#include "game/screens/play/Collision.h"

namespace orv {

class block;

// A count not made yet: comparisons with it are all false, as the game expects of a count it
// has not started.
inline constexpr double kNotCounted = std::numeric_limits<double>::quiet_NaN();

// The level index the field plays or opens next. Every way into a level names it whole; a
// number read for it that is not whole keeps its whole part but names no level, so it opens
// none.
struct LevelIndex {
    int index = 0;
    bool whole = true;
    constexpr LevelIndex() = default;
    constexpr LevelIndex(int i) : index(i) {}
    LevelIndex(double) = delete;  // a number goes through read()
    static constexpr LevelIndex read(double n) {
        LevelIndex l(static_cast<int>(n));
        l.whole = l.index == n;
        return l;
    }
    // One of the 61 levels (0-60).
    constexpr bool valid() const { return whole && index >= 0 && index < kLevelCount; }
    explicit constexpr operator int() const { return index; }
    friend constexpr bool operator==(const LevelIndex&, const LevelIndex&) = default;
};

// The skull balls a level can have.
inline constexpr int kSkullBalls = 3;

// A booster's 2 s ending: not in it, the blinking button, the clearing (Multi Ball's balls only).
enum class BoosterEnd { None = 0, Blinking = 1, Clearing = 2 };

// What the run keeps that is only values, apart from the resources below: a new play field
// starts from a fresh one. Flags are bool, codes enum classes, counts int.
struct RunValues {
    // Level and block counters. The colour blocks are not counted until a level starts.
    LevelIndex Level;
    double colourblocknumber = kNotCounted;
    int diamondblocknumber = 1;
    int slockblocknumber = 0;
    int keynumber = 0;  // key blocks left (only level 9 counts them)
    // Key and control switch.
    bool key = false;
    bool switchnum = false;
    // Time bonus and scores. The total is not counted until the first tally.
    int timebonusnumber = 0;
    double scorecount = 0;
    ScoreCountUp incscore = ScoreCountUp::None;
    int levelscorecountinc = 0;
    int levelscorecount = 0;
    double timebonusnumberinc = 0;
    double totalscorenumcount = kNotCounted;
    double totalscorenumcountinc = 0;
    int thislevel = 0;
    // Balls, colour and the run.
    int livesball = 0;
    BallColour colour = BallColour::Blue;
    BallColour bcolour = BallColour::Blue;
    BallLossHold death = BallLossHold::None;
    double mainSpeed = 4;
    bool anotherchance = false;
    bool lastchance = false;
    bool gamerunning = false;
    bool gamerunningboost = true;
    bool nxtlvl = false;  // the level is won and the next-level button is up
    // Skull balls, skull ball N at N - 1: out in play, gone for this level, and its step.
    std::array<bool, kSkullBalls> deathballnum{};
    std::array<bool, kSkullBalls> deathballdone{};
    std::array<double, kSkullBalls> dxDirection{1, 1, 1};
    std::array<double, kSkullBalls> dyDirection{2, 2, 2};
    // Boosters, each at its row of kBoosters (boosterIndex): started and not ended yet, in
    // their main period, and their 2 s ending.
    std::array<bool, kBoosterCount> boosterOn{};
    std::array<bool, kBoosterCount> boosterMain{};
    std::array<BoosterEnd, kBoosterCount> boosterEnd{};
};
static_assert(std::tuple_size_v<decltype(RunValues::boosterOn)> == kBoosters.size() &&
                  std::tuple_size_v<decltype(RunValues::boosterMain)> == kBoosters.size() &&
                  std::tuple_size_v<decltype(RunValues::boosterEnd)> == kBoosters.size(),
              "one booster flag for each row");

// The run: its values and the resources the field keeps with them.
struct Run : RunValues {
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
