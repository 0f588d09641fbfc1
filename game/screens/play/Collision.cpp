// The collision step: every ball against the blocks, each other and the walls, once per frame,
// with the rule of every block kind, the score pops and count-ups, the loss of the main ball
// and the play counters and achievements.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/runtime/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/GameContext.h"
#include "game/Savegame.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/Collision.h"
#include "game/screens/play/InGame.h"
#include "game/screens/shell/closebtn.h"
#include "services/Services.h"

namespace orv {

namespace {

using collide::Family;
using collide::Rule;
using eng::Prop;
using eng::Rect;

// An object the overlay has not built yet: logged once by name, then skipped quietly.
// Logs once for each piece that the step wants and is not built yet.
void missing(const char* name) {
    // The set is static, so a name is logged once for as long as the program runs, not once for
    // each pass or each new field. insert() reports through `second` whether the name was new.
    static std::set<std::string> logged;
    if (logged.insert(name).second)
        eng::log::warn("collision: {} is not built yet; its part of the step is skipped", name);
}

template <class T>
T* need(const std::unique_ptr<T>& p, const char* name) {
    // The result is a borrowed pointer and may be null: the unique_ptr keeps the object, and each
    // caller tests the pointer before it uses it.
    if (!p) missing(name);
    return p.get();
}

// A piece that is not built gets a default Rect, so the rectangle arrays of a pass keep the same
// indices as the balls they belong to.
Rect rectOf(const eng::DisplayObject* o) { return o ? o->getBounds(nullptr) : Rect{}; }

// The save record's properties read and write the class-level fields, so any record object
// shows the live progress.
Savegame record() { return Savegame{}; }

using FlagGet = double (Savegame::*)() const;
using FlagSet = void (Savegame::*)(double);

// Reports achievement `id` unless its flag is set; the flag is set together with the call.
// With neither game service the flag stays 0 and the next trigger tries again.
void report(const char* id, FlagGet get, FlagSet set) {
    // The flag is asked first, so an achievement already reported costs no call to a service on
    // later triggers.
    Savegame so = record();
    if ((so.*get)() != 0) return;
    if (!hasServices()) return;
    svc::Services& s = services();
    // One service at most gets the call: Game Center is tried only when Play Games is absent or
    // not supported. The first takes an id translated by playGamesAchievementId(), the second
    // takes `id` itself and a percentage, 100 for complete.
    if (s.playGames && s.playGames->isSupported()) {
        s.playGames->unlockAchievement(svc::playGamesAchievementId(id));
        (so.*set)(1);
    } else if (s.gameCenter && s.gameCenter->isSupported()) {
        s.gameCenter->reportAchievement(id, 100);
        (so.*set)(1);
    }
}

// Lifetime counters of the save record.
void bounceCounter(bool test = true) {
    Savegame so = record();
    // The count stops at 1000 and the goal is tested on the value just stored: at 999 this call
    // makes it 1000 and reports at once. Later bounces still pass the `>=` test, and the flag
    // inside report() keeps them from reporting twice. With `test` false the bounce is only
    // counted.
    if (so.bouncetime() < 1000) so.set_bouncetime(so.bouncetime() + 1);
    if (test && so.bouncetime() >= 1000) report("gravity", &Savegame::Gravity, &Savegame::set_Gravity);
}
void popCounter() {
    Savegame so = record();
    if (so.ppop() < 1000) so.set_ppop(so.ppop() + 1);
    if (so.ppop() >= 1000) report("pop", &Savegame::Pop, &Savegame::set_Pop);
}
void keyCounter() {
    Savegame so = record();
    // The count runs on to 101, one past the goal, so the equality below holds only for the key
    // that takes it from 99 to 100.
    if (so.keyppop() < 101) so.set_keyppop(so.keyppop() + 1);
    if (so.keyppop() == 100) report("thekeytosuccess", &Savegame::KeySuccess, &Savegame::set_KeySuccess);
}
void lockCounter() {
    Savegame so = record();
    // The count stays at 50, so each lock opened after the fiftieth asks report() again and is
    // turned away there once the flag is set.
    if (so.lockppop() < 50) so.set_lockppop(so.lockppop() + 1);
    if (so.lockppop() >= 50) report("accessgranted", &Savegame::AccessGranted1, &Savegame::set_AccessGranted1);
}
void diamondCounter() {
    Savegame so = record();
    if (so.diamondppop() < 101) so.set_diamondppop(so.diamondppop() + 1);
    if (so.diamondppop() == 100) report("diamondspop", &Savegame::Diamonds, &Savegame::set_Diamonds);
}

// How the HUD score reacts. Standard swells it to size 30 and keeps the colour for about 0.4 s,
// FireKill swells it too but turns it white after 0.2 s, and Penalty shrinks it to size 10, also
// with the early return to white.
enum class Pulse { Standard, FireKill, Penalty };

// The four Multi Ball balls, in the order the block loop tests them.
struct MultiBall {
    // All pointers here are borrowed from the InGame and its pieces, so a write through `count`,
    // `xstep` or `ystep` changes the game itself and outlasts the pass. `sprite` and `trail` can
    // be null.
    eng::Image* sprite;
    eng::ParticleSystem* trail;
    double* count;
    double* xstep;
    double* ystep;
    // The block kind, that is the block clip's frame, that this ball breaks. It is compared with
    // the kind directly; the main ball asks collide::actsFor() instead.
    int colourKind;
    std::uint32_t pulseColour;
    std::uint32_t popColour;
    Family family;
    // Two sets of achievement id and flag follow: the `block` set is for meeting a Skull Block,
    // the `ball` set for meeting a Skullball.
    const char* blockAchievement;
    FlagGet blockGet;
    FlagSet blockSet;
    const char* ballAchievement;
    FlagGet ballGet;
    FlagSet ballSet;
};
// These values index both multi_ and multiR_. They also set who comes first when several balls
// touch one block: the lower index gets its rule, and the others only bounce.
enum { kBlueBall, kGreenBall, kYellowBall, kPurpleBall };

struct SkullBall {
    eng::Image* sprite;
    eng::ParticleSystem* trail;
    // Both flags point into the run. Destroying the Skullball clears `num` and sets `done`.
    bool* num;
    bool* done;
    double* xstep;
    double* ystep;
    int fireSlot;  // the pop slot of its Fire Ball kill
};

// A copy of the block list for one pass, kept in a buffer that lives on between passes; a pass
// started inside another (the outer one still walks its copy) gets a buffer of its own.
class BlockSnapshot {
public:
    BlockSnapshot() { ++depth_; }
    ~BlockSnapshot() { --depth_; }
    // A copy would not pass through the counting constructor, yet its destructor would still lower
    // depth_, and the next pass could then pick the wrong buffer.
    BlockSnapshot(const BlockSnapshot&) = delete;
    BlockSnapshot& operator=(const BlockSnapshot&) = delete;
    const std::vector<block*>& of(const std::vector<block*>& blocks) {
        // depth_ counts the snapshots alive now, this one included, so 1 means that no outer pass
        // is walking kept_. assign() reuses the capacity kept_ already has, which spares an
        // allocation on most frames.
        std::vector<block*>& buf = depth_ == 1 ? kept_ : own_;
        buf.assign(blocks.begin(), blocks.end());
        return buf;
    }

private:
    static inline std::vector<block*> kept_;
    static inline int depth_ = 0;
    std::vector<block*> own_;
};

class Pass {
public:
    // The tables are filled anew for each pass, so a ball built since the last frame is picked up
    // without any registration. Sprites go through need() and are logged when missing; trails are
    // fetched plainly and tested where they are used.
    Pass(InGame& g, FieldObjects& pieces, InGame::Hud& hud)
        : g_(g), s_(g.run()), m_(ingamemenuscreens::state), p_(pieces), h_(hud) {
        auto& s = s_;
        multi_[kBlueBall] = {need(p_.blueball, "blueball"),
                             p_.littleBluetrail.get(),
                             &g.blueballnum,
                             &g.bluexDirection,
                             &g.blueyDirection,
                             2,
                             0x3300CC,
                             0x3366FF,
                             Family::Blue,
                             "marksman",
                             &Savegame::Marksman1,
                             &Savegame::set_Marksman1,
                             "Marksmanv",
                             &Savegame::Marksman1ball,
                             &Savegame::set_Marksman1ball};
        multi_[kGreenBall] = {need(p_.greenball, "greenball"),
                              p_.littleGreentrail.get(),
                              &g.greenballnum,
                              &g.greenxDirection,
                              &g.greenyDirection,
                              8,
                              0x66FF00,
                              0x00CC00,
                              Family::Green,
                              "marksmanii",
                              &Savegame::Marksman2,
                              &Savegame::set_Marksman2,
                              "Marksmanvi",
                              &Savegame::Marksman2ball,
                              &Savegame::set_Marksman2ball};
        multi_[kYellowBall] = {need(p_.yellowball, "yellowball"),
                               p_.littleYellowtrail.get(),
                               &g.yellowballnum,
                               &g.yellowxDirection,
                               &g.yellowyDirection,
                               14,
                               0xFFFF00,
                               0xFFFF00,
                               Family::Yellow,
                               "marksmaniii",
                               &Savegame::Marksman3,
                               &Savegame::set_Marksman3,
                               "Marksmanvii",
                               &Savegame::Marksman3ball,
                               &Savegame::set_Marksman3ball};
        multi_[kPurpleBall] = {need(p_.purpleball, "purpleball"),
                               p_.littlePurpletrail.get(),
                               &g.purpleballnum,
                               &g.purplexDirection,
                               &g.purpleyDirection,
                               12,
                               0x9900CC,
                               0xB84DB8,
                               Family::Purple,
                               "marksmaniv",
                               &Savegame::Marksman4,
                               &Savegame::set_Marksman4,
                               "Marksmanviii",
                               &Savegame::Marksman4ball,
                               &Savegame::set_Marksman4ball};
        // The last value is the pop slot for a Fire Ball kill. The three Skullballs have 1, 3 and
        // 2, all different, so burning several in one pass shows a separate text and explosion for
        // each.
        skull_[0] = {need(p_.deathball, "deathball"),
                     p_.Deathtrail.get(),
                     &s.deathballnum[0],
                     &s.deathballdone[0],
                     &s.dxDirection[0],
                     &s.dyDirection[0],
                     1};
        skull_[1] = {need(p_.deathball1, "deathball1"),
                     p_.Deathtrail1.get(),
                     &s.deathballnum[1],
                     &s.deathballdone[1],
                     &s.dxDirection[1],
                     &s.dyDirection[1],
                     3};
        skull_[2] = {need(p_.deathball2, "deathball2"),
                     p_.Deathtrail2.get(),
                     &s.deathballnum[2],
                     &s.deathballdone[2],
                     &s.dxDirection[2],
                     &s.dyDirection[2],
                     2};
        ball_ = need(p_.ball_mc, "ball_mc");
    }

    void run() {
        // Every ball's rectangle, once for the whole pass.
        mainR_ = rectOf(ball_);
        // The rectangles are not measured again when a bounce or a wall moves a ball. Each test of
        // the pass therefore sees where the balls stood at its start, while the pushes add up on
        // the live positions.
        for (int k = 0; k < 4; ++k) multiR_[k] = rectOf(multi_[k].sprite);
        for (int k = 0; k < 3; ++k) skullR_[k] = rectOf(skull_[k].sprite);

        // This must come before the block loop. The list holds bare pointers, and one left over
        // from a removed block could equal the address of a new block, which would then be taken
        // for a lock already opening.
        pruneOpeningLocks();

        // The blocks, from the last placed to the first; a block taken out of the list
        // meanwhile is not visited.
        const std::vector<block*>& order = snapshot_.of(s_.blocks);
        // The index is unsigned, so it is tested before it is lowered: three blocks are visited as
        // 2, 1, 0, and an empty list skips the body.
        for (std::size_t i = order.size(); i-- > 0;) {
            // A rule run for an earlier block may have taken this one out of the list, so the
            // pointer is only compared, not followed, until it has been found there.
            block* b = order[i];
            // still at its place, or else still somewhere in the list
            const bool listed = (i < s_.blocks.size() && s_.blocks[i] == b) ||
                                std::find(s_.blocks.begin(), s_.blocks.end(), b) != s_.blocks.end();
            if (listed) blockIteration(b);
        }

        // Multi Ball balls against the Skullballs.
        static constexpr int kPairs[12][2] = {{kGreenBall, 0},  {kGreenBall, 1},  {kGreenBall, 2},  {kBlueBall, 1},
                                              {kBlueBall, 2},   {kBlueBall, 0},   {kPurpleBall, 0}, {kPurpleBall, 1},
                                              {kPurpleBall, 2}, {kYellowBall, 0}, {kYellowBall, 1}, {kYellowBall, 2}};
        for (const auto& p : kPairs) multiAgainstSkull(p[0], p[1]);

        // The main ball against the Skullballs.
        for (int k = 0; k < 3; ++k) mainAgainstSkull(k);

        // The walls.
        edges();

        // What follows a lost ball comes last, once the pass knows whether the level was won.
        afterLoss();
    }

private:
    // ---- one block -------------------------------------------------------------------------

    void blockIteration(block* b) {
        // Set before any rule can act: removeBlock() calls returnSprite(), which is given no block
        // as an argument.
        s_.bs = b;
        // Measured once, before a rule can move the block away. Later balls still bounce off the
        // place it had, and the pops and bursts are placed from this rectangle after the block has
        // gone.
        const Rect br = b->stageBounds();
        // Cleared for each block. Once a ball has removed the block, the flag stops the rules of
        // the balls that follow, so one block is scored and counted down only once.
        removed_ = false;
        const int kind = b->currentFrame;

        // The Multi Ball balls come before the main ball. If one of them breaks the block, the
        // main ball still bounces and counts the contact, but its own rule is passed over.
        for (int k = 0; k < 4; ++k) multiAgainstBlock(k, b, kind, br);

        // The Skullballs only bounce off blocks; no block rule runs for them. The subtraction
        // gives the ball's index, which finds its rectangle.
        for (auto& sk : skull_)
            if (sk.sprite && collide::overlaps(skullR_[&sk - skull_], br)) sideRule(sk.sprite, sk.xstep, *sk.ystep, br);

        // A ball lost earlier in the pass is still tested: its contacts count and its rules act.
        if (collide::overlaps(mainR_, br)) {
            bounceCounter();
            g_.ballsmall();
            // The main ball has no horizontal step to turn, hence the null: a hit from the side
            // still pushes it by dx, but only yDirection can flip.
            sideRule(ball_, nullptr, g_.yDirection, br);
            // This has to come before mainRule(): it sets greyhitz to 0, and the rules that act on
            // the block set it to 1. In the other order that 1 would be lost.
            hitSound();
            if (!removed_) mainRule(b, kind, br);
        }
    }

    static void sideRule(eng::DisplayObject* ball, double* hstep, double& vstep, const Rect& br) {
        // The side is judged from the live position and the vertical step as it was before this
        // contact. A second block met in the same pass is therefore judged with the step the first
        // one left.
        const auto side = collide::sideOf(ball->x(), ball->y(), ball->height(), vstep, br);
        const auto bounce = collide::bounceOf(side);
        ball->setPosition(ball->x() + bounce.dx, ball->y() + bounce.dy);
        if (bounce.flipVertical) vstep = -vstep;
        if (bounce.flipHorizontal && hstep) *hstep = -*hstep;
    }

    void removeBlock(block* b) {
        // The block gets x -300 and width 0 before returnSprite() is called. A lock ends its
        // opening with the same x and width, and a later removal collects it.
        b->setX(-300);
        b->setWidth(0);
        g_.returnSprite();
        removed_ = true;
    }

    void hitSound() {
        g_.greyhitz = 0;
        g_.hitsound();
    }

    // ---- the main ball's rules ------------------------------------------------------------

    void mainRule(block* b, int kind, const Rect& br) {
        const auto& rule = collide::ruleOf(kind);
        // The clip's frame is asked rather than `colour`, because Steel Ball and Fire Ball both
        // set `colour` to Booster. Only the frame tells them apart, 4 for silver and 6 for fire.
        // Without a ball, -1 matches no frame.
        const int frame = ball_ ? ball_->currentFrame() : -1;
        switch (rule.rule) {
            case Rule::Colour:
                if (collide::actsFor(kind, frame)) colourBlock(b, rule, br);
                break;
            case Rule::ControlSwitch: controlSwitch(b); break;
            case Rule::StarSwitch:
                if (collide::actsFor(kind, frame)) starSwitch(rule);
                break;
            case Rule::Key:
                // One key can be carried at a time. A key block met while `key` is 1 stays on the
                // field and acts as a plain solid block.
                if (s_.key == 0 && collide::actsFor(kind, frame)) takeKey(b, br);
                break;
            case Rule::SpecialLock:
            case Rule::Lock:
                // A lock needs the key in hand. One that is already opening is passed over, so a
                // key picked up meanwhile is not spent on it.
                if (s_.key == 1 && collide::actsFor(kind, frame) && !isOpening(b))
                    openLock(b, rule.rule == Rule::SpecialLock);
                break;
            case Rule::Skull:
                // A ball is lost only while `death` is None. After a loss it is Card, so a second
                // Skull Block touched in the same pass takes no second ball. Fire Ball sets its
                // own hold, and then the burning ball destroys the block.
                if (s_.death == BallLossHold::None) deathSequence(-1);
                else if (frame == BallFrame::Fire) fireKillBlock(b, br);
                break;
            case Rule::Diamond:
                // Diamond blocks stay solid until the colour blocks and the special locks are all
                // gone. Both counts are read live, so the hit that clears the last of them opens
                // the diamonds to the blocks still to come in the same pass.
                if (s_.colourblocknumber < 1 && s_.slockblocknumber < 1) diamondBlock(b, br);
                break;
            case Rule::None: break;
        }
    }

    void colourBlock(block* b, const collide::KindRule& rule, const Rect& br) {
        popCounter();
        g_.destroysound();
        g_.greyhitz = 1;
        blockPop("+50", rule.popColour, rule.family, br);
        pulse(Pulse::Standard, rule.pulseColour);
        // At 0, with no special lock left, diamond blocks become breakable and restoreLook() gives
        // the diamond look at a booster's end.
        s_.colourblocknumber -= 1;
        score(ScoreCountUp::Plus50, 50);
        removeBlock(b);
    }

    void controlSwitch(block* b) {
        popCounter();
        g_.greyhitz = 1;
        auto* sign = need(p_.switchimage, "switchimage");
        // Two states, 0 and 1, with the sign shown for 1. The look of the ball is not asked, so
        // any main ball can throw the switch; the block is used up, so each one toggles once.
        if (s_.switchnum == 0) {
            s_.switchnum = 1;
            if (sign) sign->setVisible(true), sign->setAlpha(1);
        } else {
            s_.switchnum = 0;
            if (sign) sign->setVisible(false);
        }
        removeBlock(b);
    }

    void starSwitch(const collide::KindRule& rule) {
        // The new look must be one of the five colours. Silver and Diamond have -1 as their
        // rainbow place, which would index in front of the array below. The Star Block itself is
        // not removed and can be hit again.
        const BallLook& to = ballLook(rule.newLook);
        g_.colourswitchsound();
        g_.greyhitz = 1;
        // The rainbow set: blue, green, yellow, purple, red.
        double* flags[5] = {&g_.bluecolorswitch, &g_.greencolorswitch, &g_.yellowcolorswitch, &g_.purplecolorswitch,
                            &g_.redcolorswitch};
        *flags[to.rainbow] = 1;
        // The total is summed afresh from the five flags, not raised by one, so a colour taken
        // twice counts once: blue, green, blue gives 2.
        g_.totalcolorswitch = 0;
        for (double* f : flags) g_.totalcolorswitch += *f;
        if (g_.totalcolorswitch == 5) report("rainbow", &Savegame::Rainbow, &Savegame::set_Rainbow);

        // The new look: its trail and bars, the ball's frame and colour; the silver bars are
        // left alone and the Fire Ball's trail only hidden.
        g_.showLook(to.look, {.keepSilverBars = true, .clearTrails = true, .keepFireTrail = true});

        eng::ParticleSystem* burst = p_.burstOf(to.look);
        if (!burst) missing("the ball burst of the Star Block's colour");
        if (burst && ball_) {
            // The burst takes the size and the place the ball has now, after the bounce has pushed
            // it clear of the block.
            burst->setWidth(ball_->width());
            burst->setHeight(ball_->height());
            emit(burst, ball_->x(), ball_->y() + rule.burstDy, 1e-7);
        }
    }

    void takeKey(block* b, const Rect& br) {
        popCounter();
        keyCounter();
        g_.greyhitz = 1;
        g_.send("keysound");
        removeBlock(b);
        s_.key = 1;
        s_.keynumber -= 1;  // key blocks left (only level 9 counts them)
        if (auto* sign = need(p_.keyimage, "keyimage")) {
            // The sign may still be flying from an earlier key; an old tween would pull it off the
            // path set here.
            eng::killTweensOf(sign);
            sign->setVisible(true);
            sign->setAlpha(1);
            // The sign appears over the block that held the key, waits 0.3 s and then flies to the
            // top of the field while it grows from 31.7 by 13.8 to 43 by 22. It arrives 0.8 s
            // after the hit.
            sign->setPosition(br.x + 16, br.y + 8.7);
            sign->setWidth(31.7);
            sign->setHeight(13.8);
            eng::tweenTo(sign, 0.5, {{Prop::X, 601.2}, {Prop::Y, 8.4}, {Prop::Width, 43}, {Prop::Height, 22}},
                         {.delay = 0.3});
        }
    }

    bool isOpening(const block* b) const {
        return std::find(g_.openingLocks.begin(), g_.openingLocks.end(), b) != g_.openingLocks.end();
    }

    // A lock that has left the list (collected, or the field cleared) is no longer opening.
    void pruneOpeningLocks() {
        auto& v = g_.openingLocks;
        v.erase(std::remove_if(v.begin(), v.end(),
                               [this](const eng::DisplayObject* o) {
                                   return std::find(s_.blocks.begin(), s_.blocks.end(), o) == s_.blocks.end();
                               }),
                v.end());
    }

    void openLock(block* b, bool special) {
        popCounter();
        lockCounter();
        g_.lockhitsound();
        g_.greyhitz = 1;
        // Only special locks are counted here. An ordinary lock does not hold back the diamond
        // blocks.
        if (special) s_.slockblocknumber -= 1;
        s_.key = 0;

        // Opened once: it stays in the list, solid while it still has a size, until a later
        // removal collects it (met again while it shrank, it took a second key and counted twice).
        g_.openingLocks.push_back(b);
        // Both rectangles are read before the pivot changes, since moving the pivot shifts the
        // block. With the pivot at its own centre and the position at the centre of its old
        // bounds, the lock stays where it was seen and shrinks towards its middle.
        const Rect local = b->getBounds(b);
        const Rect inParent = b->boundsInParent();
        b->setPivot(local.x + local.width / 2, local.y + local.height / 2);
        b->setPosition(inParent.x + inParent.width / 2, inParent.y + inParent.height / 2);
        // The lock swells until 0.2 s, shrinks and fades from 0.3 to 0.6 s, and slides to x -300
        // from 0.5 to 1.0 s. The slide begins before it has vanished.
        eng::tweenTo(b, 0.2, {{Prop::Width, 71.7}, {Prop::Height, 34.5}});
        eng::tweenTo(b, 0.3, {{Prop::Width, 0}, {Prop::Height, 0}, {Prop::Alpha, 0}}, {.delay = 0.3});
        eng::tweenTo(b, 0.5, {{Prop::X, -300}}, {.delay = 0.5});
        // The tween ends long after this pass has gone, so the callback holds the InGame and not
        // `this`.
        InGame* g = &g_;
        // Alpha returns to 1 once the size is 0, and the lock leaves openingLocks at about 0.61 s.
        // The callback only compares the pointer and does not follow it.
        eng::tweenTo(b, 0.01, {{Prop::Alpha, 1}}, {.delay = 0.6, .onComplete = [g, b] {
                                                       auto& v = g->openingLocks;
                                                       v.erase(std::remove(v.begin(), v.end(), b), v.end());
                                                   }});

        if (auto* sign = need(p_.keyimage, "keyimage")) {
            // The key's flight takes 0.8 s and a lock can be met before it ends. The flight is
            // stopped so that the sign stays hidden at its parking place until the next key.
            eng::killTweensOf(sign);
            sign->setVisible(false);
            sign->setPosition(593.5, InGame::kKeyParkedY);
        }
    }

    void diamondBlock(block* b, const Rect& br) {
        g_.destroysound();
        popCounter();
        diamondCounter();
        g_.greyhitz = 1;
        blockPop("+100", 0x33FFFF, Family::Diamond, br);
        pulse(Pulse::Standard, 0x33FFFF);
        // At 0 the level is won. afterLoss() reads this count, so a diamond broken later in the
        // same pass as a loss still cancels the respawn and the offers.
        s_.diamondblocknumber -= 1;
        score(ScoreCountUp::Plus100, 100);
        removeBlock(b);
    }

    void fireKillBlock(block* b, const Rect& br) {
        popCounter();
        report("kaboom", &Savegame::Kaboom, &Savegame::set_Kaboom);
        g_.destroysound();
        g_.greyhitz = 1;
        pulse(Pulse::FireKill, 0x000000);
        blockPop("+200", 0x000000, Family::Black, br);
        s_.incscore = ScoreCountUp::Plus200;
        scoretween();
        bounceCounter();
        s_.levelscorecountinc += 200;
        removeBlock(b);
    }

    // ---- Multi Ball balls -----------------------------------------------------------------

    void multiAgainstBlock(int k, block* b, int kind, const Rect& br) {
        MultiBall& mb = multi_[k];
        // A ball spent earlier in the pass still meets what its rectangle covers; parked off the
        // field, it no longer bounces.
        if (!mb.sprite || !collide::overlaps(multiR_[k], br)) return;
        // The bounce comes before the test of removed_: a block broken by an earlier ball of this
        // pass still turns this one, but gives it no score.
        sideRule(mb.sprite, mb.xstep, *mb.ystep, br);
        if (removed_) return;
        if (kind == mb.colourKind) {
            // These kills score like the main ball's but leave the lifetime pop and diamond
            // counters alone.
            g_.destroysound();
            pulse(Pulse::Standard, mb.pulseColour);
            blockPop("+50", mb.popColour, mb.family, br);
            s_.colourblocknumber -= 1;
            score(ScoreCountUp::Plus50, 50);
            removeBlock(b);
        } else if (collide::ruleOf(kind).rule == Rule::Skull) {
            report(mb.blockAchievement, mb.blockGet, mb.blockSet);
            // The ball is given up for the Skull Block: it leaves play, and the block still pays
            // 200.
            spend(k);
            pulse(Pulse::Standard, 0x000000);
            blockPop("+200", 0x000000, Family::Black, br);
            score(ScoreCountUp::Plus200, 200);
            removeBlock(b);
        } else if (collide::ruleOf(kind).rule == Rule::Diamond && s_.colourblocknumber < 1 && s_.slockblocknumber < 1) {
            // The same condition as for the main ball, so Multi Ball cannot take the diamonds
            // early.
            g_.destroysound();
            blockPop("+100", 0x33FFFF, Family::Diamond, br);
            s_.diamondblocknumber -= 1;
            score(ScoreCountUp::Plus100, 100);
            removeBlock(b);
        }
    }

    // A spent ball leaves play; once all four are spent, Multi Ball ends early.
    void spend(int k) {
        MultiBall& mb = multi_[k];
        InGame* g = &g_;
        // The check waits 0.3 s and then looks at all four counts, so it ends Multi Ball only if
        // no ball is left by then. Its owner is the InGame, not boosterCalls(), so a booster that
        // ends meanwhile does not drop it.
        eng::delayedCall(
            0.3, [g] { g->colourballnumzero(); }, g);
        if (mb.sprite) mb.sprite->setPosition(-600, -600);
        // The trail is only hidden here; completelyendmultiball() stops it together with the
        // others.
        if (mb.trail) mb.trail->setAlpha(0);
        *mb.count = 0;
        g_.destroysound();
    }

    void multiAgainstSkull(int k, int sk) {
        MultiBall& mb = multi_[k];
        SkullBall& sb = skull_[sk];
        // Every pair is tested on the pass's rectangles: two balls on one Skullball both score,
        // one ball on two destroys both.
        if (!mb.sprite || !sb.sprite) return;
        const Rect& r = skullR_[sk];
        if (!collide::overlaps(multiR_[k], r)) return;
        report(mb.ballAchievement, mb.ballGet, mb.ballSet);
        spend(k);
        // Slot 1 is used directly. The pop does not go through nextSlot(), so the turn of the
        // block pops is left as it was.
        showPop(1, "+200", 0x000000, r.x - 20, r.y - 27.5);
        emit(explosion(Family::Black, 1), r.x + 10, r.y + 10, 0.05);
        score(ScoreCountUp::Plus200, 200);
        *sb.num = 0;
        *sb.done = 1;
        if (sk == 0) sb.sprite->setPosition(800, -800);
    }

    // ---- the main ball and the Skullballs ------------------------------------------------

    void mainAgainstSkull(int sk) {
        SkullBall& sb = skull_[sk];
        // The pass's rectangles hold for every test: a Skullball that a Multi Ball ball destroyed
        // earlier in this pass still meets the main ball here.
        if (!sb.sprite) return;
        const Rect& r = skullR_[sk];
        if (!collide::overlaps(mainR_, r)) return;
        // Reported before the state of the ball is asked, so a contact that costs the ball counts
        // for it as well as one that burns the Skullball.
        report("kaboomii", &Savegame::Kaboomball, &Savegame::set_Kaboomball);
        bounceCounter();
        // As with Skull Blocks, only a ball without a hold can be lost. After a loss to one
        // Skullball, `death` is Card and the next one in the same pass does nothing more.
        if (s_.death == BallLossHold::None) {
            deathSequence(sk);
        } else if (ball_ && ball_->currentFrame() == BallFrame::Fire) {
            popCounter();
            report("kaboom", &Savegame::Kaboom, &Savegame::set_Kaboom);
            g_.destroysound();
            pulse(Pulse::FireKill, 0x000000);
            showPop(sb.fireSlot, "+200", 0x000000, r.x - 20, r.y - 27.5);
            emit(explosion(Family::Black, sb.fireSlot), r.x + 10, r.y + 10, 0.05);
            s_.incscore = ScoreCountUp::Plus200;
            scoretween();
            // Counted without the goal test. If this takes the count from 999 to 1000, the next
            // bounce reports it.
            bounceCounter(false);
            s_.levelscorecountinc += 200;
            *sb.num = 0;
            *sb.done = 1;
        }
    }

    // ---- the walls --------------------------------------------------------------------------

    void edges() {
        using collide::kWalls;
        const double px = collide::kEdgePushX, py = collide::kEdgePushY;
        for (int k = 0; k < 3; ++k) {
            SkullBall& sb = skull_[k];
            if (!sb.sprite) continue;
            const Rect& r = skullR_[k];
            auto* o = sb.sprite;
            // The four walls are tested independently, so a ball in a corner is pushed along both
            // axes in one pass.
            if (collide::overlaps(r, kWalls.left)) {
                *sb.xstep = collide::awayFromLeft(*sb.xstep);
                o->setX(o->x() + px);
            }
            if (collide::overlaps(r, kWalls.right)) {
                *sb.xstep = collide::awayFromRight(*sb.xstep);
                hitSound();
                o->setX(o->x() - px);
            }
            if (collide::overlaps(r, kWalls.top)) {
                *sb.ystep = collide::awayFromTop(*sb.ystep);
                o->setY(o->y() + py);
            }
            if (collide::overlaps(r, kWalls.bottom)) {
                *sb.ystep = collide::awayFromBottom(*sb.ystep);
                o->setY(o->y() - py);
            }
        }
        for (int k = 0; k < 4; ++k) {
            MultiBall& mb = multi_[k];
            if (!mb.sprite) continue;
            const Rect& r = multiR_[k];
            auto* o = mb.sprite;
            if (collide::overlaps(r, kWalls.left)) {
                *mb.xstep = collide::awayFromLeft(*mb.xstep);
                o->setX(o->x() + px);
            }
            if (collide::overlaps(r, kWalls.right)) {
                *mb.xstep = collide::awayFromRight(*mb.xstep);
                o->setX(o->x() - px);
            }
            if (collide::overlaps(r, kWalls.top)) {
                *mb.ystep = collide::awayFromTop(*mb.ystep);
                o->setY(o->y() + py);
            }
            if (collide::overlaps(r, kWalls.bottom)) {
                *mb.ystep = collide::awayFromBottom(*mb.ystep);
                o->setY(o->y() - py);
            }
        }
        if (!ball_) return;
        // Run for each wall touched, so a corner counts as two bounces and plays its hit twice.
        auto contact = [this] {
            bounceCounter();
            g_.ballsmall();
            hitSound();
        };
        if (collide::overlaps(mainR_, kWalls.left)) {
            contact();
            ball_->setX(ball_->x() + px);
        }
        if (collide::overlaps(mainR_, kWalls.right)) {
            contact();
            ball_->setX(ball_->x() - px);
        }
        if (collide::overlaps(mainR_, kWalls.top)) {
            contact();
            // For the main ball only the top and the bottom change a direction; the side walls
            // just push it back by px.
            g_.yDirection = collide::awayFromTop(g_.yDirection);
            ball_->setY(ball_->y() + py);
        }
        if (collide::overlaps(mainR_, kWalls.bottom)) {
            contact();
            g_.yDirection = collide::awayFromBottom(g_.yDirection);
            ball_->setY(ball_->y() - py);
        }
    }

    // ---- the loss of the main ball ------------------------------------------------------

    // The death sequence; `skull` is the Skullball (0-2) that caused it, -1 for a Skull Block.
    void deathSequence(int skull) {
        const bool fromSkullball = skull >= 0;
        // A toggle of 0 means that vibration is on.
        if (mainMenu::state.togglevibration == 0 && hasServices()) {
            auto& sv = services();
            if (sv.mobileCore && sv.mobileCore->isSupported()) sv.mobileCore->vibrate(0.01);
        }
        g_.send("removetings");
        g_.report(&PlayFieldListener::ballLost);

        if (ball_) {
            // The burst must start before the ball is hidden and, after a Skullball, moved to x
            // -1000; otherwise it would appear off the field.
            if (auto* ex = lostBallExplosion()) emit(ex, ball_->x(), ball_->y(), 0.05);
        }

        eng::RoughParams rough;
        rough.strength = 100;
        rough.points = 100;
        rough.clamp = false;
        rough.templateEase = eng::ease::quartInOut;
        rough.taper = eng::Taper::Out;
        rough.randomize = false;
        InGame* g = &g_;
        // The whole InGame is shaken, not the ball. The ease swings the y position on its way to
        // 0.5, and endShake() is called when the 0.5 s are over. Without randomizing, each shake
        // looks the same.
        eng::tweenTo(&g_, 0.5, {{Prop::Y, 0.5}},
                     {.ease = eng::ease::rough(rough), .onComplete = [g] { g->endShake(); }});
        g_.send("Shake");

        g_.deathhitsound();

        if (ball_) {
            ball_->setAlpha(0);
            if (fromSkullball) ball_->setX(-1000);
            for (auto* t : mainTrails()) {
                if (!t) continue;
                t->setWidth(ball_->width());
                t->setHeight(ball_->height());
                // The trails are not stopped; their emitters are thrown far off the field. After a
                // Skullball the ball stands at -1000, which puts the emitter at 199072.
                t->setEmitterX(ball_->x() + 200072);
                t->setEmitterY(ball_->y() - 230);
            }
        }
        for (auto& sb : skull_) {
            if (!sb.trail || !sb.sprite) continue;
            sb.trail->setWidth(sb.sprite->width());
            sb.trail->setHeight(sb.sprite->height());
            sb.trail->setEmitterX(sb.sprite->x() + 200072);
            sb.trail->setEmitterY(sb.sprite->y() - 230);
        }

        // A Skullball always costs a ball, a Skull Block only from level 8 on. On levels 1 to 7
        // the Skull Block still gives the explosion, the shake and the respawn, but the number of
        // balls stays.
        const bool taken = fromSkullball || record().thelevel() > 7;
        if (taken) s_.livesball -= 1;

        // The penalty is taken only when it can be paid in full, so the level's score cannot go
        // below 0: 99 stays 99, and 100 becomes 0.
        if (s_.levelscorecountinc > 99) {
            s_.incscore = ScoreCountUp::Minus100;
            s_.levelscorecountinc -= 100;
            scoretween();
            pulse(Pulse::Penalty, 0x3D1000);
            if (h_.scorenumber) showPop(1, "-100", 0xFF0000, h_.scorenumber->x(), h_.scorenumber->y());
        }

        // From here on the rest of the pass cannot start a second loss. What follows is only noted
        // in loss_, because a later contact in this pass may still win the level.
        s_.death = BallLossHold::Card;
        loss_ = {true, fromSkullball, taken};
    }

    eng::ParticleSystem* lostBallExplosion() {
        // The shown colour decides, not `bcolour`: a ball lost under a booster's look bursts with
        // multiballexplosion whatever colour lies beneath. For None there is no burst, and the
        // caller tests for null.
        const BallColour c = s_.colour;
        if (c == BallColour::Blue) return need(p_.blueexplosion1, "blueexplosion1");
        if (c == BallColour::Green) return need(p_.greenexplosion1, "greenexplosion1");
        if (c == BallColour::Yellow) return need(p_.yellowexplosion1, "yellowexplosion1");
        if (c == BallColour::Purple) return need(p_.purpleexplosion1, "purpleexplosion1");
        if (c == BallColour::Red) return need(p_.redexplosion, "redexplosion");
        if (c == BallColour::Diamond) return need(p_.diamondexplosion1, "diamondexplosion1");
        if (c == BallColour::Booster) return need(p_.multiballexplosion, "multiballexplosion");
        return nullptr;
    }

    // The order is that of BallTrail, with the Fire Ball's trail last. Entries can be null.
    std::array<eng::ParticleSystem*, 8> mainTrails() const {
        return {p_.Bluetrail.get(), p_.Greentrail.get(),   p_.Yellowtrail.get(), p_.Purpletrail.get(),
                p_.Redtrail.get(),  p_.Diamondtrail.get(), p_.Silvertrail.get(), p_.Fireball.get()};
    }

    // The icon of a lost ball goes up out of sight, one place to the right: the second and the
    // third wait above the third's place, the first above the second's.
    static void parkLife(eng::MovieClip* life, double x) {
        if (life) life->setPosition(x, hud::kLifeParkedY);
    }

    // After the pass: the red flash and the respawn while balls are left, or the hand-off to the
    // continue offers. A level won in the same frame (its last diamond broke) has neither: a
    // respawn or an offer over the result panel would start play again on a won level.
    void afterLoss() {
        if (!loss_.pending) return;
        if (s_.diamondblocknumber < 1) return;
        // Only a loss that took a ball can end the run; an untaken one goes on to the respawn.
        if (loss_.taken && s_.livesball < 1) {
            gameOver(loss_.fromSkullball);
            return;
        }
        if (!g_.onOverlay(&Overlay::dimmerFlashesRed)) missing("square");
        if (loss_.taken) {
            // The count has already been lowered: 2 left means that the third icon goes, 1 left
            // that the second goes. The first icon is handled in gameOver().
            if (s_.livesball == 2) parkLife(h_.life3.get(), hud::kLifeX[2]);
            if (s_.livesball == 1) parkLife(h_.life2.get(), hud::kLifeX[2]);
        }
        g_.hitdeath();
        s_.gamerunningboost = 0;
        s_.death = BallLossHold::Card;
    }

    // The last ball of the run is gone with diamonds left: the continue offers. The run's heart
    // was spent when Play started it, so none is taken here.
    void gameOver(bool fromSkullball) {
        g_.report(&PlayFieldListener::livesOut);
        if (fromSkullball) {
            for (auto* t : {p_.Diamondtrail.get(), p_.Bluetrail.get(), p_.Greentrail.get(), p_.Yellowtrail.get(),
                            p_.Purpletrail.get(), p_.Redtrail.get(), p_.Silvertrail.get()})
                if (t) t->stop(true);
            for (auto* t : mainTrails())
                if (t) t->setAlpha(0);
        }
        g_.closeButton().plusLeadsTo(PlusFlow::Dialog);
        for (const char* id : {"stopworld1", "stopworld2", "stopworld3", "stopworld4"}) g_.send(id);
        // The offers come in a fixed order: the purchase while `anotherchance` is 0, then the
        // video while `lastchance` is 0, and game over once both have been set.
        if (s_.anotherchance == 0) g_.send("Purchaselife");
        else if (s_.lastchance == 0) g_.send("videoavailable");
        else g_.send("gameover");
        g_.send("anstart");
        parkLife(h_.life1.get(), hud::kLifeX[1]);
        // This ends all three boosters whether they run or not, so it must come before the last
        // assignment to `death` below.
        g_.boostersCalledOff();
        g_.closeButton().open(ClosePanel::LostLevel,
                              [&close = g_.closeButton()] { closeLeavesLevel(close, "animationout01"); });
        for (auto* e : h_.edgeEmitters(p_))
            if (e) e->stop(true);
        if (!g_.onOverlay(&Overlay::dimmerWhite)) missing("square");
        if (auto* close = g_.closeButton().button()) close->setTouchable(true);
        g_.removeKeySteering(true);
        g_.send("removeispressed");
        s_.gamerunning = 0;
        // Ending Fire Ball put `death` back to 0; the loss leaves it at 3.
        s_.death = BallLossHold::Card;
    }

    // ---- scores -----------------------------------------------------------------------------

    void score(ScoreCountUp inc, int amount) {
        // scoretween() chooses its count-up from incscore, so this has to be set first. The
        // level's total takes the whole amount at once, while the number on the HUD climbs to it
        // in steps.
        s_.incscore = inc;
        s_.levelscorecountinc += amount;
        scoretween();
    }

    void scoretween() { g_.scoretween(); }

    int nextSlot() {
        // The slots go round 1, 2, 3: from 2 the count becomes 3, slot 3 is returned and the count
        // starts over at 0. A count outside the range is brought back to slot 1 or 3. Three pops
        // in a row thus use three different texts, and a fourth takes over the first.
        int slot = ++g_.hitnumber;
        if (slot >= 3 || slot < 1) {
            slot = slot < 1 ? 1 : 3;
            g_.hitnumber = slot == 3 ? 0 : slot;
        }
        return slot;
    }

    eng::TextField* popText(int slot) {
        if (slot == 1) return need(p_.greenx5, "greenx5");
        if (slot == 2) return need(p_.onegreenx5, "onegreenx5");
        return need(p_.twogreenx5, "twogreenx5");
    }

    eng::ParticleSystem* explosion(Family f, int slot) {
        // The slot must be 1 to 3, since it indexes the arrays of three below. They hold pointers
        // to the unique_ptrs, so choosing one leaves the ownership where it is.
        const int i = slot - 1;
        switch (f) {
            case Family::Blue: {
                const std::unique_ptr<eng::ParticleSystem>* e[3] = {&p_.blueexplosion, &p_.blueexplosion1,
                                                                    &p_.blueexplosion2};
                return need(*e[i], i == 0 ? "blueexplosion" : i == 1 ? "blueexplosion1" : "blueexplosion2");
            }
            case Family::Green: {
                const std::unique_ptr<eng::ParticleSystem>* e[3] = {&p_.greenexplosion, &p_.greenexplosion1,
                                                                    &p_.greenexplosion2};
                return need(*e[i], i == 0 ? "greenexplosion" : i == 1 ? "greenexplosion1" : "greenexplosion2");
            }
            case Family::Yellow: {
                const std::unique_ptr<eng::ParticleSystem>* e[3] = {&p_.yellowexplosion, &p_.yellowexplosion1,
                                                                    &p_.yellowexplosion2};
                return need(*e[i], i == 0 ? "yellowexplosion" : i == 1 ? "yellowexplosion1" : "yellowexplosion2");
            }
            case Family::Purple: {
                const std::unique_ptr<eng::ParticleSystem>* e[3] = {&p_.purpleexplosion, &p_.purpleexplosion1,
                                                                    &p_.purpleexplosion2};
                return need(*e[i], i == 0 ? "purpleexplosion" : i == 1 ? "purpleexplosion1" : "purpleexplosion2");
            }
            case Family::Diamond: {
                const std::unique_ptr<eng::ParticleSystem>* e[3] = {&p_.diamondexplosion, &p_.diamondexplosion1,
                                                                    &p_.diamondexplosion2};
                return need(*e[i], i == 0 ? "diamondexplosion" : i == 1 ? "diamondexplosion1" : "diamondexplosion2");
            }
            case Family::Black: {
                const std::unique_ptr<eng::ParticleSystem>* e[3] = {&p_.blackexplosion, &p_.blackexplosion1,
                                                                    &p_.blackexplosion2};
                return need(*e[i], i == 0 ? "blackexplosion" : i == 1 ? "blackexplosion1" : "blackexplosion2");
            }
        }
        return nullptr;
    }

    // Starts a burst with its emitter point at the stage point (x, y).
    static void emit(eng::ParticleSystem* ps, double x, double y, double seconds) {
        if (!ps) return;
        // The emitter point is kept in the particle system's own coordinates, so the stage point
        // is converted first; this holds wherever the system has been placed.
        const eng::Point p = ps->globalToLocal({x, y});
        ps->setEmitterX(p.x);
        ps->setEmitterY(p.y);
        ps->start(seconds);
    }

    // A rotating pop at a block, with the slot's explosion of the family.
    void blockPop(const std::string& text, std::uint32_t colour, Family family, const Rect& br) {
        // One slot serves both the text and the explosion, so the two stay paired. For a block at
        // (100, 200) the text stands at (95, 162.5) and the burst at (132.8, 215).
        const int slot = nextSlot();
        showPop(slot, text, colour, br.x - 5, br.y - 37.5);
        emit(explosion(family, slot), br.x + 32.8, br.y + 15, 0.05);
    }

    void showPop(int slot, const std::string& text, std::uint32_t colour, double x, double y) {
        auto* tf = popText(slot);
        if (!tf) return;
        // The slot's last pop may still be fading, and its tween would hide the new text. The new
        // one grows and appears in 0.2 s, holds for 0.1 s, and is gone after 0.5 s.
        eng::killTweensOf(tf);
        tf->setWidth(70.45);
        tf->setHeight(40.6);
        tf->setText(text);
        tf->setColor(colour);
        tf->setPosition(x, y);
        eng::tweenTo(tf, 0.2, {{Prop::FontSize, 30}, {Prop::Alpha, 1}});
        eng::tweenTo(tf, 0.2, {{Prop::FontSize, 15}, {Prop::Alpha, 0}}, {.delay = 0.3});
    }

    void pulse(Pulse kind, std::uint32_t colour) {
        auto* t = h_.scorenumber.get();
        if (!t) return;
        t->setColor(colour);
        // The size goes out in 0.2 s and back to 15 in the next 0.2 s.
        eng::tweenTo(t, 0.2, {{Prop::FontSize, kind == Pulse::Penalty ? 10.0 : 30.0}});
        eng::tweenTo(t, 0.2, {{Prop::FontSize, 15}}, {.delay = 0.2});
        InGame* g = &g_;
        // An empty tween serves as a timer. This one turns the number white after 0.2 s for the
        // two special pulses; the one below does so after 0.4 s for every pulse.
        if (kind != Pulse::Standard) eng::tweenTo(t, 0.2, {}, {.onComplete = [g] { g->defaultFont(); }});
        eng::tweenTo(t, 0.2, {}, {.delay = 0.2, .onComplete = [g] { g->defaultFont(); }});
    }

    InGame& g_;
    Run& s_;
    ingamemenuscreens::Fields& m_;
    FieldObjects& p_;  // the play field's pieces of play
    InGame::Hud& h_;   // its border bars and HUD stars
    eng::MovieClip* ball_ = nullptr;
    MultiBall multi_[4];
    SkullBall skull_[3];
    Rect mainR_, multiR_[4], skullR_[3];
    bool removed_ = false;  // the block of this iteration has been removed
    // Written by deathSequence() in the middle of a pass and read by afterLoss() at its end. It
    // starts empty with each pass, so a loss is not handled twice.
    struct Loss {
        bool pending = false;
        bool fromSkullball = false;
        bool taken = false;  // a ball of the run was taken
    } loss_;
    // As a member it lives exactly as long as the pass, which is what lets its depth count tell an
    // outer pass from one started inside it.
    BlockSnapshot snapshot_;
};

}  // namespace

void InGame::collision() {
    // A pass lives for one step only. Whatever must last until the next frame is written to the
    // InGame or its run.
    Pass pass(*this, pieces_, hud_);
    pass.run();
}

void InGame::scoretween() {
    const auto c = collide::countUpOf(run_.incscore);
    for (int i = 0; i < c.ticks; ++i) {
        // Copied into the callback because `c` is gone by the time a tick ends. Only its sign
        // matters there: a tick moves the shown score by 10 either way.
        const int step = c.step;
        // Tick i starts after i ticks have passed, so the changes follow one another. Nothing
        // cancels a count-up still under way; two hits close together run side by side, and both
        // amounts arrive in full.
        eng::tweenTo(this, c.tick, {}, {.delay = i * c.tick, .onComplete = [this, step] {
                                            if (step > 0) incrementScore();
                                            else decrementScore();
                                        }});
    }
}

namespace {
void showScore(eng::TextField* t, double score) {
    // The score is a double; it is cut to a whole number so that no decimals appear.
    if (t) t->setText(std::to_string(static_cast<long long>(std::trunc(score))));
}
}  // namespace

void InGame::incrementScore() {
    // scorecount is the shown value and lags behind levelscorecountinc until the last tick has
    // run.
    run_.scorecount += 10;
    showScore(hud_.scorenumber.get(), run_.scorecount);
}

void InGame::decrementScore() {
    run_.scorecount -= 10;
    showScore(hud_.scorenumber.get(), run_.scorecount);
}

void InGame::defaultFont() {
    if (hud_.scorenumber) hud_.scorenumber->setColor(0xFFFFFF);
}

}  // namespace orv
