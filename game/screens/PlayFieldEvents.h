#pragma once
// What the play field reports: the screens that listen to it (the overlay attached to it first,
// then the others in the order they listened) hear each of these as it happens, at the point of
// the field's steps where it happens.

#include <array>
#include <optional>

#include "game/Boosters.h"

namespace orv {

class PlayFieldListener {
public:
    // The level and the run.
    // A level starts: the HUD slides in; `chosen` is the booster chosen for it (none: nothing).
    virtual void levelStarting(std::optional<Booster> /*chosen*/) {}
    // The ball is in play after a launch or a respawn; the boosters may be tapped while
    // `boostersInReach`.
    virtual void playRuns(bool /*boostersInReach*/) {}
    // The level's last diamond block broke: the level (its index, 0-60) is won, the result comes.
    virtual void levelWon(int /*levelIndex*/) {}
    // The won level's result has `stars` stars (0-3): star k (1 left, 2 middle, 3 right) grows
    // in over the result panel 0.1 s after its award's time (0.5 k s from now).
    virtual void resultStarsWon(int /*stars*/) {}
    // Star `star` (1 left, 2 middle, 3 right) of the won level's result is awarded, after its
    // sound: its burst is due over the result panel (whether the level keeps the star or not).
    virtual void resultStarAwarded(int /*star*/) {}
    // The field is put back before the level is left: the result's scores at 0, its black stars
    // away above the stage.
    virtual void resultCleared() {}
    // "Retry!": the level is put back as at its start.
    virtual void levelRetried() {}
    // The level is being left: the HUD slides up out of sight after 1.2 s, the field clears.
    virtual void levelLeaving() {}

    // The ball.
    // The main ball is lost (to a Skull Block or a Skullball), before the loss is counted.
    virtual void ballLost() {}
    // The last ball is gone with diamonds left: the continue offers come.
    virtual void livesOut() {}
    // A lost ball comes back ("Get Ready!" is about to show).
    virtual void ballRespawning() {}
    // "Get Ready!" is gone: the boosters marked `tappable` (chosen for the level or tapped, and
    // not in their main period) may be tapped again.
    virtual void readyAgain(const std::array<bool, kBoosterCount>& /*tappable*/) {}

    // The boosters.
    // A booster started: its stock is taken, its own play begins.
    virtual void boosterStarted(Booster /*b*/) {}
    // A booster's main period is over: its two-second ending begins.
    virtual void boosterEnding(Booster /*b*/) {}
    // A booster ended while the level goes on (diamond blocks and balls left): it may be started
    // again.
    virtual void boosterFree(Booster /*b*/) {}

protected:
    ~PlayFieldListener() = default;
};

}  // namespace orv
