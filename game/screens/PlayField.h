#pragma once
// What the other screens see of the play field. Queries read the run (the run itself stays in
// the field: nobody outside play/ includes Run.h). The other screens say what moment it is (play
// halts for a pause, a menu or a panel, play resumes, Play is tapped, a card opens or closes, the
// level is left, Retry!, the next level, a continue) and the field runs all of its own steps of
// that moment on the run, the HUD and its objects, the caller's own steps handed in where they
// fall between them; what happens (a
// level starting and won, a ball lost and back, the lives run out, a result star awarded, the
// boosters' moments, play running, the level left) the field reports to the screens that listen
// to it (PlayFieldEvents.h). Game hands the play field to the screens made after it (the
// overlay, touch, the economy screens, the levels).

#include <functional>
#include <utility>
#include <vector>

#include "game/screens/Overlay.h"
#include "game/screens/PlayFieldEvents.h"

namespace eng {
class Sprite;
}

namespace orv {

struct BallStart;
struct SkullBallStart;
struct LevelDefinition;
class SpritePool;
class block;

// What holds a lost ball from counting: nothing; the Fire Ball; a card or a respawn.
enum class BallLossHold { None = 0, FireBall = 1, Card = 3 };
// Level 60's index: the last level a next-level tap goes on from; after it the game is complete.
inline constexpr int kLastLevelIndex = 59;
// How the ball starts: at a level's start; again after a lost ball; in the movement tutorial;
// on from where it stands once the movement tutorial is over.
enum class Launch { LevelStart, AfterLoss, MovementTutorial, TutorialOver };
// How a level opens: for play; for the movement tutorial of level 1.
enum class LevelOpening { Play, MovementTutorial };
// A continue given after the lives ran out: another chance (three balls), the last chance (one).
enum class Continue { AnotherChance, LastChance };
// What halts play: the pause menu; the in-play booster menu; the level-start panel.
enum class Halt { Pause, BoosterMenu, LevelStartPanel };
// What a tap on Play leads to: a card or a booster tutorial first; a heart spent (no ball
// left); play with the balls left; a free run of three balls; the heart screen (no heart left).
enum class PlayTap { Card, HeartSpent, BallsLeft, FreeRun, HeartsOut };
// How a card opens: the booster clocks stopped first; the score pops fading out after
// `popsDelay` s; the score text's size; the field dimmed under it; the key sign dimmed last.
struct CardOpening {
    bool clocksStop = false;
    double popsDelay = 0;
    double scoreSize = 15;
    bool halts = true;
    bool keySignDims = false;
};
// The caller's own steps of a card's opening, where they fall between the field's.
struct CardSteps {
    std::function<void()> beforePops, betweenPopsAndScore, beforeHalt, afterHalt;
};
// How a card closes: play resumes; a booster tried in its tutorial; the Fire Ball tried.
enum class CardClose { PlayResumes, BoosterTried, FireBallTried };
// The caller's own steps of leaving a level, where they fall between the field's (the last two
// a restart's only).
struct LeavingSteps {
    std::function<void()> afterLeft, beforeClearing, beforeScores, afterScores, afterCleared, beforeBalls, beforeBars;
};
// The caller's own steps of the next-level tap, where they fall between the field's.
struct NextLevelSteps {
    std::function<void()> tapHeard, afterResultLeft, beforeKeySign, beforeBar, afterTaken, afterBallShown, afterCleared,
        beforeOpening;
};

// The blocks on the field, as the level scripts fill it: the pool they come from (null before
// the field has one), whether any is placed, a block placed (the last placed is the one the
// field's next steps act on), and every block placed taken off at once (the list left empty).
class FieldBlocks {
public:
    virtual SpritePool* pool() = 0;
    virtual bool any() const = 0;
    virtual void place(block* b) = 0;
    virtual std::vector<block*> takeAll() = 0;

protected:
    ~FieldBlocks() = default;
};

class PlayField {
public:
    // ---- the queries: what the other screens read of the run ----
    // The level index (0-60) the field plays or opens next, and whether it is one (whole, 0-60);
    // the level number its result shows.
    virtual int levelIndex() const = 0;
    virtual bool levelIndexValid() const = 0;
    virtual int levelNumberShown() const = 0;
    // Balls to play, diamond blocks and special locks left.
    virtual int ballsLeft() const = 0;
    virtual int diamondsLeft() const = 0;
    virtual int specialLocksLeft() const = 0;
    // The ball is in play (no panel, pause or launch holds it).
    virtual bool isPlaying() const = 0;
    // The level is won and the next-level button is up.
    virtual bool nextLevelReady() const = 0;
    // The level's total score of the last tally (not counted before one).
    virtual double totalScore() const = 0;
    // The red ball holds a key.
    virtual bool hasKey() const = 0;
    // The last chance was given in this level.
    virtual bool lastChanceTaken() const = 0;
    // Booster k (1 Steel Ball, 2 Multi Ball, 3 Fire Ball) runs its main period.
    virtual bool boosterInAction(int k) const = 0;
    // Skull ball `slot` (1-3): out in play; destroyed in this level.
    virtual bool skullBallOut(int slot) const = 0;
    virtual bool skullBallGone(int slot) const = 0;

    // ---- the level, its blocks, the field's objects and the steering ----
    // A level starts from its data: the HUD's level number and the overlay's title, its counters,
    // its level index and a full time bonus; the level-1 movement tutorial with a single colour
    // block and the run's three balls (their life balls in place, 0.3 s).
    virtual void startLevel(const LevelDefinition& def, LevelOpening how = LevelOpening::Play) = 0;
    // The blocks on the field.
    virtual FieldBlocks& blocks() = 0;
    // Building the pieces in the overlay's layer, in its stacking order: the edge emitters (placed
    // from the blue border bars), `afterEdges`, the trails, bursts, pops and balls, `afterBalls`,
    // then the two signs; the pops take the game's font (registered first).
    virtual void buildPiecesIn(eng::Sprite& layer, const std::function<void()>& afterEdges,
                               const std::function<void()>& afterBalls) = 0;
    // The ball's start (its start place, then grown to play size at its launch point over 0.15 s;
    // `onLanded` runs at the end). A level's start: the time-bonus bar runs from its start, the
    // ball lands after 1 s and the skull balls of `skulls` come out (but for one destroyed that
    // stays so); after a lost ball: the ball after 1 s and the skull balls still out placed again;
    // the movement tutorial: the bar full, the ball at once at the top of the field; the movement
    // tutorial over: the ball where it stands, the bar running on from where it stands (after
    // 1 s), `onLanded` at once.
    virtual void launch(Launch how, const BallStart& ball, const std::vector<SkullBallStart>& skulls,
                        std::function<void()> onLanded) = 0;
    // The ball steered one step to a side (-1 left, 1 right, 0 none) at the run's speed, the
    // other way while the control switch holds, kept between the walls.
    virtual void steerBall(int side) = 0;

    // ---- the moments: the other screens say what moment it is and the field runs all of its
    // steps of it in their order, the caller's own steps handed in where they fall between them
    // (named in a struct where there are more than two) ----
    // Play halts. For the pause: the trails far off the stage, `first`, play stopped and the
    // booster clocks with it, `second`. For the booster menu: the trails far off the stage,
    // `first`, play stopped, `second`, the plus buttons lead back to the menu. For the level-start
    // panel: play stopped, `first`, the plus buttons lead back to the panel, `second`, a lost ball
    // counts again.
    virtual void playHalts(Halt why, const std::function<void()>& first, const std::function<void()>& second = {}) = 0;
    // Play resumes: with `trailsBack` the trails beside the balls again first; `afterTrails`,
    // play runs again, `beforeClocks`, the booster clocks run again for a booster (or its ending)
    // still in action.
    virtual void playResumes(bool trailsBack, const std::function<void()>& afterTrails,
                             const std::function<void()>& beforeClocks) = 0;
    // Play tapped on the level-start panel: the in-play booster buttons come back with play, then
    // by what the tap leads to. A card first: three balls, the ball blue, `first`, the field dimmed
    // (0.5 s), `second`, the ball waiting hidden at its home place. A heart spent: the field's
    // dimmer off at once, three balls, `first`, both continues on offer again, and 1 s later the
    // ball blue and `second`. The balls left: the dimmer off at once, the ball blue, `first`. A
    // free run: three balls, the ball blue, `first`. The hearts out: nothing more. (The run's
    // three balls come with their life balls in place, 0.3 s; the ball blue is its frame, the HUD
    // life balls' and its colour.)
    virtual void playTapped(PlayTap how, const std::function<void()>& first = {},
                            const std::function<void()>& second = {}) = 0;
    // The movement tutorial ends: the result the plus buttons lead to, a lost ball held by the
    // card, every trail stopped, `afterTrails`, the small trails hidden, `afterSmallTrails`, the
    // ball shrinking away.
    virtual void movementTutorialEnds(const std::function<void()>& afterTrails,
                                      const std::function<void()>& afterSmallTrails) = 0;
    // A card opens: with `clocksStop` the booster clocks stop; `beforePops`; the score pops fade
    // out, `betweenPopsAndScore`, the score text white and to its size (0.2 s); `beforeHalt`; with
    // `halts` the field dimmed (0.4 s); `afterHalt`; with `keySignDims` the key sign, while the
    // ball holds a key, dimmed at once.
    virtual void cardOpens(const CardOpening& how, const CardSteps& steps) = 0;
    // A card closes: as play resumes the booster clocks run again for a booster (or its ending)
    // still in action, after the Fire Ball's tutorial a lost ball is held by it; `between`; as
    // play resumes the ball back in view; the field's dimmer clearing (0.15 s).
    virtual void cardCloses(CardClose how, const std::function<void()>& between) = 0;
    // The level left (quit or restart): no lock block counts on, the switch sign hidden and every
    // skull ball parked, for a restart no diamond block either and the ball see-through;
    // `afterLeft`; for a restart the score pops out and the score text back (0.2 s);
    // `beforeClearing`; play cleared (for a quit also the small trails stopped and no ball to
    // play), `afterCleared`. Between `beforeScores` and `afterScores` the key sign parked and
    // every score at 0: for a quit before play is cleared, for a restart after `afterCleared`.
    // A restart then: the bar and the HUD stars back (0.3 s), `beforeBalls`, the ball back to
    // blue, no ball to play, the three life balls up (0.3 s), `beforeBars`, the blue bars back.
    virtual void leaveLevel(bool restart, const LeavingSteps& steps = {}) = 0;
    // "Retry!": the plus buttons lead back to the result, `beforeReset`, then the field back as at
    // its level's start: the overlay's tutorial checks and panel scores, the key sign parked, the
    // scores at 0, the bar and the stars back (0.5 s), the blocks out, the ball blue, every trail
    // stopped, the life balls up, the blue bars, and the skull balls cleared and still.
    virtual void retry(const std::function<void()>& beforeReset = {}) = 0;
    // The next-level tap on a won level's result, also before its tally and its star awards have
    // run out: the awards still due run at once and the tally stops, `tapHeard`, the score text
    // white; `afterResultLeft`; the level won left behind, its skull balls parked and its switch
    // sign hidden, `beforeKeySign`, the key sign parked, `beforeBar`, the bar and the HUD stars
    // back (0.3 s); `afterTaken`; the ball shown, `afterBallShown`, play cleared, `afterCleared`,
    // the blue bars back; `beforeOpening`; the level after it opened (none after the last), and
    // 0.5 s later every score counter and the HUD score at 0.
    virtual void nextLevel(const NextLevelSteps& steps) = 0;
    // A continue given: three balls (another chance) or one (the last chance), their life balls
    // in their places (0.3 s), and the next lost ball counts.
    virtual void continueRun(Continue how) = 0;
    // Continue tapped on a card: the key sign, while the ball holds a key, back in full (0.5 s).
    virtual void cardContinued() = 0;

    // A step on the overlay over the field, with its arguments. An overlay made over the field
    // attaches itself (the first one made is the field's) and lets go when it goes; before one is
    // attached, the step is logged as an error and does nothing (a step that answers, false).
    template <class R, class... Params, class... Args>
    R onOverlay(R (Overlay::*step)(Params...), Args&&... args) {
        Overlay* o = attachedOverlay();
        if (!o) {
            logStepWithoutOverlay();
            return R();
        }
        return (o->*step)(std::forward<Args>(args)...);
    }
    // A screen listens to what the field reports (PlayFieldEvents.h), until it stops; the
    // attached overlay hears it first, without listening.
    virtual void listen(PlayFieldListener& listener) = 0;
    virtual void stopListening(PlayFieldListener& listener) = 0;
    virtual void attachOverlay(Overlay& overlay) = 0;
    virtual void detachOverlay(Overlay& overlay) = 0;

protected:
    ~PlayField() = default;
    // The overlay attached (null before one is).
    virtual Overlay* attachedOverlay() = 0;

private:
    static void logStepWithoutOverlay();
};

// The font size of a booster counter for the number owned (current: the size it has now).
int boosterCounterFontSize(double owned, int current);

}  // namespace orv
