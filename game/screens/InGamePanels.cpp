// The play field's panel turns (back from the booster panel, the resets before leaving, the
// close button after the shop), leaving the level, the rewarded video and the app pause.

#include "engine/runtime/Log.h"
#include "engine/tween/Tween.h"
#include "game/GameContext.h"
#include "game/screens/InGame.h"
#include "game/screens/InGameShared.h"
#include "game/screens/closebtn.h"
#include "game/screens/currencyscreens.h"
#include "game/screens/ingamemenuscreens.h"
#include "services/Services.h"

namespace orv {

using eng::Prop;

// ---- steps the other screens take on the play field

void InGame::ballToBlue() {
    // The frame and both colour fields change together. collide::actsFor picks the blocks that
    // react by the frame alone, so a frame set without the colours would leave the two
    // disagreeing.
    ingame::setBallFrame(BallFrame::Blue);
    state.colour = state.bcolour = BallColour::Blue;
}

// The ball looks blue here but carries no colour, so code that reads colour or bcolour does not
// take it for a blue ball.
void InGame::ballWithoutColour() {
    ingame::setBallFrame(BallFrame::Blue);
    state.bcolour = state.colour = BallColour::None;
}

// The shown number is not derived from the counters, so its text is set by hand. timebonusnumber
// is left alone here; resetForLeaving clears that one.
void InGame::scoresToZero() {
    auto& s = state;
    s.levelscorecount = s.levelscorecountinc = 0;
    s.totalscorenumcount = s.timebonusnumberinc = s.totalscorenumcountinc = s.scorecount = 0;
    if (s.scorenumber) s.scorenumber->setText("0");
}

// The bar's x is the star clock, so sliding it back also gives the stars back: at kStartX, 337.35,
// starsAt returns 3 and visibleLength the full 122.8. barSeconds sets the bar's time only; the
// stars take 0.3 s in any case.
void InGame::timeBarAndStarsBack(double barSeconds) {
    auto& s = state;
    if (s.timebonustimer)
        eng::tweenTo(s.timebonustimer.get(), barSeconds, {{Prop::X, TimeBar::kStartX}, {Prop::Y, TimeBar::kY}});
    // The order must match hud::kStarX, whose first entry, 418.35, is the first star's place.
    eng::Image* stars[3] = {s.firststar.get(), s.secondstar.get(), s.thirdstar.get()};
    for (int i = 0; i < 3; ++i)
        if (stars[i])
            eng::tweenTo(stars[i], 0.3, {{Prop::X, hud::kStarX[i]}, {Prop::Y, hud::kStarY}, {Prop::Width, hud::kStarW},
                                         {Prop::Height, hud::kStarH}, {Prop::Alpha, 1}});
}

// Only y moves, so each ball keeps its x in the HUD row. The count of balls left, livesball, is
// not changed.
void InGame::lifeBallsUp() {
    auto& s = state;
    for (eng::MovieClip* life : {s.life3.get(), s.life2.get(), s.life1.get()})
        if (life) eng::tweenTo(life, 0.3, {{Prop::Y, hud::kLifeParkedY}});
}

// Clears the numbers and the three direction pairs, but not the deathball done flags, which
// disposet resets.
void InGame::skullBallsStill() {
    auto& s = state;
    s.deathball1num = s.deathball2num = s.deathball3num = 0;
    s.dxDirection = s.dyDirection = s.dxDirection1 = s.dyDirection1 = s.dxDirection2 = s.dyDirection2 = 0;
}

namespace {

using ingame::guarded;

// Moves the pivots only, and coordinates given to a piece later count from the new pivot. Null
// entries are skipped, so a list may name pieces that do not exist yet.
void anchor(std::initializer_list<eng::DisplayObject*> pieces, eng::HAlign h, eng::VAlign v) {
    for (auto* p : pieces)
        if (p) p->alignPivot(h, v);
}

void place(eng::DisplayObject* o, double x, double y) {
    if (o) o->setPosition(x, y);
}

// The ball and its look back to blue, the trails and border emitters stopped, the boosters
// ended, the key sign parked and the scores at 0: the first steps of both resets.
void resetForLeaving(InGame& g) {
    // Shared by animationout and animationout01, which call it before they touch the panel. The
    // ball's look, emitters, boosters and scores are spread over two state structs, so a new piece
    // of level state has to be added here by hand.
    auto& s = InGame::state;
    auto& m = ingamemenuscreens::state;
    InGame::ballToBlue();
    g.send("menuout");
    g.send("animationout1");
    for (auto* t : ingame::mainTrails()) {
        if (!t) continue;
        t->stop(true);
        t->setAlpha(0);
    }
    // These four are only hidden, while the main trails above are stopped as well.
    for (auto* t : {m.littleBluetrail.get(), m.littleGreentrail.get(), m.littleYellowtrail.get(), m.littlePurpletrail.get()})
        if (t) t->setAlpha(0);
    // The top border's emitter lives in InGame's state, the other three in the menu screens'
    // state.
    for (auto* p : {m.bottomparticle.get(), s.topparticle.get(), m.leftparticle.get(), m.rightparticle.get()})
        if (p) p->stop(true);
    g.endsilverball();
    g.completelyendmultiball();
    g.endfireball();
    if (auto* k = m.keyimage.get()) k->setY(ingamemenuscreens::kKeyParkedY);
    // The list differs from scoresToZero: it clears timebonusnumber too and leaves
    // levelscorecountinc as it is. The four texts below are written separately because they do not
    // follow the counters by themselves.
    s.levelscorecount = 0;
    s.timebonusnumber = 0;
    s.totalscorenumcount = 0;
    s.timebonusnumberinc = 0;
    s.totalscorenumcountinc = 0;
    s.scorecount = 0;
    for (auto* t : {s.scorenumber.get(), m.levelscorenum.get(), m.bonusscorenum.get(), m.totalscorenum.get()})
        if (t) t->setText("0");
    currencyscreens::blackStarsAway();
}

// The pieces of the level-start panel that the resets anchor at their top-left corner.
std::vector<eng::DisplayObject*> panelPieces() {
    // Built afresh on each call from the current pointers. The list owns nothing and may hold
    // nulls, so callers test each entry and do not keep it.
    auto& m = ingamemenuscreens::state;
    return {m.levelstartscreen.get(), m.levelstartscreendent.get(), m.activateBtn.get(), m.leveltext.get(),
            m.currentlevelscore.get(), m.currentlevelscoretext.get()};
}

}  // namespace

// ---- panel animations ----

void InGame::animationin1() {
    // Turns the panel in within about 0.2 s: each piece is first squeezed to no width, then a
    // delayed tween opens it at its place. Close button and locks are chosen from the player's
    // progress on the way.
    auto& s = state;
    auto& m = ingamemenuscreens::state;
    // With centre pivots the width tweens below close and open a piece around its middle, and the
    // coordinates in this method are centre points. animationout goes back to top-left pivots and
    // so needs other numbers for the same places.
    const auto c = eng::HAlign::Center;
    const auto vc = eng::VAlign::Center;
    // the pieces anchored at their top-left corners
    anchor({m.levelstartscreen.get(), m.levelstartscreendent.get(), m.activateBtn.get(), m.boosterlock1.get(),
            m.boosterlock2.get(), m.boosterlock3.get(), m.booster1Btn.get(), m.booster2Btn.get(), m.booster3Btn.get(),
            m.leveltext.get(), m.currentlevelscoretext.get(), m.currentlevelscore.get()},
           c, vc);
    // the panel's sound and its backdrop
    send("menuin");
    send("animationin3");
    // the tutorial texts shrink away and the panel grows in
    if (auto* t = m.tutorialtext1.get()) eng::tweenTo(t, 0.1, {{Prop::Alpha, 0}, {Prop::Width, 0}, {Prop::X, 330}});
    // First half of the turn: the width runs to 0 while the panel is brought to its centre point.
    if (auto* p = m.levelstartscreen.get())
        eng::tweenTo(p, 0.1, {{Prop::Width, 0}, {Prop::X, 390.95}, {Prop::Y, 292.15}, {Prop::Alpha, 1}});
    for (auto* img : {m.silverballimg.get(), m.multiballimg.get(), m.fireballimg.get()})
        if (img) eng::tweenTo(img, 0.05, {{Prop::Alpha, 0}, {Prop::Width, 0}});
    send("buyboostalphaandwidth0");
    if (auto* a = m.activateBtn.get()) {
        // The x is set at once, not tweened, so the button shrinks in place instead of drifting
        // sideways.
        a->setX(460.95);
        eng::tweenTo(a, 0.1, {{Prop::Alpha, 0}, {Prop::Width, 0}});
    }
    // The delay equals the length of the squeeze above, so the two width tweens follow each other:
    // width 0 at 0.1 s, 346.5 at 0.2 s. A shorter delay would let both write the width at once.
    if (auto* p = m.levelstartscreen.get())
        eng::tweenTo(p, 0.1, {{Prop::Width, 346.5}, {Prop::X, 390.95}, {Prop::Y, 292.15}, {Prop::Alpha, 1}}, {.delay = 0.1});
    if (auto* d = m.levelstartscreendent.get())
        eng::tweenTo(d, 0.1, {{Prop::Width, 211.95}, {Prop::X, 388.9}, {Prop::Y, 240.05}, {Prop::Alpha, 1}}, {.delay = 0.1});
    const double btnX[3] = {301.6, 386.5, 473.45};
    eng::Button* btns[3] = {m.booster1Btn.get(), m.booster2Btn.get(), m.booster3Btn.get()};
    for (int i = 0; i < 3; ++i)
        if (btns[i])
            eng::tweenTo(btns[i], 0.1, {{Prop::Scale, 1}, {Prop::Alpha, 1}, {Prop::X, btnX[i]}, {Prop::Y, 360.25}}, {.delay = 0.1});
    // close button and locks by progress
    const double p = ingame::so().thelevel();
    const double l = s.Level;
    // locks holds the target alpha of each lock picture, 1 for shown. The first entry stays 0 in
    // every case below, so the first booster has no lock here.
    bool closeShown = true;
    double locks[3] = {0, 0, 0};
    // The order matters: 2 is tested before the wider p < 4, which would swallow it and leave the
    // close button shown. With p 4 and l 3 the second test fails and the third holds: no close
    // button, only the third lock. With p 5 the third lock stays and the button shows; from p 7 on
    // no case holds, so there are no locks. The commas keep each case one statement.
    if (p == 2) closeShown = false, locks[1] = locks[2] = 1;
    else if (p < 4 || (p == 4 && l < 3)) locks[1] = locks[2] = 1;
    else if (p == 4 && l > 2) closeShown = false, locks[2] = 1;
    else if (p < 6 || (p == 6 && l < 5)) locks[2] = 1;
    else if (p == 6 && l > 4) closeShown = false;
    if (auto* cb = closebtn::state.closeBtn.get()) {
        // Alpha and touch change together, so a tap cannot land on a button the player does not
        // see.
        cb->setAlpha(closeShown ? 1 : 0);
        cb->setTouchable(closeShown);
    }
    // The locks lie over the booster buttons, within about a point of btnX. They are moved and
    // widened even when their alpha target is 0, so only the alpha tells a locked booster from an
    // open one.
    const double lockX[3] = {300.55, 386.55, 472.55};
    eng::Image* lockImgs[3] = {m.boosterlock1.get(), m.boosterlock2.get(), m.boosterlock3.get()};
    for (int i = 0; i < 3; ++i)
        if (lockImgs[i])
            eng::tweenTo(lockImgs[i], 0.1, {{Prop::Alpha, locks[i]}, {Prop::X, lockX[i]}, {Prop::Y, 357.55}, {Prop::Width, 76.95}},
                         {.delay = 0.1});
    // the level's name and best score
    if (auto* t = m.leveltext.get())
        eng::tweenTo(t, 0.07, {{Prop::Alpha, 1}, {Prop::X, 313.2}, {Prop::Y, 152}, {Prop::Width, 160.9}}, {.delay = 0.05});
    if (auto* t = m.currentlevelscore.get())
        eng::tweenTo(t, 0.07, {{Prop::X, 321.2}, {Prop::Y, 253.45}, {Prop::Alpha, 1}, {Prop::Width, 132.9}}, {.delay = 0.05});
    if (auto* t = m.currentlevelscoretext.get())
        eng::tweenTo(t, 0.07, {{Prop::X, 321.2}, {Prop::Y, 214.45}, {Prop::Alpha, 1}, {Prop::Width, 132.9}}, {.delay = 0.05});
    // This text and the next get alpha 1 but width 0: they are put in place with nothing to see
    // until something gives them a width.
    if (auto* t = m.plus3text.get())
        eng::tweenTo(t, 0.07, {{Prop::X, 374.15}, {Prop::Y, 176.25}, {Prop::Alpha, 1}, {Prop::Width, 0}}, {.delay = 0.05});
    if (auto* t = m.boosttext.get())
        eng::tweenTo(t, 0.07, {{Prop::X, 287.65}, {Prop::Y, 125.15}, {Prop::Alpha, 1}, {Prop::Width, 0}});
    // (the panel's two empty text slots show nothing: the menus do not make them)
    m.levelstartnumber = 0;
}

void InGame::animationout() {
    // Three steps in a fixed order: reset the level's state, snap the panel to its level-start
    // places, then slide everything up. The pivots go back to top-left before place() runs,
    // because its panel coordinates are corners.
    auto& m = ingamemenuscreens::state;
    resetForLeaving(*this);
    // the panel at its level-start places
    for (auto* p : panelPieces())
        if (p) p->alignPivot(eng::HAlign::Left, eng::VAlign::Top);
    // The same spot as in animationin1, now as a corner: centre 390.95 less half the width 346.5
    // gives 217.7.
    place(m.levelstartscreen.get(), 217.7, 98.15);
    place(m.levelstartscreendent.get(), 282.95, 184.15);
    place(m.activateBtn.get(), 307.25, 394.16);
    place(m.leveltext.get(), 313.2, 124);
    place(m.currentlevelscore.get(), 321.2, 224);
    place(m.currentlevelscoretext.get(), 321.2, 185);
    // The booster buttons are not among panelPieces, so their pivots are not touched here and the
    // numbers are the ones animationin1 uses.
    const double btnX[3] = {301.6, 386.5, 473.45};
    eng::Button* btns[3] = {m.booster1Btn.get(), m.booster2Btn.get(), m.booster3Btn.get()};
    for (int i = 0; i < 3; ++i) place(btns[i], btnX[i], 360.25);
    send("menuout");
    // everything slides up out of sight
    auto park = [](eng::DisplayObject* o, double x, double y) {
        // backInOut overshoots at both ends, so a piece dips a little the wrong way before it
        // leaves. A null piece is skipped.
        if (o) eng::tweenTo(o, 0.5, {{Prop::X, x}, {Prop::Y, y}, {Prop::Alpha, 0}}, {.ease = eng::ease::backInOut});
    };
    park(m.levelstartscreen.get(), 217.7, -395.85);
    park(m.levelstartscreendent.get(), 283.2, -311.45);
    // The close button has one parking place for all panels, also used by closeout and
    // animationin2.
    park(closebtn::state.closeBtn.get(), closebtn::kParkX, closebtn::kParkY);
    for (int i = 0; i < 3; ++i) park(btns[i], btnX[i], -133.6);
    park(m.boosterlock1.get(), 272.15, -173.8);
    park(m.boosterlock2.get(), 349.15, -173.8);
    park(m.boosterlock3.get(), 435.15, -173.8);
    park(m.leveltext.get(), 313.2, -387.6);
    park(m.currentlevelscore.get(), 321.2, -387.6);
    park(m.currentlevelscoretext.get(), 321.2, -387.6);
}

void InGame::animationout01() {
    // The short way out: the same reset as animationout, but only the close button slides away.
    // The panel pieces and the locks get top-left pivots and no new position or tween.
    auto& m = ingamemenuscreens::state;
    resetForLeaving(*this);
    for (auto* p : panelPieces())
        if (p) p->alignPivot(eng::HAlign::Left, eng::VAlign::Top);
    for (auto* p : {m.boosterlock1.get(), m.boosterlock2.get(), m.boosterlock3.get()})
        if (p) p->alignPivot(eng::HAlign::Left, eng::VAlign::Top);
    send("menuout");
    if (auto* cb = closebtn::state.closeBtn.get())
        eng::tweenTo(cb, 0.5, {{Prop::X, closebtn::kParkX}, {Prop::Y, closebtn::kParkY}, {Prop::Alpha, 0}},
                     {.ease = eng::ease::backInOut});
}

void InGame::animationpurchase() {
    // Brings the close button beside the panel and, after 0.01 s, lets oness mark the level start.
    // Without a panel the timer hangs on the screen itself, so oness does not depend on the panel
    // being made.
    auto& m = ingamemenuscreens::state;
    // a 0.01 s timer on the panel (it animates nothing)
    eng::Tweenable* holder = m.levelstartscreen ? static_cast<eng::Tweenable*>(m.levelstartscreen.get()) : this;
    // A tween with no properties serves as a plain timer: only its onComplete matters.
    eng::tweenTo(holder, 0.01, {}, {.onComplete = guarded(this, [](InGame* g) { g->oness(); })});
    if (auto* cb = closebtn::state.closeBtn.get())
        eng::tweenTo(cb, 0.5,
                     {{Prop::X, closebtn::kBesidePanel.x}, {Prop::Y, closebtn::kBesidePanel.y}, {Prop::Alpha, 1}},
                     {.ease = eng::ease::backInOut});
}

// Raises the flag that animationin1 puts back to 0.
void InGame::oness() { ingamemenuscreens::state.levelstartnumber = 1; }

void InGame::closeout() {
    // At 0.01 s this is practically a jump to the parking place; the animationout methods take 0.5
    // s for the same way.
    if (auto* cb = closebtn::state.closeBtn.get())
        eng::tweenTo(cb, 0.01, {{Prop::X, closebtn::kParkX}, {Prop::Y, closebtn::kParkY}, {Prop::Alpha, 0}},
                     {.ease = eng::ease::backInOut});
}

void InGame::animationin2() {
    // Hands the screen back to play: tweens run again, the controls return and the frame step is
    // hooked up. The panel and its button are hidden by width 0 and stay where they are, which is
    // why animationin1 can open them by width again.
    auto& s = state;
    auto& m = ingamemenuscreens::state;
    if (s.square) s.square->setAlpha(0);
    eng::resumeAll();
    if (auto* b = m.booster3Btn.get()) b->setTouchable(true);
    addcontrolls();
    send("addispressed");
    // This starts the per-frame step of play; disposeTemporaril is where it is taken off again.
    eng::Loop::current().addFrameHandler(this, &InGame::game);
    if (auto* p = m.levelstartscreen.get()) p->setWidth(0);
    send("buyboostwidth0");
    if (auto* a = m.activateBtn.get()) a->setWidth(0);
    if (auto* cb = closebtn::state.closeBtn.get()) {
        // The kill has to come first: a slide still under way, perhaps just woken by resumeAll,
        // would overwrite the position and alpha set below on its next step.
        eng::killTweensOf(cb);
        cb->setPosition(closebtn::kParkX, closebtn::kParkY);
        cb->setAlpha(0);
    }
}

// ---- leaving the level ----

void InGame::disposet() {
    // Takes the level apart on a timeline: the border bars fade until 1.5 s, the HUD slides up
    // from 1.2 s to 1.5 s, and the end of that slide calls disposeTemporaril, which leaves the
    // screen. The state changes near the end of this method happen at once, not after the tweens.
    auto& s = state;
    auto& m = ingamemenuscreens::state;
    // the skull balls may move again next time
    s.deathball1done = s.deathball2done = s.deathball3done = 0;
    // whatever the trails still emit goes far off the stage
    if (auto* ball = m.ball_mc.get()) {
        // Reads the ball's size and place, so it must run before the ball is moved to x -300
        // further down. For a ball at x 100 the emitters go to x 200172.
        for (auto* t : ingame::mainTrails()) {
            if (!t) continue;
            t->setWidth(ball->width());
            t->setHeight(ball->height());
            t->setEmitterX(ball->x() + 200072);
            t->setEmitterY(ball->y() - 230);
        }
    }
    // the in-play booster buttons off
    for (auto* b : {m.activatebooster1Btn.get(), m.activatebooster2Btn.get(), m.activatebooster3Btn.get()}) {
        if (!b) continue;
        // Touch goes off at once, while the fade still takes 0.5 s, so no booster can be started
        // during it.
        b->setTouchable(false);
        eng::tweenTo(b, 0.5, {{Prop::Alpha, 0.5}, {Prop::Scale, 1}});
    }
    // the score pops go
    for (auto* t : {m.greenx5.get(), m.onegreenx5.get(), m.twogreenx5.get()})
        if (t) eng::tweenTo(t, 0.2, {{Prop::FontSize, 15}, {Prop::Alpha, 0}}, {.delay = 0.3});
    // the bars fade side by side
    for (int l = 0; l < kLooks; ++l) {
        Borders b = bordersOf(static_cast<Look>(l));
        // Each fade lasts 0.3 s and the delays are 0.3 s apart, so one side starts as the last one
        // ends: bottom 0.3 to 0.6, right to 0.9, top to 1.2, left to 1.5. A look may lack a bar,
        // hence the null test.
        const std::pair<eng::Image*, double> sides[4] = {{b.bottom, 0.3}, {b.right, 0.6}, {b.top, 0.9}, {b.left, 1.2}};
        for (const auto& [bar, delay] : sides)
            if (bar) eng::tweenTo(bar, 0.3, {{Prop::Alpha, 0}}, {.delay = delay});
    }
    // the score text back to its size and colour
    if (auto* t = s.scorenumber.get()) {
        eng::tweenTo(t, 0.2, {{Prop::FontSize, 15}});
        t->setColor(0xFFFFFF);
    }
    // the HUD slides up
    const eng::TweenVars hud{.delay = 1.2};
    auto up = [&hud](eng::DisplayObject* o, std::initializer_list<eng::PropValue> props) {
        if (o) eng::tweenTo(o, 0.3, props, hud);
    };
    up(gamemenu_.get(), {{Prop::Y, -130}});
    // Exactly one tween carries this callback: the pause button's or, without that button, an
    // empty one on the screen itself. Leaving the level therefore does not hang on the button
    // being there.
    auto done = guarded(this, [](InGame* g) { g->disposeTemporaril(); });
    if (auto* p = m.pauseBtn.get()) {
        eng::tweenTo(p, 0.3, {{Prop::X, 492}, {Prop::Y, -104.2}}, {.delay = 1.2, .onComplete = done});
    } else {
        eng::tweenTo(this, 0.3, {}, {.delay = 1.2, .onComplete = done});
    }
    up(timebonus_.get(), {{Prop::X, 329.6}, {Prop::Y, -95.85}});
    up(s.timebonustimer.get(), {{Prop::X, 343}, {Prop::Y, -95.65}});
    up(timebonusstroke_.get(), {{Prop::X, 335.4}, {Prop::Y, -94.65}});
    // The mask needs its own tween because the visible part of the time bar has to be worked out
    // again at each step, and the helper above takes no callback.
    if (timemask_)
        eng::tweenTo(timemask_.get(), 0.3, {{Prop::X, TimeBar::kStartX}, {Prop::Y, -94.85}},
                     {.delay = 1.2, .onUpdate = [this] { updateTimeClip(); }});
    up(s.scorenumber.get(), {{Prop::X, 142}, {Prop::Y, -83.2}});
    // The stars rise at their HUD x, and their size and alpha are set back as well, so a star that
    // was shrunk or faded during play is whole again for the next level.
    up(s.firststar.get(), {{Prop::X, 418.35}, {Prop::Y, -89}, {Prop::Width, 22}, {Prop::Height, 22.2}, {Prop::Alpha, 1}});
    up(s.secondstar.get(), {{Prop::X, 371.1}, {Prop::Y, -89}, {Prop::Width, 22}, {Prop::Height, 22.2}, {Prop::Alpha, 1}});
    up(s.thirdstar.get(), {{Prop::X, 340.75}, {Prop::Y, -89}, {Prop::Width, 22}, {Prop::Height, 22.2}, {Prop::Alpha, 1}});
    up(level_.get(), {{Prop::X, 105}, {Prop::Y, -107}});
    up(lives_.get(), {{Prop::X, 260}, {Prop::Y, -107}});
    up(score_.get(), {{Prop::X, 180}, {Prop::Y, -107}});
    up(timebonustext_.get(), {{Prop::X, 360.6}, {Prop::Y, -107}});
    up(s.levelnum.get(), {{Prop::X, 105}, {Prop::Y, -83.2}});
    up(s.life3.get(), {{Prop::X, hud::kLifeX[2]}, {Prop::Y, hud::kLifeParkedY}});
    up(s.life2.get(), {{Prop::X, hud::kLifeX[1]}, {Prop::Y, hud::kLifeParkedY}});
    up(s.life1.get(), {{Prop::X, hud::kLifeX[0]}, {Prop::Y, hud::kLifeParkedY}});
    for (auto* b : {m.activatebooster1Btn.get(), m.activatebooster2Btn.get(), m.activatebooster3Btn.get()})
        up(b, {{Prop::X, 680}, {Prop::Y, -173.8}});
    // the ball hidden off the stage
    if (auto* ball = m.ball_mc.get()) {
        // Hidden at once rather than faded; the trails above have already taken its measures.
        ball->setAlpha(0);
        ball->setX(-300);
    }
    // the dimmer clears
    if (auto* sq = m.square.get()) eng::tweenTo(sq, 0.5, {{Prop::Alpha, 0}});
    // the boosters end and no ball or video offer is left
    completelyendmultiball();
    // With the offer at None, a late Available or Finished report is dropped in
    // onRewardedVideoStatus. With pauseOnPlay_ false, a watchForPlay still waiting takes itself
    // off on its next frame.
    s.livesball = 0;
    videoOffer_ = VideoOffer::None;
    pauseOnPlay_ = false;
    // the blocks go
    blockout();
}

void InGame::disposeTemporaril() {
    // The last step of disposet. The frame step is removed before the navigation goes out, so play
    // does not run on for a level being left. The loop may already be gone by then, hence the
    // test.
    send("blockanimationremove");
    if (eng::Loop::exists()) eng::Loop::current().removeFrameHandler(this, &InGame::game);
    send("..home");
}

// ---- rewarded video ----

void InGame::listenRewardedVideo() {
    // Hooks up once. The flag is set only when an ad network was found, so a call made too early
    // changes nothing and a later one can still succeed.
    if (videoListened_ || !hasServices()) return;
    auto& sv = services();
    if (!sv.adNetwork) return;
    videoListened_ = true;
    // The handler holds a weak reference because the network can outlive this screen: a report
    // that comes after it is gone gets a null from the cast and does nothing.
    sv.adNetwork->events.rewardedVideoStatus = [ref = weakRef()](svc::VideoStatus status) {
        if (auto* self = dynamic_cast<InGame*>(ref.get())) self->onRewardedVideoStatus(status);
    };
}

void InGame::requestvideo() {
    // Without a network the call only logs: the offer's state stays and no message is sent, so the
    // caller hears nothing back.
    if (!hasServices() || !services().adNetwork) {
        eng::log::warn("rewarded video asked for without an ad network");
        return;
    }
    // the watch button asks twice for one offer: the second request joins the first
    if (videoOffer_ == VideoOffer::None) videoOffer_ = VideoOffer::Requested;
    // Asked even when a request is already pending; onRewardedVideoStatus sorts out the extra
    // answers.
    services().adNetwork->requestRewardedVideo();
}

void InGame::showvideo() {
    // Does not look at or change videoOffer_; the state is already Showing when the "showvideo"
    // message goes out.
    if (!hasServices() || !services().adNetwork) {
        eng::log::warn("rewarded video to show without an ad network");
        return;
    }
    services().adNetwork->showRewardedVideo();
}

void InGame::onRewardedVideoStatus(svc::VideoStatus status) {
    using svc::VideoStatus;
    // Changes no state, so it is handled before the test for an open offer.
    if (status == VideoStatus::Started) {
        eng::log::debug("rewarded video started");
        return;
    }
    const auto& s = state;
    // An offer is open only with no ball left and diamond blocks still to clear. With livesball 0
    // and 3 diamond blocks a report counts; with livesball 1 it is dropped whatever it says.
    if (!(s.livesball == 0 && s.diamondblocknumber > 0)) {
        eng::log::debug("rewarded video report '{}' dropped: no offer open", svc::toString(status));
        return;
    }
    // The usual path is Requested, Available, Showing, Finished, None. Each step accepts a report
    // only from the state before it, so doubled or late answers fall out.
    switch (status) {
        case VideoStatus::Available:
            // one video per offer: a second answer to the offer's requests shows nothing
            if (videoOffer_ != VideoOffer::Requested) {
                eng::log::debug("rewarded video available again: one is already shown for this offer");
                return;
            }
            // Set before the message, so a second Available arriving while it is handled already
            // finds the video showing.
            videoOffer_ = VideoOffer::Showing;
            send("showvideo");
            return;
        case VideoStatus::Finished:
        case VideoStatus::Aborted:
            if (videoOffer_ != VideoOffer::Showing) {
                eng::log::debug("rewarded video '{}' with none shown for this offer: dropped", svc::toString(status));
                return;
            }
            // The offer is closed before the messages go out, so a new request made in answer to
            // them starts again from None.
            videoOffer_ = VideoOffer::None;
            send(status == VideoStatus::Finished ? "videowatched" : "videoaborted");
            send("loadingdone");
            return;
        case VideoStatus::Unavailable:
            // while the offer's video plays, a late "none" for its second request means nothing
            if (videoOffer_ == VideoOffer::Showing) return;
            [[fallthrough]];
        case VideoStatus::Error:
            // Reached by an error in any state, also while a video shows, and by Unavailable when
            // none is showing.
            videoOffer_ = VideoOffer::None;
            send("videoerror");
            send("loadingdone");
            return;
        // Already returned above; the case keeps the switch complete over the statuses.
        case VideoStatus::Started: return;
    }
}

// ---- app pause ----

void InGame::gamepausedd() {
    // Play that is running is paused at once. If the ball is still being tweened into place, the
    // wish is noted and watchForPlay carries it out; in any other case nothing happens.
    auto& s = state;
    if (s.gamerunning == 1) {
        send("gamepaused");
        return;
    }
    // sent away while a launch or a respawn runs: the launch would start play behind the app,
    // so play pauses the moment it starts
    auto* ball = ingamemenuscreens::state.ball_mc.get();
    // A tween on the ball is the sign of a launch or respawn under way. The other tests rule out a
    // won level, a hidden screen and a level with no ball left, where no play would follow.
    if (!levelWon && visible() && s.livesball > 0 && ball && eng::isTweening(ball)) {
        pauseOnPlay_ = true;
        eng::Loop::current().addFrameHandler(this, &InGame::watchForPlay);
    }
}

void InGame::watchForPlay() {
    // Runs once per frame after gamepausedd hooks it up and removes itself on both ways out, by
    // giving up or by pausing.
    auto& s = state;
    // Gives up when the wish was cancelled, as disposet does, or when the level is won or the last
    // ball lost.
    if (!pauseOnPlay_ || levelWon || s.livesball == 0) {
        pauseOnPlay_ = false;
        eng::Loop::current().removeFrameHandler(this, &InGame::watchForPlay);
        return;
    }
    // The launch is still running: look again on the next frame.
    if (s.gamerunning != 1) return;
    // Flag and handler are cleared before the message, so one wish gives one pause.
    pauseOnPlay_ = false;
    eng::Loop::current().removeFrameHandler(this, &InGame::watchForPlay);
    send("gamepaused");
}

}  // namespace orv
