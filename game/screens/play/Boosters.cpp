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

// A booster that has just ended may be started again while the level still has diamond blocks
// and balls.
void giveButtonBack(InGame& g, Booster b) {
    auto& s = g.run();
    if (s.diamondblocknumber > 0 && s.livesball > 0) g.report(&PlayFieldListener::boosterFree, b);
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
    if (s.endmultiballact == 1) endmultiball();
    if (s.endmultiballact == 2) completelyendmultiball();
    if (s.endfireballact == 1) endfireball();
}

// A booster's main period is over: its two-second ending with the blinking button begins.
void InGame::startEnding(bool& mainPeriod, int booster) {
    mainPeriod = false;
    boosterseconds = kEndingSeconds;
    run_.timer1->start();
    report(&PlayFieldListener::boosterEnding, *boosterOf(booster));
}

void InGame::endingsilverball() {
    run_.endsilverballact = true;
    startEnding(run_.silverballact, 1);
}
void InGame::endingmultiball() {
    run_.endmultiballact = 1;
    startEnding(run_.multiballact, 2);
}
void InGame::endingfireball() {
    run_.endfireballact = true;
    startEnding(run_.fireballact, 3);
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
    takeFromStock(Booster::Steel);
    report(&PlayFieldListener::boosterStarted, Booster::Steel);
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
    report(&PlayFieldListener::boosterStarted, Booster::Fire);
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
    giveButtonBack(*this, Booster::Steel);
    eng::killDelayedCallsOf(boosterCalls());
    restoreLook();
}

void InGame::endfireball() {
    auto& s = run_;
    s.fireballon = s.fireballact = s.endfireballact = 0;
    s.mainSpeed = 4;
    giveButtonBack(*this, Booster::Fire);
    s.death = BallLossHold::None;
    eng::killDelayedCallsOf(boosterCalls());
    startBorderEmitters(hud_.edgeEmitters(pieces_), false);
    restoreLook();
}

void InGame::restoreLook() {
    auto& s = run_;
    const double c = s.bcolour;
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
    report(&PlayFieldListener::boosterStarted, Booster::Multi);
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
    s.endmultiballact = 0;
    boosterseconds = mainSeconds(run_, Booster::Multi);
}

void InGame::endmultiball() {
    auto& s = run_;
    giveButtonBack(*this, Booster::Multi);
    eng::killDelayedCallsOf(boosterCalls());
    for (auto* ball :
         {pieces_.blueball.get(), pieces_.greenball.get(), pieces_.yellowball.get(), pieces_.purpleball.get()})
        if (ball) eng::tweenTo(ball, 0.5, {{Prop::Alpha, 0}});
    s.multiballact = 0;
    s.endmultiballact = 2;
    multiClearing =
        eng::delayedCall(0.21, guarded(this, [](InGame* g) { g->completelyendmultiball(); }), boosterCalls());
}

void InGame::completelyendmultiball() {
    auto& s = run_;
    s.multiballact = false;
    s.endmultiballact = 0;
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
