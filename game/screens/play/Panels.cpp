// The play field's panel turns (back from the booster panel, the resets before leaving, the
// close button after the shop), leaving the level, the rewarded video and the app pause.

#include "engine/runtime/Log.h"
#include "engine/tween/Tween.h"
#include "game/GameContext.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/economy/Closing.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "game/screens/shell/closebtn.h"
#include "services/Services.h"

namespace orv {

using eng::Prop;

// ---- the verbs other screens change the run by

void InGame::startLevel(const LevelDefinition& def, LevelOpening how) {
    showLevelNumber(def.levelnumber);
    onOverlay(&Overlay::setLevelTitle, "Level " + std::to_string(def.levelnumber));
    auto& f = run_;
    // Progress left from the last level goes first: key, control switch and level score, so none
    // of it carries over into this one.
    f.key = 0;
    f.switchnum = 0;
    f.levelscorecount = 0;
    f.levelscorecountinc = 0;
    f.incscore = ScoreCountUp::None;
    // Until this copy the count may be NaN (kNotCounted), for which every ordered comparison is
    // false, so a test such as "no blocks left" cannot pass before a level has started.
    f.colourblocknumber = def.colourblocks;
    f.diamondblocknumber = def.diamondblocks;
    f.slockblocknumber = def.slockblocks;
    // A level that names no key count leaves the previous one in the run.
    if (def.keynumber) f.keynumber = *def.keynumber;
    // Levels are numbered from 1 in the definition and on screen but from 0 in the run: level 5 is
    // stored as index 4.
    f.Level = def.levelnumber - 1;
    f.timebonusnumber = kTimeBonusFrames;
    // The tutorial overrides the count copied above with a single colour block and hands out the
    // balls here; other openings leave livesball as it is.
    if (how == LevelOpening::MovementTutorial) {
        f.colourblocknumber = 1;
        threeBalls();
    }
}

void InGame::stopPlay() { run_.gamerunning = 0; }

void InGame::resumePlay() { run_.gamerunning = 1; }

// The booster flags stay as they are, because resumeBoosterClocks() reads them to tell which timer
// has to go on.
void InGame::stopBoosterClocks() {
    if (run_.timer) run_.timer->stop();
    if (run_.timer1) run_.timer1->stop();
}

void InGame::resumeBoosterClocks() {
    const auto& g = run_;
    // Compares with the type's default value, so one test serves both the bool flags and
    // BoosterEnd, where None means idle.
    const auto any = [](const auto& flags) {
        return std::any_of(flags.begin(), flags.end(), [](auto f) { return f != decltype(f){}; });
    };
    // The main periods run on timer and the endings on timer1. With one booster blinking and none
    // in its main period, only timer1 starts again; with no booster active both stay stopped.
    if (any(g.boosterMain))
        if (g.timer) g.timer->start();
    if (any(g.boosterEnd))
        if (g.timer1) g.timer1->start();
}

// Changes the count only; the icons in the HUD are moved by lifeBallsTo(), so callers that need
// both in step must call both.
void InGame::setBalls(int n) { run_.livesball = n; }

void InGame::threeBalls() {
    setBalls(3);
    lifeBallsTo(3, hud::kLifeY);
}

// Marks the chosen continue as used, then gives its balls: three for AnotherChance, one for the
// other. The hold on ball loss is lifted as well, and the icons come down to match the new count.
void InGame::continueRun(Continue how) {
    const bool three = how == Continue::AnotherChance;
    auto& g = run_;
    if (three) g.anotherchance = 1;
    else g.lastchance = 1;
    g.death = BallLossHold::None;
    g.livesball = three ? 3 : 1;
    lifeBallsTo(three ? 3 : 1, hud::kLifeY);
}

void InGame::continuesBack() { run_.anotherchance = run_.lastchance = 0; }

void InGame::holdBallLoss(BallLossHold hold) { run_.death = hold; }

// Slots count from 1 and the array from 0. The range test must come first: slot 0 would turn into
// a huge index once cast to size_t. An unknown slot simply counts as not out.
bool InGame::skullBallOut(int slot) const {
    return slot >= 1 && slot <= kSkullBalls && run_.deathballnum[static_cast<std::size_t>(slot - 1)];
}

bool InGame::skullBallGone(int slot) const {
    return slot >= 1 && slot <= kSkullBalls && run_.deathballdone[static_cast<std::size_t>(slot - 1)];
}

// A restart also clears the diamond count, and with it onRewardedVideoStatus() treats no video
// offer as open, since that needs diamonds left on the field.
void InGame::levelLeftBehind(bool restart) {
    run_.slockblocknumber = 0;
    if (restart) run_.diamondblocknumber = 0;
    hideSwitchSign();
    if (restart) hideBall();
    parkEverySkullBall();
}

void InGame::retry(const std::function<void()>& beforeReset) {
    close_.plusLeadsTo(PlusFlow::Result);
    // Called before the scores and the ball's colour are reset, so the callback can still read how
    // the failed try ended. An empty function is allowed.
    if (beforeReset) beforeReset();
    report(&PlayFieldListener::levelRetried);
    parkKeySign();
    scoresToZero();
    timeBarAndStarsBack(0.5);
    send("blockout");
    ballToBlue();
    stopEveryTrail();
    lifeBallsUp();
    blueBarsBack();
    clearSkullBalls();
    skullBallsStill();
}

// ---- steps the other screens take on the play field

void InGame::ballToBlue() {
    setBallFrame(BallFrame::Blue);
    run_.colour = run_.bcolour = BallColour::Blue;
}

// Shows the same blue picture as ballToBlue(), so the frame does not tell the two states apart;
// code that needs to know must read colour or bcolour.
void InGame::ballWithoutColour() {
    setBallFrame(BallFrame::Blue);
    run_.bcolour = run_.colour = BallColour::None;
}

void InGame::scoresToZero() {
    auto& s = run_;
    // The total becomes a real 0 here, not the kNotCounted it has in a fresh run, so comparisons
    // with it work from now on. timebonusnumber is left alone.
    s.levelscorecount = s.levelscorecountinc = 0;
    s.totalscorenumcount = s.timebonusnumberinc = s.totalscorenumcountinc = s.scorecount = 0;
    if (hud_.scorenumber) hud_.scorenumber->setText("0");
}

void InGame::timeBarAndStarsBack(double barSeconds) {
    if (auto* bar = hud_.timebonustimer.get())
        eng::tweenTo(bar, barSeconds, {{Prop::X, TimeBar::kStartX}, {Prop::Y, TimeBar::kY}});
    starsBack();
}

void InGame::starsBack() {
    const auto stars = hud_.stars();
    for (int i = 0; i < 3; ++i)
        if (stars[i])
            eng::tweenTo(stars[i], 0.3,
                         {{Prop::X, hud::kStarX[i]},
                          {Prop::Y, hud::kStarY},
                          {Prop::Width, hud::kStarW},
                          {Prop::Height, hud::kStarH},
                          {Prop::Alpha, 1}});
}

void InGame::lifeBallsUp() {
    // each above its own place again (a lost ball's icon waits one place to the right)
    const auto lifes = hud_.lifeBalls();
    // Icon i belongs to place i, so the three end up at their own X whatever shift a lost ball
    // left behind.
    for (int i = 2; i >= 0; --i)
        if (lifes[i]) eng::tweenTo(lifes[i], 0.3, {{Prop::X, hud::kLifeX[i]}, {Prop::Y, hud::kLifeParkedY}});
}

// Moves the first count icons and leaves the rest where they are: a count of 1 moves only the
// leftmost entry of the list, 0 moves none, and anything above 3 is cut to 3.
void InGame::lifeBallsTo(int count, double y) {
    const auto lifes = hud_.lifeBalls();
    for (int i = 0; i < count && i < 3; ++i)
        if (lifes[i]) eng::tweenTo(lifes[i], 0.3, {{Prop::X, hud::kLifeX[i]}, {Prop::Y, y}});
}

void InGame::runTimeBar(double seconds, double delay, bool fromStart) {
    auto* bar = hud_.timebonustimer.get();
    if (!bar) return;
    // From the start, the earlier run is killed before X is set, or the old tween would go on
    // writing its own X. Otherwise the bar goes on from where it stands and is brought back to its
    // height on the way. The handle is kept in both cases so that timeBarFull() can stop it.
    if (fromStart) {
        timeBarRun_.kill();
        bar->setX(TimeBar::kStartX);
        timeBarRun_ = eng::tweenTo(bar, seconds, {{Prop::X, TimeBar::kEndX}}, {.delay = delay});
    } else {
        timeBarRun_ = eng::tweenTo(bar, seconds, {{Prop::X, TimeBar::kEndX}, {Prop::Y, TimeBar::kY}}, {.delay = delay});
    }
}

void InGame::timeBarFull() {
    // Kill first: a tween still running would overwrite the full position on its next step.
    timeBarRun_.kill();
    if (auto* bar = hud_.timebonustimer.get()) bar->setX(TimeBar::kStartX);
}

void InGame::dimField(double alpha, double seconds) {
    auto* sq = hud_.square.get();
    if (!sq) return;
    // With a duration of 0 or less the alpha is set at once instead of through a tween.
    if (seconds > 0) eng::tweenTo(sq, seconds, {{Prop::Alpha, alpha}});
    else sq->setAlpha(alpha);
}

void InGame::showLevelNumber(int n) {
    if (hud_.levelnum) hud_.levelnum->setText(std::to_string(n));
}

void InGame::scoreTextWhite() { defaultFont(); }

void InGame::scoreTextBack(double fontSize) {
    auto* t = hud_.scorenumber.get();
    if (!t) return;
    // The colour changes at once, while the size takes 0.2 s.
    t->setColor(0xFFFFFF);
    eng::tweenTo(t, 0.2, {{Prop::FontSize, fontSize}});
}

// Takes the skull balls out of play and sets their steps to 0, not to the 1 and 2 of a fresh run.
// deathballdone is kept, so a ball gone for this level stays marked as gone.
void InGame::skullBallsStill() {
    auto& s = run_;
    s.deathballnum = {};
    s.dxDirection = s.dyDirection = {};
}

namespace {

using ingame::guarded;

// The ball and its look back to blue, the trails and border emitters stopped, the boosters
// ended, the key sign parked and the scores at 0: the first steps of both resets.
void resetForLeaving(InGame& g, const FieldObjects& pieces, const InGame::Hud& hud) {
    auto& s = g.run();
    g.ballToBlue();
    g.send("menuout");
    g.send("animationout1");
    // The main trails are both stopped and hidden; the little trails below are only hidden.
    for (auto* t : pieces.mainTrails()) {
        if (!t) continue;
        t->stop(true);
        t->setAlpha(0);
    }
    for (auto* t : {pieces.littleBluetrail.get(), pieces.littleGreentrail.get(), pieces.littleYellowtrail.get(),
                    pieces.littlePurpletrail.get()})
        if (t) t->setAlpha(0);
    for (auto* p : hud.edgeEmitters(pieces))
        if (p) p->stop(true);
    g.boostersCalledOff();
    if (auto* k = pieces.keyimage.get()) k->setY(InGame::kKeyParkedY);
    // Much the same as scoresToZero(), but here the time bonus goes to 0 too.
    s.levelscorecount = 0;
    s.timebonusnumber = 0;
    s.totalscorenumcount = 0;
    s.timebonusnumberinc = 0;
    s.totalscorenumcountinc = 0;
    s.scorecount = 0;
    if (hud.scorenumber) hud.scorenumber->setText("0");
    g.report(&PlayFieldListener::resultCleared);
}

}  // namespace

// ---- panel animations ----

void InGame::animationout() {
    resetForLeaving(*this, pieces_, hud_);
    // the panel at its level-start places, then everything slides up out of sight
    onOverlay(&Overlay::panelLeaves, [this] { send("menuout"); });
    if (auto* cb = close_.button())
        eng::tweenTo(cb, 0.5, {{Prop::X, closebtn::kParkX}, {Prop::Y, closebtn::kParkY}, {Prop::Alpha, 0}},
                     {.ease = eng::ease::backInOut});
}

// Differs from animationout() in the panel: its pieces are placed through panelPiecesTopLeft, and
// the second "menuout" is sent straight away rather than handed over as a callback.
void InGame::animationout01() {
    resetForLeaving(*this, pieces_, hud_);
    onOverlay(&Overlay::panelPiecesTopLeft, true);
    send("menuout");
    if (auto* cb = close_.button())
        eng::tweenTo(cb, 0.5, {{Prop::X, closebtn::kParkX}, {Prop::Y, closebtn::kParkY}, {Prop::Alpha, 0}},
                     {.ease = eng::ease::backInOut});
}

// Parks the close button at the same place as the two resets above, but in 0.01 s, so practically
// at once, and leaves the run untouched.
void InGame::closeout() {
    if (auto* cb = close_.button())
        eng::tweenTo(cb, 0.01, {{Prop::X, closebtn::kParkX}, {Prop::Y, closebtn::kParkY}, {Prop::Alpha, 0}},
                     {.ease = eng::ease::backInOut});
}

void InGame::animationin2() {
    if (hud_.square) hud_.square->setAlpha(0);
    // Tweens must be running again before the panel folds below, since paused ones would hold the
    // play field still.
    eng::resumeAll();
    onOverlay(&Overlay::boosterSlotTakesTaps, 3);
    addcontrolls();
    send("addispressed");
    // Puts the per-frame step of play back on the loop; disposeTemporaril() is its counterpart and
    // takes it off.
    eng::Loop::current().addFrameHandler(this, &InGame::game);
    onOverlay(&Overlay::panelFolds, [this] { send("buyboostwidth0"); });
    if (auto* cb = close_.button()) {
        // A parking tween from animationout() or closeout() may still be under way and would pull
        // the button off the values set next.
        eng::killTweensOf(cb);
        cb->setPosition(closebtn::kParkX, closebtn::kParkY);
        cb->setAlpha(0);
    }
}

// ---- leaving the level ----

void InGame::disposet() {
    // Leaving is timed as one sequence: the bars fade one after another, the HUD slides up from
    // 1.2 s to 1.5 s, and disposeTemporaril() closes the field after that. The run's values at the
    // end of this method change at once, without waiting for the tweens.
    auto& s = run_;
    // the skull balls may move again next time
    s.deathballdone = {};
    // whatever the trails still emit goes far off the stage
    if (auto* ball = pieces_.ball_mc.get()) {
        for (auto* t : pieces_.mainTrails()) {
            if (!t) continue;
            t->setWidth(ball->width());
            t->setHeight(ball->height());
            // For a ball at x 400 the emitter lands at 200472, far beyond the stage, so particles
            // still to come are never seen.
            t->setEmitterX(ball->x() + 200072);
            t->setEmitterY(ball->y() - 230);
        }
    }
    // the in-play booster buttons off and up with the HUD, the dimmer clearing
    report(&PlayFieldListener::levelLeaving);
    // the score pops go
    for (auto* t : {pieces_.greenx5.get(), pieces_.onegreenx5.get(), pieces_.twogreenx5.get()})
        if (t) eng::tweenTo(t, 0.2, {{Prop::FontSize, 15}, {Prop::Alpha, 0}}, {.delay = 0.3});
    // the bars fade side by side
    for (int l = 0; l < kLooks; ++l) {
        Borders b = hud_.bars(static_cast<Look>(l));
        // Each side starts as the one before it ends: bottom 0.3 to 0.6 s, right to 0.9, top to
        // 1.2 and left to 1.5, the moment the HUD has finished sliding.
        const std::pair<eng::Image*, double> sides[4] = {{b.bottom, 0.3}, {b.right, 0.6}, {b.top, 0.9}, {b.left, 1.2}};
        for (const auto& [bar, delay] : sides)
            if (bar) eng::tweenTo(bar, 0.3, {{Prop::Alpha, 0}}, {.delay = delay});
    }
    // the score text back to its size and colour
    if (auto* t = hud_.scorenumber.get()) {
        eng::tweenTo(t, 0.2, {{Prop::FontSize, 15}});
        t->setColor(0xFFFFFF);
    }
    // the HUD slides up
    const eng::TweenVars afterPanel{.delay = 1.2};
    // Skips pieces that do not exist; the others wait 1.2 s and then move for 0.3 s.
    auto up = [&afterPanel](eng::DisplayObject* o, std::initializer_list<eng::PropValue> props) {
        if (o) eng::tweenTo(o, 0.3, props, afterPanel);
    };
    up(gamemenu_.get(), {{Prop::Y, -130}});
    auto done = guarded(this, [](InGame* g) { g->disposeTemporaril(); });
    // When onOverlay() reports false, nothing would call done, so an empty tween on the field
    // serves as a clock and fires it at 1.5 s. Without this the field would never be closed.
    if (!onOverlay(&Overlay::pauseButtonUp, done)) eng::tweenTo(this, 0.3, {}, {.delay = 1.2, .onComplete = done});
    up(timebonus_.get(), {{Prop::X, 329.6}, {Prop::Y, -95.85}});
    up(hud_.timebonustimer.get(), {{Prop::X, 343}, {Prop::Y, -95.65}});
    up(timebonusstroke_.get(), {{Prop::X, 335.4}, {Prop::Y, -94.65}});
    // The clip has to be worked out again on every step of the tween, or it would stay behind
    // while its mask moves.
    if (timemask_)
        eng::tweenTo(timemask_.get(), 0.3, {{Prop::X, TimeBar::kStartX}, {Prop::Y, -94.85}},
                     {.delay = 1.2, .onUpdate = [this] { updateTimeClip(); }});
    up(hud_.scorenumber.get(), {{Prop::X, 142}, {Prop::Y, -83.2}});
    const auto stars = hud_.stars();
    for (int i = 0; i < 3; ++i)
        up(stars[i], {{Prop::X, hud::kStarX[i]},
                      {Prop::Y, -89},
                      {Prop::Width, hud::kStarW},
                      {Prop::Height, hud::kStarH},
                      {Prop::Alpha, 1}});
    up(level_.get(), {{Prop::X, 105}, {Prop::Y, -107}});
    up(lives_.get(), {{Prop::X, 260}, {Prop::Y, -107}});
    up(score_.get(), {{Prop::X, 180}, {Prop::Y, -107}});
    up(timebonustext_.get(), {{Prop::X, 360.6}, {Prop::Y, -107}});
    up(hud_.levelnum.get(), {{Prop::X, 105}, {Prop::Y, -83.2}});
    up(hud_.life3.get(), {{Prop::X, hud::kLifeX[2]}, {Prop::Y, hud::kLifeParkedY}});
    up(hud_.life2.get(), {{Prop::X, hud::kLifeX[1]}, {Prop::Y, hud::kLifeParkedY}});
    up(hud_.life1.get(), {{Prop::X, hud::kLifeX[0]}, {Prop::Y, hud::kLifeParkedY}});
    // the ball hidden off the stage
    if (auto* ball = pieces_.ball_mc.get()) {
        ball->setAlpha(0);
        ball->setX(-300);
    }
    // the boosters end and no ball or video offer is left
    completelyendmultiball();
    // With no balls left watchForPlay() gives up on its next frame; clearing pauseOnPlay_ below
    // has the same effect, so no late pause follows the player out of the level.
    s.livesball = 0;
    // A late Available, Finished or Aborted for the old offer now matches no state and is dropped.
    videoOffer_ = VideoOffer::None;
    pauseOnPlay_ = false;
    // the blocks go
    blockout();
}

void InGame::disposeTemporaril() {
    send("blockanimationremove");
    // The loop may already be gone at shutdown, hence the check. Left in place, the handler would
    // keep running play after the field is closed.
    if (eng::Loop::exists()) eng::Loop::current().removeFrameHandler(this, &InGame::game);
    send("..home");
}

// ---- rewarded video ----

void InGame::listenRewardedVideo() {
    if (videoListened_ || !hasServices()) return;
    auto& sv = services();
    if (!sv.adNetwork) return;
    // Set only once a network has been found, so a call that came too early can be repeated, while
    // later calls do not install the handler again.
    videoListened_ = true;
    // The network may report after the field is gone. The weak reference then yields null, the
    // cast gives null too, and the report is ignored.
    sv.adNetwork->events.rewardedVideoStatus = [ref = weakRef()](svc::VideoStatus status) {
        if (auto* self = dynamic_cast<InGame*>(ref.get())) self->onRewardedVideoStatus(status);
    };
}

void InGame::requestvideo() {
    if (!hasServices() || !services().adNetwork) {
        eng::log::warn("rewarded video asked for without an ad network");
        return;
    }
    // the watch button asks twice for one offer: the second request joins the first
    if (videoOffer_ == VideoOffer::None) videoOffer_ = VideoOffer::Requested;
    services().adNetwork->requestRewardedVideo();
}

void InGame::showvideo() {
    if (!hasServices() || !services().adNetwork) {
        eng::log::warn("rewarded video to show without an ad network");
        return;
    }
    // Leaves videoOffer_ alone; onRewardedVideoStatus() has moved it to Showing before it sends
    // "showvideo".
    services().adNetwork->showRewardedVideo();
}

void InGame::onRewardedVideoStatus(svc::VideoStatus status) {
    using svc::VideoStatus;
    if (status == VideoStatus::Started) {
        eng::log::debug("rewarded video started");
        return;
    }
    const auto& s = run_;
    // An offer exists only while the balls are used up and diamonds remain. With 0 balls and 3
    // diamonds a report is handled; after continueRun() has given a ball it is dropped.
    if (!(s.livesball == 0 && s.diamondblocknumber > 0)) {
        eng::log::debug("rewarded video report '{}' dropped: no offer open", svc::toString(status));
        return;
    }
    switch (status) {
        case VideoStatus::Available:
            // one video per offer: a second answer to the offer's requests shows nothing
            if (videoOffer_ != VideoOffer::Requested) {
                eng::log::debug("rewarded video available again: one is already shown for this offer");
                return;
            }
            // Set before sending, so that a second Available finds Showing and is dropped.
            // Example: two requests go out, the first answer shows the video, the second changes
            // nothing, and Finished then closes the offer.
            videoOffer_ = VideoOffer::Showing;
            send("showvideo");
            return;
        case VideoStatus::Finished:
        case VideoStatus::Aborted:
            if (videoOffer_ != VideoOffer::Showing) {
                eng::log::debug("rewarded video '{}' with none shown for this offer: dropped", svc::toString(status));
                return;
            }
            // The offer is closed before the messages go out, so whatever they set off can already
            // request a new video.
            videoOffer_ = VideoOffer::None;
            send(status == VideoStatus::Finished ? "videowatched" : "videoaborted");
            send("loadingdone");
            return;
        case VideoStatus::Unavailable:
            // while the offer's video plays, a late "none" for its second request means nothing
            if (videoOffer_ == VideoOffer::Showing) return;
            [[fallthrough]];
        // An Unavailable outside a showing video ends the offer just as an error does. An Error is
        // not filtered by state, so it also ends a video that is showing.
        case VideoStatus::Error:
            videoOffer_ = VideoOffer::None;
            send("videoerror");
            send("loadingdone");
            return;
        case VideoStatus::Started: return;
    }
}

// ---- app pause ----

void InGame::gamepausedd() {
    auto& s = run_;
    if (s.gamerunning == 1) {
        send("gamepaused");
        return;
    }
    // sent away while a launch or a respawn runs: the launch would start play behind the app,
    // so play pauses the moment it starts
    auto* ball = pieces_.ball_mc.get();
    // A tween on the ball is taken as the sign of a launch or respawn. Without one, or with the
    // level won, the field hidden or no balls left, there is no play to hold back and nothing is
    // sent.
    if (!levelWon && visible() && s.livesball > 0 && ball && eng::isTweening(ball)) {
        pauseOnPlay_ = true;
        eng::Loop::current().addFrameHandler(this, &InGame::watchForPlay);
    }
}

void InGame::watchForPlay() {
    auto& s = run_;
    // The wait is over without a pause when it was called off, the level was won or the balls ran
    // out; the handler then takes itself off the loop.
    if (!pauseOnPlay_ || levelWon || s.livesball == 0) {
        pauseOnPlay_ = false;
        eng::Loop::current().removeFrameHandler(this, &InGame::watchForPlay);
        return;
    }
    // The launch is still under way: look again next frame.
    if (s.gamerunning != 1) return;
    // Flag and handler go before the message, so one wait sends "gamepaused" just once.
    pauseOnPlay_ = false;
    eng::Loop::current().removeFrameHandler(this, &InGame::watchForPlay);
    send("gamepaused");
}

}  // namespace orv
