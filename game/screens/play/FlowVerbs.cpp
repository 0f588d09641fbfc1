// The moments the other screens name to the field: each runs the field's steps of that moment in
// their order, the caller's own steps between them where it hands them over.

#include "game/Assets.h"
#include "game/levels/LevelDefinition.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/play/InGame.h"

namespace orv {

namespace {
// Calling an empty std::function throws, so this test is what lets callers leave out any step they
// don't need.
void then(const std::function<void()>& steps) {
    if (steps) steps();
}
}  // namespace

void InGame::buildPiecesIn(eng::Sprite& layer, const std::function<void()>& afterEdges,
                           const std::function<void()>& afterBalls) {
    // Whatever the two callbacks add to the layer is stacked between the field's runs, so moving a
    // call here changes what covers what.
    buildEdgePiecesIn(layer);
    then(afterEdges);
    buildBallsAndTrailsIn(layer);
    then(afterBalls);
    buildSignsIn(layer);
    // The font is fetched before setFonts hands its name to the pops.
    Assets::getFont();
    pieces_.setFonts();
}

void InGame::launch(Launch how, const BallStart& ball, const std::vector<SkullBallStart>& skulls,
                    std::function<void()> onLanded) {
    switch (how) {
        case Launch::MovementTutorial:
            timeBarFull();
            // The ball and skull balls passed in are ignored here. Start and target are the same
            // point, so the ball grows and fades in on the spot, with no delay.
            launchBall(BallStart{390.5, 97, 390.5, 97}, 0, std::move(onLanded));
            return;
        case Launch::LevelStart:
            runTimeBar(TimeBar::kSeconds, 0, true);
            launchBall(ball, 1, std::move(onLanded));
            for (const SkullBallStart& sb : skulls) {
                // A start marked usedestroyed is skipped once its skull ball is gone. The numbers
                // here are 1 and 2, while placeSkullBall files the same balls under flags 0 and 1.
                if (sb.usedestroyed && skullBallGone(sb.slot == 1 ? 1 : 2)) continue;
                placeSkullBall(sb);
            }
            return;
        case Launch::AfterLoss:
            // The time bar is left as it is after a loss, and only skull balls that were already
            // out are placed again.
            launchBall(ball, 1, std::move(onLanded));
            for (const SkullBallStart& sb : skulls)
                if (skullBallOut(sb.slot == 1 ? 1 : 2)) placeSkullBall(sb);
            return;
        case Launch::TutorialOver:
            runTimeBar(850, 1, false);
            // No ball is launched in this case, so onLanded runs straight away instead of at the
            // end of a glide.
            then(onLanded);
            return;
    }
}

// With levelLeft false the small trails are only hidden and the ball count is kept. Leaving the
// level also stops them and sets the count to 0.
void InGame::playCleared(bool levelLeft) {
    ballWithoutColour();
    hideSmallTrails();
    trailsAway(true);
    stopEveryTrail();
    if (levelLeft) {
        stopSmallTrails();
        setBalls(0);
    }
}

void InGame::leaveLevel(bool restart, const LeavingSteps& steps) {
    levelLeftBehind(restart);
    then(steps.afterLeft);
    if (restart) popsAndScoreBack(0, 15);
    then(steps.beforeClearing);
    // The score steps run at one of two moments: before playCleared when the level is left, after
    // the afterCleared step on a restart. Capturing steps by reference holds because both calls
    // happen before leaveLevel returns.
    const auto scores = [&steps, this] {
        then(steps.beforeScores);
        scoresBack(true);
        then(steps.afterScores);
    };
    if (!restart) scores();
    playCleared(!restart);
    then(steps.afterCleared);
    if (!restart) return;
    scores();
    timeBarAndStarsBack(0.3);
    then(steps.beforeBalls);
    ballToBlue();
    // playCleared(false) did not touch the ball count, so a restart sets it to 0 here.
    setBalls(0);
    lifeBallsTo(3, hud::kLifeParkedY);
    then(steps.beforeBars);
    blueBarsBack();
}

void InGame::playTapped(PlayTap how, const std::function<void()>& first, const std::function<void()>& second) {
    // the in-play booster buttons come back with play (a lost ball took them)
    run_.gamerunningboost = true;
    // The flag above is set for every kind of tap, HeartsOut included, which does nothing else.
    switch (how) {
        case PlayTap::Card:
            threeBalls();
            ballToBlue();
            then(first);
            dimField(1, 0.5);
            then(second);
            ballWaitsAtHome();
            return;
        case PlayTap::HeartSpent:
            fieldInView();
            threeBalls();
            then(first);
            // second is copied into the delayed call, since the caller's reference may be gone
            // when it runs. continuesBack does not wait for it and comes first.
            eng::delayedCall(1,
                             ingame::guarded(this,
                                             [second](InGame* self) {
                                                 self->ballToBlue();
                                                 then(second);
                                             }),
                             this);
            continuesBack();
            return;
        case PlayTap::BallsLeft:
            fieldInView();
            ballToBlue();
            then(first);
            return;
        case PlayTap::FreeRun:
            threeBalls();
            ballToBlue();
            then(first);
            return;
        case PlayTap::HeartsOut: return;
    }
}

void InGame::popsAndScoreBack(double popsDelay, double scoreSize, const std::function<void()>& between) {
    popsOut(popsDelay);
    then(between);
    scoreTextBack(scoreSize);
}

// Undoes the dimming that cardOpens gives the key sign, and only when the key is held.
void InGame::cardContinued() {
    if (hasKey()) keySignBack();
}

void InGame::cardOpens(const CardOpening& how, const CardSteps& steps) {
    // The flags in how switch single steps on or off, but the callbacks run in this order whatever
    // the flags say.
    if (how.clocksStop) stopBoosterClocks();
    then(steps.beforePops);
    popsAndScoreBack(how.popsDelay, how.scoreSize, steps.betweenPopsAndScore);
    then(steps.beforeHalt);
    if (how.halts) dimField(1, 0.4);
    then(steps.afterHalt);
    if (how.keySignDims && hasKey()) dimKeySign();
}

void InGame::cardCloses(CardClose how, const std::function<void()>& between) {
    // The clocks resume before the caller's step and the ball returns after it. The field's
    // dimming is lifted for every kind of close.
    if (how == CardClose::PlayResumes) resumeBoosterClocks();
    if (how == CardClose::FireBallTried) holdBallLoss(BallLossHold::FireBall);
    then(between);
    if (how == CardClose::PlayResumes) ballBackInView();
    dimField(0, 0.15);
}

void InGame::movementTutorialEnds(const std::function<void()>& afterTrails,
                                  const std::function<void()>& afterSmallTrails) {
    // The plus button's target and the hold on ball loss are set before any trail stops, so both
    // callbacks already find them in place.
    close_.plusLeadsTo(PlusFlow::Result);
    holdBallLoss(BallLossHold::Card);
    stopEveryTrail();
    then(afterTrails);
    hideSmallTrails();
    then(afterSmallTrails);
    ballShrinksAway();
}

void InGame::scoresBack(bool keySign) {
    if (keySign) parkKeySign();
    scoresToZero();
}

void InGame::nextLevel(const NextLevelSteps& steps) {
    // the result left
    resultLeft();
    then(steps.tapHeard);
    scoreTextWhite();
    then(steps.afterResultLeft);
    // the level won left behind
    run_.nxtlvl = 0;
    // This also kills glides still running, so no skull ball drifts into the next level.
    parkEverySkullBall();
    hideSwitchSign();
    then(steps.beforeKeySign);
    parkKeySign();
    then(steps.beforeBar);
    timeBarAndStarsBack(0.3);
    then(steps.afterTaken);
    // the ball back for the next level
    showBall();
    then(steps.afterBallShown);
    playCleared(false);
    then(steps.afterCleared);
    blueBarsBack();
    // This step still sees the level just won in run_.Level, because the number moves on only
    // after it. On the last level it stays unchanged.
    then(steps.beforeOpening);
    // the level after it, and the scores back as the result panel has gone
    if (const int won = run_.Level.index; won != kLastLevelIndex) run_.Level = won + 1;
    // The scores keep their values for another 0.5 after the level number has changed. The key
    // sign was parked above, hence the false.
    eng::delayedCall(0.5, ingame::guarded(this, [](InGame* self) { self->scoresBack(false); }), this);
}

void InGame::playHalts(Halt why, const std::function<void()>& first, const std::function<void()>& second) {
    // Only Pause stops the booster clocks here, and LevelStartPanel leaves the trails alone. Both
    // menu cases choose where the plus button leads, but BoosterMenu does so after its second step
    // and LevelStartPanel before it.
    switch (why) {
        case Halt::Pause:
            trailsAway(true);
            then(first);
            stopPlay();
            stopBoosterClocks();
            then(second);
            return;
        case Halt::BoosterMenu:
            trailsAway(true);
            then(first);
            stopPlay();
            then(second);
            close_.plusLeadsTo(PlusFlow::InPlayBoosters);
            return;
        case Halt::LevelStartPanel:
            stopPlay();
            then(first);
            close_.plusLeadsTo(PlusFlow::LevelStart);
            then(second);
            holdBallLoss(BallLossHold::None);
            return;
    }
}

void InGame::playResumes(bool trailsBack, const std::function<void()>& afterTrails,
                         const std::function<void()>& beforeClocks) {
    // With trailsBack false the trails stay as they are, while play and the booster clocks resume
    // either way. beforeClocks runs with play already going.
    if (trailsBack) trailsAway(false);
    then(afterTrails);
    resumePlay();
    then(beforeClocks);
    resumeBoosterClocks();
}

}  // namespace orv
