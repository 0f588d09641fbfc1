// The pieces of play the play field owns (FieldObjects.h): building them in the overlay's layer,
// and the steps the other screens take on them.

#include "engine/tween/Tween.h"
#include "game/levels/LevelDefinition.h"
#include "game/screens/LiveScreens.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/play/InGame.h"

namespace orv {

using eng::Prop;

// Play code elsewhere gets at the field through this lookup, which takes the first InGame that
// LiveScreens holds.
InGame* InGame::live() { return LiveScreens<InGame>::first(); }

// The main ball and the three HUD life balls share one frame number, so a change of look reaches
// them together. Pieces not built yet are skipped.
void InGame::setBallFrame(int frame) {
    for (auto* clip : {pieces_.ball_mc.get(), hud_.life1.get(), hud_.life2.get(), hud_.life3.get()})
        if (clip) clip->setCurrentFrame(frame);
}

// ---- building

void InGame::buildEdgePiecesIn(eng::Sprite& layer) {
    const auto& h = hud_;
    // The HUD's blue bars only lend their positions here. A bar that is null is replaced by fixed
    // coordinates in buildEdges.
    pieces_.buildEdges(layer, h.bordertopblue.get(), h.borderbottomblue.get(), h.borderleftblue.get(),
                       h.borderrightblue.get());
}

void InGame::buildBallsAndTrailsIn(eng::Sprite& layer) { pieces_.buildBallsAndTrails(layer); }

void InGame::buildSignsIn(eng::Sprite& layer) { pieces_.buildSigns(layer); }

// ---- the balls

void InGame::launchBall(const BallStart& b, double delay, std::function<void()> onLanded) {
    auto* ball = pieces_.ball_mc.get();
    // Without a ball nothing is scheduled, and onLanded is dropped uncalled.
    if (!ball) return;
    // The jump to the starting place happens at once, while the glide, the growth and the fade-in
    // wait for the delay.
    ball->setPosition(b.placex, b.placey);
    eng::tweenTo(
        ball, 0.15,
        {{Prop::Alpha, 1}, {Prop::Width, kBallPlaySize}, {Prop::Height, kBallPlaySize}, {Prop::X, b.x}, {Prop::Y, b.y}},
        {.delay = delay, .onComplete = std::move(onLanded)});
}

void InGame::placeSkullBall(const SkullBallStart& sb) {
    // Slot 1 maps to flag 0 and deathball, and any other slot to flag 1 and deathball1. The flag
    // is set even if the picture is missing, and deathball2 is not reached from here.
    run_.deathballnum[sb.slot == 1 ? 0 : 1] = true;
    eng::Image* ball = sb.slot == 1 ? pieces_.deathball.get() : pieces_.deathball1.get();
    if (!ball) return;
    ball->setPosition(sb.x, sb.y);
    eng::tweenTo(ball, 0.15,
                 {{Prop::Alpha, 1},
                  {Prop::Width, kBallPlaySize},
                  {Prop::Height, kBallPlaySize},
                  {Prop::X, sb.glidex},
                  {Prop::Y, sb.glidey}},
                 {.delay = 1});
}

// This works on alpha, while showBall sets the visible flag and leaves alpha alone. A ball at
// alpha 0 therefore stays unseen after showBall until a tween such as the one in ballBackInView
// raises it.
void InGame::hideBall() {
    if (auto& b = pieces_.ball_mc) b->setAlpha(0);
}

void InGame::showBall() {
    if (auto& b = pieces_.ball_mc) b->setVisible(true);
}

void InGame::ballWaitsAtHome() {
    // The ball moves home first and then fades there, instead of fading where play stopped.
    if (auto* ball = pieces_.ball_mc.get())
        ball->setPosition(kBallHome.x, kBallHome.y), eng::tweenTo(ball, 0.15, {{Prop::Alpha, 0}});
}

void InGame::ballShrinksAway() {
    if (auto* ball = pieces_.ball_mc.get())
        eng::tweenTo(ball, 0.4, {{Prop::Width, kBallRestSize}, {Prop::Height, kBallRestSize}, {Prop::Alpha, 0}});
}

void InGame::ballBackInView() {
    if (auto* ball = pieces_.ball_mc.get())
        eng::tweenTo(ball, 0.15, {{Prop::Alpha, 1}, {Prop::Width, kBallPlaySize}, {Prop::Height, kBallPlaySize}});
}

void InGame::steerBall(int side) {
    auto* ball = pieces_.ball_mc.get();
    if (!ball) return;
    // With side -1 and a mainSpeed of 5 the step is -5, and switchnum turns it into 5. A step of
    // zero returns before the clamp.
    double dx = side * run_.mainSpeed;
    if (run_.switchnum) dx = -dx;
    if (dx == 0) return;
    ball->setX(ball->x() + dx);
    ingame::clampToField(ball);
}

// ---- the skull balls

void InGame::clearSkullBalls() {
    // Only the pictures, trails and switch sign change here. The skull flags in run_ and any
    // running tweens are left to parkEverySkullBall.
    auto& p = pieces_;
    if (p.switchimage) p.switchimage->setVisible(false);
    for (eng::Image* d : p.skulls())
        if (d) {
            d->setVisible(false);
            d->setPosition(kSkullParked.x, kSkullParked.y);
        }
    for (eng::ParticleSystem* t : p.skullTrails())
        if (t) {
            t->stop(true);
            t->setVisible(false);
        }
}

void InGame::parkEverySkullBall() {
    auto& g = run_;
    g.deathballdone = {};
    g.deathballnum = {};
    g.dxDirection = g.dyDirection = {};
    const auto skulls = pieces_.skulls();
    const auto trails = pieces_.skullTrails();
    for (int i = 0; i < 3; ++i) {
        // The tweens go first, since a glide still pending from placeSkullBall could otherwise
        // pull the ball off its parking place.
        if (skulls[i])
            eng::killTweensOf(skulls[i]), skulls[i]->setVisible(false),
                skulls[i]->setPosition(kSkullParked.x, kSkullParked.y);
        if (trails[i]) trails[i]->setVisible(false), trails[i]->stop();
    }
}

// ---- the trails

void InGame::placeTrails(double dx) {
    auto& p = pieces_;
    // Each of the eight main trails follows the ball, whichever one is showing. For a ball at
    // (400, 300) and dx 2, the emitter goes to (402, 70).
    if (auto* ball = p.ball_mc.get())
        for (auto* t : p.mainTrails())
            if (t) t->setEmitterX(ball->x() + dx), t->setEmitterY(ball->y() - 230);
    const auto skulls = p.skulls();
    const auto trails = p.skullTrails();
    // Skull ball i is paired with trail i by position in the two arrays, so both must keep the
    // same order.
    for (int i = 0; i < 3; ++i)
        if (skulls[i] && trails[i])
            trails[i]->setEmitterX(skulls[i]->x() + dx), trails[i]->setEmitterY(skulls[i]->y() - 230);
}

void InGame::stopEveryTrail() {
    auto& p = pieces_;
    for (auto* t : p.mainTrails())
        if (t) t->stop(true);
    // The small Multi Ball trails are not in the main list. They have stopSmallTrails, which
    // playCleared calls only when the level is left.
    for (auto* t : hud_.edgeEmitters(p))
        if (t) t->stop(true);
}

void InGame::hideSmallTrails() {
    // Alpha alone changes, so a trail hidden here has not been stopped.
    for (auto* t : pieces_.smallTrails())
        if (t) t->setAlpha(0);
}

void InGame::stopSmallTrails() {
    for (auto* t : pieces_.smallTrails())
        if (t) t->stop(true);
}

// ---- the signs and the pops

void InGame::parkKeySign() {
    if (auto& k = pieces_.keyimage) k->setY(kKeyParkedY);
}

void InGame::dimKeySign() {
    if (auto& k = pieces_.keyimage) k->setAlpha(0.1);
}

void InGame::keySignBack() {
    if (auto* k = pieces_.keyimage.get()) eng::tweenTo(k, 0.5, {{Prop::Alpha, 1}});
}

void InGame::hideSwitchSign() {
    if (auto& sw = pieces_.switchimage) sw->setVisible(false);
}

void InGame::popsOut(double delay) {
    // Size 15 and alpha 0 are the values the pops are built with, so each one ends as it began and
    // can be shown again.
    for (auto* t : pieces_.pops())
        if (t) eng::tweenTo(t, 0.2, {{Prop::FontSize, 15}, {Prop::Alpha, 0}}, {.delay = delay});
}

}  // namespace orv
