#pragma once
// What the other screens see of the play field. Queries read the run (the run itself stays in
// the field: nobody outside play/ includes Run.h); verbs change it, each running its own steps;
// the steps others still take on the HUD and the pieces follow; what happened (a level won, a
// ball lost, the lives run out) the field reports to the screens that listen to it
// (PlayFieldEvents.h). Game hands the play field to the screens made after it (the overlay,
// touch, the economy screens, the levels).

#include <functional>
#include <vector>

#include "game/screens/PlayFieldEvents.h"

namespace eng {
class Sprite;
}

namespace orv {

struct BallStart;
struct SkullBallStart;
struct LevelDefinition;
class Overlay;
class SpritePool;
class block;

// What holds a lost ball from counting: nothing; the Fire Ball; a card or a respawn.
enum class BallLossHold { None = 0, FireBall = 1, Card = 3 };
// Where the HUD plus buttons lead back to: the result; the booster panel; the level-start
// panel; a dialog; the in-play booster menu.
enum class PlusFlow { Result = 0, BoosterPanel = 2, LevelStart = 3, Dialog = 4, InPlayBoosters = 6 };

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
    // Where the HUD plus buttons lead back to now.
    virtual PlusFlow plusFlow() const = 0;
    // Blocks are placed on the field.
    virtual bool hasPlacedBlocks() const = 0;

    // ---- the verbs ----
    // A level starts from its data: its counters, its level index and a full time bonus; the
    // level-1 movement tutorial starts with a single colour block.
    virtual void startLevel(const LevelDefinition& def) = 0;
    virtual void startMovementTutorial() = 0;
    // The level index `index` (0-60) is the one the next start opens.
    virtual void openLevel(int index) = 0;
    // The pool the blocks come from (null before the field has one); a block placed on the field
    // (it is the last one taken); the blocks placed taken off the list, which is left empty.
    virtual SpritePool* blockPool() = 0;
    virtual void placeBlock(block* b) = 0;
    virtual std::vector<block*> takePlacedBlocks() = 0;
    // Play stops (a panel or a pause holds it) and runs again.
    virtual void stopPlay() = 0;
    virtual void resumePlay() = 0;
    // The booster clocks stop, and run again for a booster (or its ending) still in action.
    virtual void stopBoosterClocks() = 0;
    virtual void resumeBoosterClocks() = 0;
    // The in-play booster buttons come back with play (a lost ball took them).
    virtual void boosterButtonsBack() = 0;
    // `n` balls to play (none when the level is left).
    virtual void setBalls(int n) = 0;
    // A run's three balls to play, the HUD life balls in their places (0.3 s).
    virtual void threeBalls() = 0;
    // A restart: the ball back to blue, no ball to play, the three life balls up (0.3 s).
    virtual void ballsAway() = 0;
    // A continue given: three balls (another chance) or one (the last chance), their life balls
    // in their places (0.3 s).
    virtual void continueRun(bool three) = 0;
    // A heart spent on the level: both continues are on offer again.
    virtual void continuesBack() = 0;
    // Whether a lost ball counts, and what holds it.
    virtual void holdBallLoss(BallLossHold hold) = 0;
    // The flow the HUD plus buttons lead back to.
    virtual void plusLeadsTo(PlusFlow flow) = 0;
    // The level left (quit or restart): no lock block counts on, the switch sign hidden and every
    // skull ball parked; for a restart no diamond block either and the ball see-through.
    virtual void leaveLevel(bool restart) = 0;
    // The next-level tap taken: the level won is left behind, its skull balls parked and its
    // switch sign hidden.
    virtual void nextLevelTaken() = 0;
    // "Retry!": the field back as at its level's start: the overlay's tutorial checks and panel
    // scores, the key sign parked, the scores at 0, the bar and the stars back (0.5 s), the
    // blocks out, the ball blue, every trail stopped, the life balls up, the blue bars, and the
    // skull balls cleared and still.
    virtual void retry() = 0;

    // ---- the steps ----
    // Steps the other screens take on the run and the HUD (they run before the HUD is built
    // too, doing nothing to pieces not there yet).
    // The ball back to blue: the ball and the HUD life balls show the blue frame, the colour blue.
    virtual void ballToBlue() = 0;
    // The ball shows the blue frame but has no colour until Play (after quit, restart, next level).
    virtual void ballWithoutColour() = 0;
    // Every score counter and the HUD score at 0.
    virtual void scoresToZero() = 0;
    // The time-bonus bar back to its start over `barSeconds`, and the three HUD stars (0.3 s).
    virtual void timeBarAndStarsBack(double barSeconds) = 0;
    // The time-bonus bar runs to its end over `seconds` (after `delay`): from its start place
    // (the run before ended), or else from where it stands, back on its row too.
    virtual void runTimeBar(double seconds, double delay, bool fromStart) = 0;
    // The bar's run ended and the bar full at its start place.
    virtual void timeBarFull() = 0;
    // The field's dimmer to `alpha` over `seconds` (0: at once).
    virtual void dimField(double alpha, double seconds) = 0;
    // The HUD texts: the level number; the score white (and to `fontSize` over 0.2 s).
    virtual void showLevelNumber(int n) = 0;
    virtual void scoreTextWhite() = 0;
    virtual void scoreTextBack(double fontSize) = 0;

    // Steps the other screens take on the pieces of play (FieldObjects.h); pieces not built yet
    // are left alone.
    // Building the pieces in the overlay's layer, in its stacking order: the edge emitters (placed
    // from the blue border bars), then the trails, bursts, pops and balls, then the two signs.
    virtual void buildEdgePiecesIn(eng::Sprite& layer) = 0;
    virtual void buildBallsAndTrailsIn(eng::Sprite& layer) = 0;
    virtual void buildSignsIn(eng::Sprite& layer) = 0;
    // The pops take the game's font once it is registered.
    virtual void setPieceFonts() = 0;
    // The ball at the start place of `b`, then over 0.15 s (after `delay`) grown to play size and
    // at its launch point; `onLanded` runs at the end.
    virtual void launchBall(const BallStart& b, double delay, std::function<void()> onLanded) = 0;
    // A skull ball at its start place, then grown and at its glide point (after 1 s); it is out.
    virtual void placeSkullBall(const SkullBallStart& sb) = 0;
    // The ball's and the skull balls' trails follow them at dx points to the side.
    virtual void placeTrails(double dx) = 0;
    // The eight ball trails and the field's four edge emitters stopped and cleared.
    virtual void stopEveryTrail() = 0;
    // The Multi Ball balls' small trails hidden (alpha 0), or stopped and cleared.
    virtual void hideSmallTrails() = 0;
    virtual void stopSmallTrails() = 0;
    // The key sign up at its parked height; dimmed at once; back in full over 0.5 s.
    virtual void parkKeySign() = 0;
    virtual void dimKeySign() = 0;
    virtual void keySignBack() = 0;
    // The main ball: shown; waiting hidden at its home place (fades out over 0.15 s); shrinking
    // away (0.4 s); back in view at play size (0.15 s).
    virtual void showBall() = 0;
    virtual void ballWaitsAtHome() = 0;
    virtual void ballShrinksAway() = 0;
    virtual void ballBackInView() = 0;
    // The score pops fade out at their small size (0.2 s, after `delay`).
    virtual void popsOut(double delay) = 0;
    // The ball steered one step to a side (-1 left, 1 right, 0 none) at the run's speed, the
    // other way while the control switch holds, kept between the walls.
    virtual void steerBall(int side) = 0;
    // The result panel left by the next-level tap, also before its tally and its star awards
    // have run out: the awards still due run at once and the tally stops.
    virtual void resultLeft() = 0;
    // The blue look's bars fade in and the other 24 out (0.3 s).
    virtual void blueBarsBack() = 0;

    // The overlay over the field. An overlay made over the field attaches itself (the first one
    // made is the field's) and lets go when it goes; before one is attached, a step on it is
    // logged as an error and does nothing.
    virtual Overlay& overlay() = 0;
    // A screen listens to what the field reports (PlayFieldEvents.h), until it stops; the
    // attached overlay hears it first, without listening.
    virtual void listen(PlayFieldListener& listener) = 0;
    virtual void stopListening(PlayFieldListener& listener) = 0;
    virtual void attachOverlay(Overlay& overlay) = 0;
    virtual void detachOverlay(Overlay& overlay) = 0;

protected:
    ~PlayField() = default;
};

// The font size of a booster counter for the number owned (current: the size it has now).
int boosterCounterFontSize(double owned, int current);

}  // namespace orv
