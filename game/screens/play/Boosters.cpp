// The three boosters: Steel Ball, Multi Ball and Fire Ball, their shared seconds counter, the
// two one-second timers, the blinking ending and the looks they put on and take off.

#include "game/Boosters.h"
#include "engine/runtime/Log.h"
#include "engine/tween/Tween.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"

namespace orv {

using eng::Prop;

namespace {

constexpr int kEndingSeconds = 2;
constexpr double kBlinkStep = 0.2;

// The looks the boosters give: the Steel Ball's own, the Fire Ball's frame over the look it had.
static_assert(boosterRow(Booster::Steel).ballFrame == BallFrame::Silver);
static_assert(boosterRow(Booster::Multi).ballFrame == -1);
static_assert(boosterRow(Booster::Fire).ballFrame == BallFrame::Fire);

// Main period of a booster: longer on the level of its unlock card while that is the highest reached.
int mainSeconds(const Run& run, Booster b) {
    const BoosterRow& r = boosterRow(b);
    const bool onUnlock = ingame::so().thelevel() == r.unlockLevel && run.Level == r.unlockLevel - 1;
    return onUnlock ? kUnlockSeconds : r.seconds;
}

using ingame::guarded;

// Takes one booster from the stock; false (and nothing taken) when none is left.
bool takeFromStock(Booster b) {
    Savegame& so = ingame::so();
    const double owned = so.stock(b);
    if (owned < 1) {
        eng::log::warn("booster {} started with none in stock: not started", boosterNumber(b));
        return false;
    }
    so.set_stock(b, owned - 1);
    return true;
}

double stockOf(Booster b) { return ingame::so().stock(b); }

// The button of a booster that has just ended, back at alpha 1 and touchable with the pulse,
// while the level still has diamond blocks and balls.
void giveButtonBack(InGame& g, int booster) {
    auto& s = g.run();
    if (s.diamondblocknumber > 0 && s.livesball > 0) {
        g.onOverlay(&Overlay::inplayButtonBack, booster);
        g.ABooster1an();
    }
}

void startBorderEmitters(const std::array<eng::ParticleSystem*, 4>& edges, bool on) {
    for (auto* p : edges) {
        if (!p) continue;
        if (on) p->start();
        else p->stop(true);
    }
}

}  // namespace

// Cancelling every pending call at a booster's end also dropped the diamond count, the Multi Ball
// all-spent check, the trails' and the tutorials' steps and a save under way.
const void* InGame::boosterCalls() {
    static const char tag = 0;
    return &tag;
}

// ---- the timers ----

void InGame::clock() {
    auto& s = run_;
    boosterseconds -= 1;
    if (boosterseconds < 1) {
        boosterseconds = 0;
        s.timer->stop();
    }
    if (boosterseconds != 0) return;
    if (s.silverballact == 1) endingsilverball();
    if (s.multiballact == 1) endingmultiball();
    if (s.fireballact == 1) endingfireball();
}

void InGame::clock1() {
    auto& s = run_;
    boosterseconds -= 1;
    if (boosterseconds < 1) {
        boosterseconds = 0;
        s.timer1->stop();
    }
    if (boosterseconds != 0) return;
    if (s.endsilverballact == 1) endsilverball();
    if (s.endmultiballact == MultiBallEnd::Blinking) endmultiball();
    if (s.endmultiballact == MultiBallEnd::Clearing) completelyendmultiball();
    if (s.endfireballact == 1) endfireball();
}

// A booster's main period is over: its two-second ending with the blinking button begins.
void InGame::startEnding(bool& mainPeriod, int booster) {
    mainPeriod = false;
    boosterseconds = kEndingSeconds;
    run_.timer1->start();
    blinkStep(booster, 0);
}

void InGame::endingsilverball() {
    run_.endsilverballact = true;
    startEnding(run_.silverballact, 1);
}
void InGame::endingmultiball() {
    run_.endmultiballact = MultiBallEnd::Blinking;
    startEnding(run_.multiballact, 2);
}
void InGame::endingfireball() {
    run_.endfireballact = true;
    startEnding(run_.fireballact, 3);
}

void InGame::blinkStep(int booster, int n) {
    // step 0 dims, then 0.5 and 1 by turns from step 1 to step 10
    static constexpr double kAlpha[11] = {0.5, 0.5, 1, 0.5, 1, 0.5, 1, 0.5, 1, 0.5, 1};
    if (n < 0 || n > 10) return;
    if (ingamemenuscreens::state.Gamestopped == 1) {
        onOverlay(&Overlay::inplayButtonFade, booster, kBlinkStep, 0.5, nullptr);
        return;
    }
    std::function<void()> next;
    if (n < 10) next = guarded(this, [booster, n](InGame* g) { g->blinkStep(booster, n + 1); });
    onOverlay(&Overlay::inplayButtonFade, booster, kBlinkStep, kAlpha[n], std::move(next));
}

// ---- Steel Ball and Fire Ball ----

void InGame::silverball() {
    auto& s = run_;
    if (stockOf(Booster::Steel) < 1) {
        takeFromStock(Booster::Steel);  // logs the refusal
        return;
    }
    s.timer->start();
    s.silverballon = 1;
    onOverlay(&Overlay::inplayButtonSettles, 1);
    takeFromStock(Booster::Steel);
    onOverlay(&Overlay::inplayButtonSpent, 1);
    // the steel look over the colour: `bcolour` keeps the colour beneath
    showLook(Look::Silver, {.keepFireTrail = true});
    s.silverballact = 1;
    s.endsilverballact = 0;
    boosterseconds = mainSeconds(run_, Booster::Steel);
}

void InGame::fireball() {
    auto& s = run_;
    if (stockOf(Booster::Fire) < 1) {
        takeFromStock(Booster::Fire);
        return;
    }
    s.fireballon = 1;
    s.timer->start();
    s.mainSpeed = 6;
    takeFromStock(Booster::Fire);
    onOverlay(&Overlay::inplayButtonSpent, 3);
    s.death = BallLossHold::FireBall;
    startBorderEmitters(hud_.edgeEmitters(pieces_), true);
    // no look of its own: its frame and trail, the yellow bars (the silver ones stay as they are)
    setBallFrame(boosterRow(Booster::Fire).ballFrame);
    showTrail(pieces_.Fireball.get(), false, nullptr);
    s.colour = BallColour::Booster;
    showBars(Look::Yellow, true, true);
    s.fireballact = 1;
    s.endfireballact = 0;
    boosterseconds = mainSeconds(run_, Booster::Fire);
}

void InGame::endsilverball() {
    auto& s = run_;
    s.silverballon = s.silverballact = s.endsilverballact = 0;
    giveButtonBack(*this, 1);
    eng::killDelayedCallsOf(boosterCalls());
    restoreLook();
}

void InGame::endfireball() {
    auto& s = run_;
    s.fireballon = s.fireballact = s.endfireballact = 0;
    s.mainSpeed = 4;
    giveButtonBack(*this, 3);
    s.death = BallLossHold::None;
    eng::killDelayedCallsOf(boosterCalls());
    startBorderEmitters(hud_.edgeEmitters(pieces_), false);
    restoreLook();
}

void InGame::restoreLook() {
    auto& s = run_;
    const BallColour c = s.bcolour;
    const bool colourful = c >= BallColour::Blue && c <= BallColour::Red;
    if (c == BallColour::Diamond || (colourful && s.colourblocknumber < 1 && s.slockblocknumber < 1)) {
        // the diamond look; `bcolour` keeps the colour it had
        showLook(Look::Diamond, {.frame = false});
        setBallFrame(BallFrame::Diamond);
        s.colour = BallColour::Diamond;
    } else if (colourful) {
        showLook(lookOfColour(c), {.fade = false});
    }
}

// ---- Multi Ball ----

void InGame::multiball() {
    auto& s = run_;
    if (stockOf(Booster::Multi) < 1) {
        takeFromStock(Booster::Multi);
        return;
    }
    if (auto* ball = pieces_.ball_mc.get()) {
        eng::tweenTo(ball, 0.1, {{Prop::Width, 28.7}, {Prop::Height, 28.7}});
        eng::tweenTo(ball, 0.1, {{Prop::Width, kBallPlaySize}, {Prop::Height, kBallPlaySize}}, {.delay = 0.1});
    }
    s.timer->start();
    takeFromStock(Booster::Multi);
    // started again while the last one's balls wait to be cleared: the new balls are not cleared
    multiClearing.kill();
    onOverlay(&Overlay::inplayButtonSpent, 2);
    blueballnum = greenballnum = yellowballnum = purpleballnum = 1;
    const double x = pieces_.ball_mc ? pieces_.ball_mc->x() : 0;
    const double y = pieces_.ball_mc ? pieces_.ball_mc->y() : 0;
    for (auto* ball :
         {pieces_.blueball.get(), pieces_.greenball.get(), pieces_.yellowball.get(), pieces_.purpleball.get()}) {
        if (!ball) continue;
        eng::killTweensOf(ball);  // a fade of the last Multi Ball must not hide the new balls
        ball->setAlpha(1);
        ball->setVisible(true);
        ball->setPosition(x, y);
    }
    for (auto* t : {pieces_.littleBluetrail.get(), pieces_.littleGreentrail.get(), pieces_.littleYellowtrail.get(),
                    pieces_.littlePurpletrail.get()}) {
        if (!t) continue;
        t->setAlpha(1);
        t->start();
    }
    s.multiballact = 1;
    s.endmultiballact = MultiBallEnd::None;
    onOverlay(&Overlay::inplayButtonSettles, 2);
    boosterseconds = mainSeconds(run_, Booster::Multi);
}

void InGame::endmultiball() {
    auto& s = run_;
    giveButtonBack(*this, 2);
    eng::killDelayedCallsOf(boosterCalls());
    for (auto* ball :
         {pieces_.blueball.get(), pieces_.greenball.get(), pieces_.yellowball.get(), pieces_.purpleball.get()})
        if (ball) eng::tweenTo(ball, 0.5, {{Prop::Alpha, 0}});
    s.multiballact = 0;
    s.endmultiballact = MultiBallEnd::Clearing;
    multiClearing =
        eng::delayedCall(0.21, guarded(this, [](InGame* g) { g->completelyendmultiball(); }), boosterCalls());
}

void InGame::completelyendmultiball() {
    auto& s = run_;
    s.multiballact = false;
    s.endmultiballact = MultiBallEnd::None;
    eng::ParticleSystem* trails[4] = {pieces_.littleBluetrail.get(), pieces_.littleGreentrail.get(),
                                      pieces_.littleYellowtrail.get(), pieces_.littlePurpletrail.get()};
    for (auto* t : trails)
        if (t) t->stop();
    blueballnum = greenballnum = yellowballnum = purpleballnum = 0;
    for (auto* ball :
         {pieces_.blueball.get(), pieces_.greenball.get(), pieces_.yellowball.get(), pieces_.purpleball.get()}) {
        if (!ball) continue;
        eng::killTweensOf(ball);  // cleared balls stay at alpha 0, whatever fade was running
        ball->setAlpha(0);
        ball->setPosition(-600, -600);
    }
    for (auto* t : trails)
        if (t) t->setAlpha(0);
}

void InGame::colourballnumzero() {
    if (blueballnum == 0 && greenballnum == 0 && yellowballnum == 0 && purpleballnum == 0) endmultiball();
}

}  // namespace orv
