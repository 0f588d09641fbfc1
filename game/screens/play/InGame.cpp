/*
 * Builds the play field's frame bars and HUD, switches the look shown around the ball, publishes
 * methods as named routes and starts levels and launches. The constructor makes the block pool,
 * two HUD texts and the routes; the bars are drawn the first time the field is put on the stage,
 * and drawGame2() adds the rest of the HUD above the visible area. initialize() then slides the
 * HUD in and resets the counters with play still stopped, and myFunction() starts the frame loop
 * and the keys. The steps share run_ for the state of play, hud_ for the panel and pieces_ for the
 * balls and trails. Routes and late callbacks reach the field through a weak reference, so they do
 * nothing once it is gone.
 */
#include "game/screens/play/InGame.h"

#include <algorithm>

#include "engine/display/Event.h"
#include "engine/runtime/Log.h"
#include "engine/tween/Tween.h"
#include "game/Boosters.h"
#include "game/GameContext.h"
#include "game/Router.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/LiveScreens.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/shell/closebtn.h"
#include "services/Analytics.h"
#include "services/Services.h"
#include "services/Social.h"

namespace orv {

using eng::Prop;

namespace {

// The fallback size counts only when the texture is missing: the image then still has a width and
// height for the layout sums that read them back.
std::unique_ptr<eng::Image> picture(const std::string& name, double fallbackW, double fallbackH) {
    auto tex = ingame::texture(name);
    auto img = std::make_unique<eng::Image>(tex);
    if (!tex) img->setQuadSize(fallbackW, fallbackH);
    img->setTouchable(false);
    return img;
}

std::unique_ptr<eng::TextField> hudText(double w, double h, const std::string& text) {
    auto t = std::make_unique<eng::TextField>(w, h, text, ingame::fontName(), 15, 0xFFFFFF);
    t->setTouchable(false);
    return t;
}

}  // namespace

// Gives the addresses of the owning pointers, in the order left, bottom, right, top, so that
// drawGame() can fill the slots and bars() can read them from one table.
std::array<std::unique_ptr<eng::Image>*, 4> InGame::Hud::barSlots(Look look) {
    switch (look) {
        case Look::Blue: return {&borderleftblue, &borderbottomblue, &borderrightblue, &bordertopblue};
        case Look::Purple: return {&borderleftpurple, &borderbottompurple, &borderrightpurple, &bordertoppurple};
        case Look::Red: return {&borderleftred, &borderbottomred, &borderrightred, &bordertopred};
        case Look::Yellow: return {&borderleftyellow, &borderbottomyellow, &borderrightyellow, &bordertopyellow};
        case Look::Green: return {&borderleftgreen, &borderbottomgreen, &borderrightgreen, &bordertopgreen};
        case Look::Silver: return {&borderleftsilver, &borderbottomsilver, &borderrightsilver, &bordertopsilver};
        case Look::Diamond: return {&borderleftdiamond, &borderbottomdiamond, &borderrightdiamond, &bordertopdiamond};
    }
    // A value outside the seven looks gives four null addresses, which bars() has to test before
    // it follows one.
    return {};
}

// Lends the four images of a look while the Hud keeps owning them. The pointers are null until
// drawGame() has run, so callers test them.
InGame::Borders InGame::Hud::bars(Look look) {
    const auto slots = barSlots(look);
    // One test is enough: barSlots() fills all four addresses or none.
    if (!slots[0]) return {nullptr, nullptr, nullptr, nullptr};
    return {slots[0]->get(), slots[1]->get(), slots[2]->get(), slots[3]->get()};
}

void PlayField::logStepWithoutOverlay() {
    eng::log::error("play field: a step on the overlay, but no overlay is made over the field");
}

// The list holds plain pointers and owns nothing, so a listener must be taken out before it is
// destroyed. Adding one twice changes nothing, and it is still told once per report.
void InGame::listen(PlayFieldListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void InGame::stopListening(PlayFieldListener& listener) { std::erase(listeners_, &listener); }

InGame::InGame(CloseButton& close) : close_(close) {
    LiveScreens<InGame>::add(this);
    // The event can come again whenever the field is put back on a stage. drawn_ keeps the bars to
    // one drawing; a second one would replace the images already placed in the slots.
    addEventListener(eng::EventType::AddedToStage, [this](eng::Event&) {
        if (drawn_) return;
        drawn_ = true;
        drawGame();
    });
    // The pool's factory hands each block the address of this list and not a copy, so the list is
    // filled before the pool is made and has to stay in place as long as the blocks do.
    run_.bsTextures = ingame::blockPictures();
    block::redEyeTexture = ingame::texture("red-eye");
    run_.pool = std::make_unique<SpritePool>([this] { return std::make_unique<block>(&run_.bsTextures); }, 144);
    run_.blocks.clear();
    run_.bs = nullptr;
    // the two HUD texts exist from the start: level scripts write into them
    if (!hud_.levelnum) hud_.levelnum = hudText(38, 22.3, "0");
    if (!hud_.scorenumber) hud_.scorenumber = hudText(115.74, 52.8, "0");
    registerRoutes();
}

InGame::~InGame() {
    LiveScreens<InGame>::remove(this);
    // The loop and the input part hold handlers bound to this object, so they are dropped here.
    // The loop may already be gone at shutdown, and it may have no input part, hence both tests.
    if (eng::Loop::exists()) {
        eng::Loop::current().removeFrameHandlersOf(this);
        if (auto* in = eng::Loop::current().findPart<eng::Input>()) in->removeListenersOf(this);
    }
    // drawGame2() bound both timers to this object; unbinding them keeps a later tick from calling
    // into a destroyed field.
    if (run_.timer) run_.timer->setOnTick(nullptr);
    if (run_.timer1) run_.timer1->setOnTick(nullptr);
}

// Makes the four bars of every look from two pictures, one for the sides and one for top and
// bottom. The positions set here last only until drawGame2() moves the bars to their places and
// hides them.
void InGame::drawGame() {
    for (int l = 0; l < kLooks; ++l) {
        const Look look = static_cast<Look>(l);
        const std::string word = ballLook(look).word;
        auto left = picture("side-bar-" + word, ingame::kSideBarW, ingame::kSideBarH);
        auto bottom = picture("top-bar-" + word, ingame::kTopBarW, ingame::kTopBarH);
        auto right = picture("side-bar-" + word, ingame::kSideBarW, ingame::kSideBarH);
        auto top = picture("top-bar-" + word, ingame::kTopBarW, ingame::kTopBarH);
        left->setPosition(0, 490);
        bottom->setHeight(bottom->height() + 20);
        bottom->setPosition(815, 474.05);
        // The right bar is the side picture mirrored. With no pivot set, it is drawn to the left
        // of its x, so x is its right edge.
        right->setScaleX(-1);
        right->setPosition(794, -430);
        // The top bar ends 23 taller than its picture (20 + 3), the bottom bar 20 taller.
        top->setHeight(top->height() + 20);
        top->setHeight(top->height() + 3);
        top->setPosition(-804, 70);
        // Children are drawn in the order they are added: for green the bottom bar lies over the
        // right one, for the other looks the right bar lies over the bottom one.
        if (look == Look::Green) {
            addChild(left.get()), addChild(right.get()), addChild(bottom.get()), addChild(top.get());
        } else {
            addChild(left.get()), addChild(bottom.get()), addChild(right.get()), addChild(top.get());
        }
        // The display list was given the raw pointers above. Moving the owners into the slots does
        // not move the images, so those pointers stay good.
        const auto slots = hud_.barSlots(look);
        *slots[0] = std::move(left);
        *slots[1] = std::move(bottom);
        *slots[2] = std::move(right);
        *slots[3] = std::move(top);
    }
}

// Adds the HUD in drawing order, later children over earlier ones, with the panel, texts, time bar
// and stars parked above y = 0 until initialize() slides them down.
void InGame::drawGame2() {
    // The route can be called again, and a second pass would replace images that are already on
    // the field.
    if (hudBuilt_) return;
    hudBuilt_ = true;
    auto& s = run_;
    // top panel and the top emitter
    gamemenu_ = picture("top-menu", 837, 119.7);
    // Set again because the size given to picture() applies only without a texture; this way the
    // panel has the same size with or without one. The other HUD pictures do the same.
    gamemenu_->setWidth(837), gamemenu_->setHeight(119.7);
    // At y -130 with a height of 119.7 the panel ends at -10.3, just out of sight above the field.
    gamemenu_->setPosition(-13, -130);
    addChild(gamemenu_.get());
    hud_.topparticle = ingame::particles("bottomparticleXML", "ParticleTexture2");
    // The emitter may be missing, and the HUD is then built without it.
    if (hud_.topparticle) {
        hud_.topparticle->setTouchable(false);
        hud_.topparticle->setPosition(400, 93.3);
        addChild(hud_.topparticle.get());
    }
    // texts, bar, stars, lives, dim layer
    if (!hud_.levelnum) hud_.levelnum = hudText(38, 22.3, "0");
    hud_.levelnum->setPosition(105, -83.2);
    addChild(hud_.levelnum.get());
    level_ = hudText(38, 22.3, "Level");
    level_->setPosition(105, -107);
    addChild(level_.get());
    score_ = hudText(40.8, 22.3, "Score");
    score_->setPosition(180, -107);
    addChild(score_.get());
    lives_ = hudText(35.2, 22.3, "Lives");
    lives_->setPosition(260, -107);
    addChild(lives_.get());
    timebonustext_ = hudText(76.9, 22.3, "Time Bonus");
    timebonustext_->setPosition(360.6, -107);
    addChild(timebonustext_.get());
    if (!hud_.scorenumber) hud_.scorenumber = hudText(115.74, 52.8, "0");
    hud_.scorenumber->setPosition(142, -40);
    addChild(hud_.scorenumber.get());
    for (auto* t :
         {hud_.levelnum.get(), level_.get(), score_.get(), lives_.get(), timebonustext_.get(), hud_.scorenumber.get()})
        t->setFormat(ingame::fontName(), 15, 0xFFFFFF);

    timebonus_ = picture("time-bonus", 124.85, 14.15);
    timebonus_->setWidth(124.85), timebonus_->setHeight(14.15);
    timebonus_->setPosition(329.6, -94.85);
    addChild(timebonus_.get());
    // the bar is clipped to its window: a container at the stage origin whose clip follows
    // the window rectangle
    timeclip_ = std::make_unique<eng::Sprite>();
    timeclip_->setTouchable(false);
    addChild(timeclip_.get());
    hud_.timebonustimer = picture("time-bonus-1", TimeBar::kWidth, 10.9);
    hud_.timebonustimer->setWidth(TimeBar::kWidth), hud_.timebonustimer->setHeight(10.9);
    // The x of this bar is more than its place: game() and completeLevel() compare it with the
    // TimeBar thresholds to decide the stars, so moving the bar changes the rating.
    hud_.timebonustimer->setPosition(TimeBar::kEndX, -94.85);
    timeclip_->addChild(hud_.timebonustimer.get());
    // This quad is never seen. It only carries the position of the clip window, so that a tween
    // can move the window like any other display object.
    timemask_ = std::make_unique<eng::Quad>(132.8, 30.15);
    timemask_->setAlpha(0);
    timemask_->setTouchable(false);
    timemask_->setPosition(TimeBar::kStartX, -94.9);
    addChild(timemask_.get());
    // Moving the quad does not move the clip by itself; the rectangle has to be copied over before
    // the bar is first drawn.
    updateTimeClip();
    timebonusstroke_ = picture("timestroke", TimeBar::kWidth, 15.35);
    timebonusstroke_->setWidth(TimeBar::kWidth), timebonusstroke_->setHeight(15.35);
    timebonusstroke_->setPosition(335.45, -93.8);
    addChild(timebonusstroke_.get());
    hud_.firststar = picture("star1", 22, 22.2);
    hud_.secondstar = picture("star1", 22, 22.2);
    hud_.thirdstar = picture("star1", 22, 22.2);
    hud_.firststar->setPosition(418.35, -89);
    hud_.secondstar->setPosition(371.1, -89);
    hud_.thirdstar->setPosition(340.475, -89);
    for (auto* st : {hud_.firststar.get(), hud_.secondstar.get(), hud_.thirdstar.get()}) {
        st->setWidth(22), st->setHeight(22.2);
        addChild(st);
    }
    // All three life balls start parked; initialize() brings down as many as there are balls left.
    std::unique_ptr<eng::MovieClip>* lifes[3] = {&hud_.life1, &hud_.life2, &hud_.life3};
    for (int i = 0; i < 3; ++i) {
        auto clip = std::make_unique<eng::MovieClip>(ingame::textureFamily("ball-"));
        clip->setQuadSize(kBallRestSize, kBallRestSize);
        clip->setCurrentFrame(0);
        clip->setTouchable(false);
        clip->setPosition(hud::kLifeX[i], hud::kLifeParkedY);
        addChild(clip.get());
        *lifes[i] = std::move(clip);
    }
    // Added after the panel, texts, stars and lives, so it darkens them as well once its alpha is
    // raised. At alpha 0 it has no effect.
    hud_.square = picture("box", 823, 490);
    hud_.square->setWidth(823), hud_.square->setHeight(490);
    hud_.square->setPosition(-14, -9);
    hud_.square->setAlpha(0);
    hud_.square->setColor(0x141a33);  // a night-blue shade, so the cards' white text reads over it
    addChild(hud_.square.get());

    // the rating prompt
    if (hasServices()) {
        auto& sv = services();
        if (sv.ratingPrompt && sv.ratingPrompt->isSupported()) {
            sv.ratingPrompt->create("Orvellion", "Please rate or review Orvellion to give us your valuable feedback!",
                                    "REVIEW :)", "LATER :|", "NEVER :(", {0, 7, 0, 1});
            // The answer can come long after the prompt was shown, so the callback holds a weak
            // reference and does nothing if the field has gone.
            sv.ratingPrompt->events.didRate = [ref = weakRef()] {
                if (auto* self = dynamic_cast<InGame*>(ref.get())) self->onDidRate();
            };
        }
    }
    // the bars to their places, hidden
    for (int l = 0; l < kLooks; ++l) {
        Borders b = hud_.bars(static_cast<Look>(l));
        // drawGame() fills the four bars of a look together, so the left one speaks for all. If
        // the field has not been on a stage yet, there are no bars to place.
        if (!b.left) continue;
        b.left->setPosition(0, 63);
        b.right->setPosition(801, 63);
        b.top->setPosition(0, 43.3);
        b.bottom->setPosition(0, 474.05);
        for (auto* bar : {b.left, b.right, b.top, b.bottom}) bar->setAlpha(0);
    }
    // the booster timers (the rewarded video is heard by the second half)
    s.timer->setOnTick(this, &InGame::clock);
    // Both timers must exist before this method runs, as neither is tested here.
    s.timer1->setOnTick(this, &InGame::clock1);
    listenRewardedVideo();
}

// Copies the quad's position into the clip rectangle, with the same 132.8 by 30.15 size the quad
// was made with. It has to be called after every move of the quad; before drawGame2() it does
// nothing.
void InGame::updateTimeClip() {
    if (!timeclip_ || !timemask_) return;
    timeclip_->setClipRect(eng::Rect{timemask_->x(), timemask_->y(), 132.8, 30.15});
}

void InGame::onDidRate() { send("Thanksforrating"); }

void InGame::send(const std::string& id) { orv::navigate(this, id); }

// Changes bars, trail and, if asked, the ball's frame and colour state in one step. With frame off
// only the surroundings change, which myFunction() uses because the ball already wears its frame.
void InGame::showLook(Look look, const LookShow& how) {
    showBars(look, how.fade, how.keepSilverBars);
    showTrail(pieces_.trailOf(look), how.clearTrails, how.keepFireTrail ? pieces_.Fireball.get() : nullptr);
    if (how.frame) {
        const BallLook& row = ballLook(look);
        setBallFrame(row.frame);
        run_.colour = row.colour;
        // Silver leaves bcolour alone, so the colour from before the silver ball is still known
        // while it is on.
        if (look != Look::Silver) run_.bcolour = row.colour;
    }
}

// Brings the bars of one look to full alpha and those of the others to 0, so no two looks stay lit
// together, unless the silver bars are to be kept.
void InGame::showBars(Look look, bool fade, bool keepSilver) {
    for (int l = 0; l < kLooks; ++l) {
        // Silver is skipped whatever the chosen look is: with keepSilver set, its bars are neither
        // shown nor hidden here.
        if (keepSilver && static_cast<Look>(l) == Look::Silver) continue;
        Borders b = hud_.bars(static_cast<Look>(l));
        const double a = static_cast<Look>(l) == look ? 1 : 0;
        for (auto* bar : {b.left, b.bottom, b.right, b.top}) {
            if (!bar) continue;
            if (fade) {
                eng::tweenTo(bar, 0.3, {{Prop::Alpha, a}});
            } else {
                // A fade still running would write its own alpha over this one on the next frames,
                // so it is ended first.
                eng::killTweensOf(bar);
                bar->setAlpha(a);
            }
        }
    }
}

// Starts the given trail and hides the other main trails. With a null `on`, all of them are
// hidden.
void InGame::showTrail(eng::ParticleSystem* on, bool clear, eng::ParticleSystem* keep) {
    for (auto* t : pieces_.mainTrails()) {
        if (!t) continue;
        if (t == on) {
            t->start();
            t->setAlpha(1);
            continue;
        }
        // the diamond trail's sparkle never lingers behind the next look
        if (t != keep) t->stop(clear || t == pieces_.Diamondtrail.get());
        // The kept trail is hidden too, but it was not stopped: it goes on running unseen while
        // the others end.
        t->setAlpha(0);
    }
}

// Makes methods callable by name through the router. The strings are what callers use, so a method
// can be renamed freely but its string cannot.
void InGame::registerRoutes() {
    Router& r = router();
    // The router keeps these functions, perhaps for longer than the field lives. Each holds a weak
    // reference, and a route called after the field is gone does nothing.
    auto reg = [&](const std::string& name, void (InGame::*fn)()) {
        r.registerMethod("InGame", name, [ref = weakRef(), fn] {
            if (auto* self = dynamic_cast<InGame*>(ref.get())) (self->*fn)();
        });
    };
    reg("initialize", &InGame::initialize);
    reg("drawGame2", &InGame::drawGame2);
    reg("levelobjective", &InGame::levelobjective);
    reg("myFunction", &InGame::myFunction);
    reg("balltrailvisible", &InGame::balltrailvisible);
    reg("Booster1an", &InGame::Booster1an);
    reg("Booster2an", &InGame::Booster2an);
    reg("Booster3an", &InGame::Booster3an);
    reg("levelcreator", &InGame::levelcreator);
    reg("removetings", &InGame::removetings);
    reg("addtings", &InGame::addtings);
    reg("addcontrolls", &InGame::addcontrolls);
    reg("heartcloseposition", &InGame::heartcloseposition);
    reg("purchaseclosebtnposition", &InGame::purchaseclosebtnposition);
    reg("purchaseclosebtnposition1", &InGame::purchaseclosebtnposition1);
    reg("endShake", &InGame::endShake);
    reg("returnSpritefinish", &InGame::returnSpritefinish);
    reg("blockout", &InGame::blockout);
    reg("blocktopleft", &InGame::blocktopleft);
    reg("keysound", &InGame::keysound);
    reg("menuin", &InGame::menuin);
    reg("menuout", &InGame::menuout);
    reg("menubutton", &InGame::menubutton);
    reg("boostbought", &InGame::boostbought);
    reg("boostactivate", &InGame::boostactivate);
    reg("heartgained", &InGame::heartgained);
    reg("failsound", &InGame::failsound);
    reg("currencybutton", &InGame::currencybutton);
    reg("plusbutton", &InGame::plusbutton);
    reg("closebutton", &InGame::closebutton);
    reg("silverball", &InGame::silverball);
    reg("endsilverball", &InGame::endsilverball);
    reg("multiball", &InGame::multiball);
    reg("endmultiball", &InGame::endmultiball);
    reg("completelyendmultiball", &InGame::completelyendmultiball);
    reg("fireball", &InGame::fireball);
    reg("endfireball", &InGame::endfireball);
    reg("disposet", &InGame::disposet);
    reg("disposeTemporaril", &InGame::disposeTemporaril);
    reg("disposeTemporarily", &InGame::disposeTemporarily);
    reg("animationin2", &InGame::animationin2);
    reg("animationout", &InGame::animationout);
    reg("animationout01", &InGame::animationout01);
    reg("closeout", &InGame::closeout);
    reg("requestvideo", &InGame::requestvideo);
    reg("showvideo", &InGame::showvideo);
    reg("gamepausedd", &InGame::gamepausedd);
    // Each block kind gets a pair of routes. Both carry the kind's code, which dimKind() compares
    // with the current frame of every block on the field, so one call dims or undims all blocks of
    // that kind.
    for (const BlockKindRow& kind : kBlockKinds) {
        const int code = kindCode(kind.kind);
        r.registerMethod("InGame", dimId(kind.kind), [ref = weakRef(), code] {
            if (auto* self = dynamic_cast<InGame*>(ref.get())) self->dimKind(code, true);
        });
        r.registerMethod("InGame", undimId(kind.kind), [ref = weakRef(), code] {
            if (auto* self = dynamic_cast<InGame*>(ref.get())) self->dimKind(code, false);
        });
    }
}

// ---- level start and launch ----

int boosterCounterFontSize(double owned, int current) {
    // Smaller type for longer numbers: 99 gives 15, 100 gives 11, 1000 and 9999 give 9. From 10000
    // on the size in use is kept.
    if (owned < 100) return 15;
    if (owned < 1000) return 11;
    if (owned < 10000) return 9;
    return current;
}

// Readies the field for a new level but leaves play stopped: the loop and the keys are turned on
// only by the launch in myFunction().
void InGame::initialize() {
    auto& s = run_;
    currencyscreens::state.awardnum = 1;
    // booster counters sized by the number owned
    ingamemenuscreens::sizeStockTexts();
    if (hasServices() && services().analytics) services().analytics->screenView("In Game");
    close_.toBase();
    setVisible(true);
    send("closebtnini");
    send("ingamemenuadd");
    if (pieces_.ball_mc) {
        pieces_.ball_mc->setPosition(kBallHome.x, kBallHome.y);
        pieces_.ball_mc->setAlpha(0);
    }
    // the HUD slides in
    auto slide = [](eng::DisplayObject* o, double x, double y) {
        // Parts not built yet are null and are passed over.
        if (o) eng::tweenTo(o, 0.3, {{Prop::X, x}, {Prop::Y, y}});
    };
    // These are the places in play that belong to the parked ones in drawGame2(); the panel, for
    // one, comes down from -130 to -9. A change to one list usually needs the other checked.
    slide(gamemenu_.get(), -13, -9);
    slide(hud_.levelnum.get(), 105, 36.85);
    slide(level_.get(), 105, 13.5);
    slide(score_.get(), 180, 13.15);
    slide(lives_.get(), 260, 13.15);
    slide(timebonustext_.get(), 360.6, 13.15);
    slide(hud_.scorenumber.get(), 142, 22.5);
    slide(timebonus_.get(), 336.5, 49.55);
    slide(hud_.timebonustimer.get(), TimeBar::kStartX, TimeBar::kY);
    if (timemask_) {
        // The tween moves only the unseen quad, so the clip is copied from it at each step.
        // Without that the window would stay above the field and the bar would slide out of it and
        // vanish.
        eng::tweenTo(timemask_.get(), 0.3, {{Prop::X, TimeBar::kStartX}, {Prop::Y, TimeBar::kY}},
                     {.onUpdate = [this] { updateTimeClip(); }});
    }
    slide(timebonusstroke_.get(), TimeBar::kStartX, 48);
    starsBack();
    // the blue bars fade in one after another
    Borders blue = hud_.bars(Look::Blue);
    // The delays are 0, 0.3, 0.6 and 0.9 s, and each fade takes 0.3 s, so one bar starts as the
    // last one ends and the round is complete after 1.2 s.
    double delay = 0;
    for (auto* bar : {blue.left, blue.top, blue.right, blue.bottom}) {
        if (bar) eng::tweenTo(bar, 0.3, {{Prop::Alpha, 1}}, {.delay = delay});
        // Counted for a missing bar too, so the others keep their turn.
        delay += 0.3;
    }
    // life balls by the balls left
    const auto lifes = hud_.lifeBalls();
    // With two balls left the first two come down, as 2 >= 1 and 2 >= 2, and the third stays where
    // it is.
    for (int i = 0; i < 3; ++i) {
        if (lifes[i] && s.livesball >= i + 1) eng::tweenTo(lifes[i], 0.3, {{Prop::Y, hud::kLifeY}});
    }
    ballToBlue();
    if (pieces_.keyimage) pieces_.keyimage->setY(InGame::kKeyParkedY);
    s.incscore = ScoreCountUp::None;
    // In this pair levelscorecount is the number that climbs and levelscorecountinc its target.
    // For the time bonus and the total it is the other way round: there the name ending in inc
    // climbs. incrementlevelcountScore() relies on this.
    s.levelscorecount = s.levelscorecountinc = 0;
    s.timebonusnumber = 0;
    s.totalscorenumcount = 0;
    s.scorecount = 0;
    if (hud_.scorenumber) hud_.scorenumber->setText("0");
    mainMenu::state.levelinitialize = 1;
    // Told last, so that listeners find the counters already reset.
    report(&PlayFieldListener::levelStarting, boosterOf(static_cast<int>(ingame::so().boosteron())));
}

void InGame::levelobjective() { send("levelobjective1"); }

// Launches the ball, both at the start of a level and after a lost ball, so everything here has to
// bear being run several times in one level.
void InGame::myFunction() {
    auto& s = run_;
    // While this flag is set, addtings() refuses to start play and game() cannot complete the
    // level, so it is cleared before the loop is started.
    levelWon = false;
    // skull-ball steps
    for (std::size_t i = 0; i < s.deathballnum.size(); ++i) {
        // Distances per frame. game() subtracts the first from x and adds the second to y, so an
        // active skull ball sets off 2 to the left and 3 down; the others stand still.
        s.dxDirection[i] = s.deathballnum[i] ? 2 : 0;
        s.dyDirection[i] = s.deathballnum[i] ? 3 : 0;
    }
    s.gamerunning = 1;
    eng::resumeAll();
    // By the time this runs, showLook() below has set the trails' alphas, so making them visible
    // shows only the current one.
    eng::delayedCall(
        0.1,
        [ref = weakRef()] {
            if (auto* self = dynamic_cast<InGame*>(ref.get())) self->balltrailvisible();
        },
        this);
    // booster tutorials at their unlock levels
    Savegame& so = ingame::so();
    const int level = s.Level.index;
    auto fireTutorial = [&](const char* id, const char* gcId, eng::ParticleSystem* trail) {
        send(id);
        // This count is what keeps a tutorial from coming back: at the next launch it no longer
        // equals n - 1 for this booster.
        so.set_tutorialdone(so.tutorialdone() + 1);
        so.set_tutorialboostcheck1(so.tutorialboostcheck1() + 1);
        ingame::reportAchievement(gcId);
        // The same size and offsets as game() gives the trails each frame, so the trail already
        // sits on the ball before the first frame runs.
        if (trail && pieces_.ball_mc) {
            trail->setWidth(pieces_.ball_mc->width());
            trail->setHeight(pieces_.ball_mc->height());
            trail->setEmitterX(pieces_.ball_mc->x() + 572);
            trail->setEmitterY(pieces_.ball_mc->y() - 230);
        }
    };
    for (const BoosterRow& b : kBoosters) {
        const int n = boosterNumber(b.booster);
        // Level.index counts from 0 and unlockLevel from 1: an unlock level of 5 is met at index
        // 4. The player must also own the booster and have done exactly the tutorials before it,
        // so booster 2 needs a count of 1.
        if (so.thelevel() == b.unlockLevel && level == b.unlockLevel - 1 && so.stock(b.booster) > 0 &&
            so.tutorialdone() == n - 1) {
            // Only the steel and fire boosters have a trail to place; the others pass null and
            // that step is skipped.
            eng::ParticleSystem* trail = b.booster == Booster::Steel  ? pieces_.Silvertrail.get()
                                         : b.booster == Booster::Fire ? pieces_.Fireball.get()
                                                                      : nullptr;
            fireTutorial(b.startId, b.achievement, trail);
            // At most one tutorial a launch, even if the raised count would now fit a later row.
            break;
        }
    }
    eng::Loop::current().addFrameHandler(this, &InGame::game);
    report(&PlayFieldListener::playRuns, s.gamerunningboost);
    // the look at once: bars and trail
    if (s.colour != BallColour::None) {
        // -1 stands for no ball, so neither of the frame tests below is meant to match.
        const int frame = pieces_.ball_mc ? pieces_.ball_mc->currentFrame() : -1;
        if (frame == BallFrame::Silver) {
            showLook(Look::Silver, {.fade = false, .frame = false});
            // showLook() was called with frame off and so left the colour alone; it is set here to
            // agree with the silver ball.
            s.colour = BallColour::Booster;
        } else if (!(frame == BallFrame::Fire && s.colour == BallColour::Booster)) {
            // Booster is not a colour with a look to choose, so a booster ball that is not silver,
            // the fire ball included, keeps the bars and trail it has.
            if (s.colour != BallColour::Booster) showLook(lookOfColour(s.colour), {.fade = false, .frame = false});
        }
    }
    // the keys come back with every launch, a relaunch after a lost ball too
    addcontrolls();
    send("addispressed");
}

// Undoes the hiding in completeLevel(). That one leaves the Fireball trail visible, which is why
// it is not in this list. Trails at alpha 0 stay unseen all the same.
void InGame::balltrailvisible() {
    for (auto* t :
         {pieces_.Diamondtrail.get(), pieces_.Bluetrail.get(), pieces_.Greentrail.get(), pieces_.Yellowtrail.get(),
          pieces_.Purpletrail.get(), pieces_.Redtrail.get(), pieces_.Silvertrail.get()})
        if (t) t->setVisible(true);
}

// The three pulses differ only in the slot number. The result of the call is ignored, so without
// an overlay the pulse is simply left out.
void InGame::Booster1an() { onOverlay(&Overlay::boosterSlotPulse, 1, newScaleX, newScaleY); }
void InGame::Booster2an() { onOverlay(&Overlay::boosterSlotPulse, 2, newScaleX, newScaleY); }
void InGame::Booster3an() { onOverlay(&Overlay::boosterSlotPulse, 3, newScaleX, newScaleY); }

// Does nothing, but registerRoutes() binds it, so a call by this name still finds its target.
void InGame::levelcreator() {}

// ---- close-button placement and shake reset ----

void InGame::heartcloseposition() { close_.slideTo(closebtn::kBesidePanel.x, closebtn::kBesidePanel.y); }
void InGame::purchaseclosebtnposition() { close_.slideTo(closebtn::kBesideShop.x, closebtn::kBesideShop.y); }
// The same place as the method above; both names are registered as routes, so both have to stay.
void InGame::purchaseclosebtnposition1() { close_.slideTo(closebtn::kBesideShop.x, closebtn::kBesideShop.y); }

// A tween of zero length that puts the whole field back at 0, 0, whatever offset a shake has left
// it with.
void InGame::endShake() { eng::tweenTo(this, 0, {{Prop::X, 0}, {Prop::Y, 0}}); }

}  // namespace orv
