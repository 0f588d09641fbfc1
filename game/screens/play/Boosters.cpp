// The three boosters: Steel Ball, Multi Ball and Fire Ball. What each does alike is one step
// over its row (start, main period, ending, end); what is a booster's own (the Steel Ball's look,
// the Multi Ball's extra balls, the Fire Ball's burning) is its rule. They share one seconds
// counter and two one-second timers.

#include "game/Boosters.h"
#include "engine/runtime/Log.h"
#include "engine/tween/Tween.h"
#include "game/screens/ScreenSupport.h"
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

const std::array<InGame::BoosterRules, kBoosterCount> InGame::kBoosterRules = {{
    {&InGame::steelBallStarts, &InGame::steelBallEnds},
    {&InGame::multiBallStarts, &InGame::multiBallEnds},
    {&InGame::fireBallStarts, &InGame::fireBallEnds},
}};
static_assert(std::tuple_size_v<decltype(InGame::kBoosterRules)> == kBoosters.size(), "one rule for each booster");

// ---- the timers ----

void InGame::clock() {
    auto& s = run_;
    boosterseconds -= 1;
    if (boosterseconds < 1) {
        boosterseconds = 0;
        s.timer->stop();
    }
    if (boosterseconds != 0) return;
    for (const BoosterRow& r : kBoosters)
        if (s.boosterMain[boosterIndex(r.booster)]) beginEnding(r.booster);
}

void InGame::clock1() {
    auto& s = run_;
    boosterseconds -= 1;
    if (boosterseconds < 1) {
        boosterseconds = 0;
        s.timer1->stop();
    }
    if (boosterseconds != 0) return;
    for (const BoosterRow& r : kBoosters) {
        const std::size_t i = boosterIndex(r.booster);
        if (s.boosterEnd[i] == BoosterEnd::Blinking) endBooster(r.booster);
        // only Multi Ball's end leaves a clearing, run at once
        if (s.boosterEnd[i] == BoosterEnd::Clearing) completelyendmultiball();
    }
}

// ---- what every booster does ----

// A booster starts: the clock runs, its stock is taken, its own play begins and its main period.
void InGame::startBooster(Booster b) {
    auto& s = run_;
    if (stockOf(b) < 1) {
        takeFromStock(b);  // logs the refusal
        return;
    }
    const std::size_t i = boosterIndex(b);
    s.timer->start();
    s.boosterOn[i] = true;
    takeFromStock(b);
    report(&PlayFieldListener::boosterStarted, b);
    (this->*kBoosterRules[i].starts)();
    s.boosterMain[i] = true;
    s.boosterEnd[i] = BoosterEnd::None;
    boosterseconds = mainSeconds(run_, b);
}

// A booster's main period is over: its two-second ending with the blinking button begins.
void InGame::beginEnding(Booster b) {
    const std::size_t i = boosterIndex(b);
    run_.boosterEnd[i] = BoosterEnd::Blinking;
    run_.boosterMain[i] = false;
    boosterseconds = kEndingSeconds;
    run_.timer1->start();
    report(&PlayFieldListener::boosterEnding, b);
}

// A booster ends: it may be started again, the boosters' pending calls are dropped, its own end.
void InGame::endBooster(Booster b) {
    boosterFlagsOff(b);
    giveButtonBack(*this, b);
    eng::killDelayedCallsOf(boosterCalls());
    (this->*kBoosterRules[boosterIndex(b)].ends)();
}

void InGame::boosterFlagsOff(Booster b) {
    const std::size_t i = boosterIndex(b);
    run_.boosterOn[i] = run_.boosterMain[i] = false;
    run_.boosterEnd[i] = BoosterEnd::None;
}

void InGame::boostersCalledOff() {
    endsilverball();
    completelyendmultiball();
    endfireball();
}

bool InGame::boosterLookOn() const {
    for (const BoosterRow& r : kBoosters)
        if (r.ballFrame >= 0 && run_.boosterOn[boosterIndex(r.booster)]) return true;
    return false;
}

bool InGame::boosterInAction(int k) const {
    const auto b = boosterOf(k);
    return b && run_.boosterMain[boosterIndex(*b)];
}

void InGame::silverball() { startBooster(Booster::Steel); }
void InGame::multiball() { startBooster(Booster::Multi); }
void InGame::fireball() { startBooster(Booster::Fire); }
void InGame::endsilverball() { endBooster(Booster::Steel); }
void InGame::endmultiball() { endBooster(Booster::Multi); }
void InGame::endfireball() { endBooster(Booster::Fire); }

// ---- Steel Ball and Fire Ball ----

void InGame::steelBallStarts() {
    // the steel look over the colour: `bcolour` keeps the colour beneath
    showLook(Look::Silver, {.keepFireTrail = true});
}

void InGame::steelBallEnds() { restoreLook(); }

void InGame::fireBallStarts() {
    auto& s = run_;
    s.mainSpeed = 6;
    s.death = BallLossHold::FireBall;
    startBorderEmitters(hud_.edgeEmitters(pieces_), true);
    // no look of its own: its frame and trail, the yellow bars (the silver ones stay as they are)
    setBallFrame(boosterRow(Booster::Fire).ballFrame);
    showTrail(pieces_.Fireball.get(), false, nullptr);
    s.colour = BallColour::Booster;
    showBars(Look::Yellow, true, true);
}

void InGame::fireBallEnds() {
    auto& s = run_;
    s.mainSpeed = 4;
    s.death = BallLossHold::None;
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

void InGame::multiBallStarts() {
    if (auto* ball = pieces_.ball_mc.get()) {
        eng::tweenTo(ball, 0.1, {{Prop::Width, 28.7}, {Prop::Height, 28.7}});
        eng::tweenTo(ball, 0.1, {{Prop::Width, kBallPlaySize}, {Prop::Height, kBallPlaySize}}, {.delay = 0.1});
    }
    // started again while the last one's balls wait to be cleared: the new balls are not cleared
    multiClearing.kill();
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
}

// The balls fade out and are cleared 0.21 s later.
void InGame::multiBallEnds() {
    for (auto* ball :
         {pieces_.blueball.get(), pieces_.greenball.get(), pieces_.yellowball.get(), pieces_.purpleball.get()})
        if (ball) eng::tweenTo(ball, 0.5, {{Prop::Alpha, 0}});
    run_.boosterEnd[boosterIndex(Booster::Multi)] = BoosterEnd::Clearing;
    multiClearing =
        eng::delayedCall(0.21, guarded(this, [](InGame* g) { g->completelyendmultiball(); }), boosterCalls());
}

void InGame::completelyendmultiball() {
    boosterFlagsOff(Booster::Multi);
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
