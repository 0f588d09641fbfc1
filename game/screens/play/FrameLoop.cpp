// The play field's per-frame loop, completion, score tally, key steering, the respawn, the
// clearing of the field, block dims and sound effects.

#include <algorithm>
#include <cmath>

#include "engine/runtime/Log.h"
#include "engine/tween/Tween.h"
#include "game/GameContext.h"
#include "game/LevelProgress.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "services/Services.h"
#include "services/Social.h"

namespace orv {

using eng::Prop;

namespace {

// A one-shot timer as a tween with no properties on `owner`.
eng::Tween after(InGame* owner, double seconds, eng::Callback fn, double delay = 0) {
    return eng::tweenTo(owner, seconds, {}, {.delay = delay, .onComplete = std::move(fn)});
}

using ingame::guarded;

}  // namespace

// ---- the per-frame loop ----

void InGame::parkSkullBall(int n) {
    auto& s = run_;
    eng::Image* ball =
        n == 1 ? pieces_.deathball.get() : (n == 2 ? pieces_.deathball1.get() : pieces_.deathball2.get());
    eng::ParticleSystem* trail =
        n == 1 ? pieces_.Deathtrail.get() : (n == 2 ? pieces_.Deathtrail1.get() : pieces_.Deathtrail2.get());
    double& dx = s.dxDirection[static_cast<std::size_t>(n - 1)];
    double& dy = s.dyDirection[static_cast<std::size_t>(n - 1)];
    if (trail) {
        trail->setVisible(false);
        trail->stop();
    }
    dx = dy = 0;
    if (ball) {
        ball->setVisible(false);
        ball->setPosition(800, -800);
        ball->setWidth(0);
        ball->setHeight(0);
    }
}

void InGame::game() {
    auto& s = run_;
    auto& m = ingamemenuscreens::state;
    eng::MovieClip* ball = pieces_.ball_mc.get();
    // the trails follow the balls
    if (ball) {
        for (auto* t : pieces_.mainTrails()) {
            if (!t) continue;
            t->setWidth(ball->width());
            t->setHeight(ball->height());
            t->setEmitterX(ball->x() + 572);
            t->setEmitterY(ball->y() - 230);
        }
    }
    eng::Image* skulls[3] = {pieces_.deathball.get(), pieces_.deathball1.get(), pieces_.deathball2.get()};
    eng::ParticleSystem* skullTrails[3] = {pieces_.Deathtrail.get(), pieces_.Deathtrail1.get(),
                                           pieces_.Deathtrail2.get()};
    for (int i = 0; i < 3; ++i) {
        if (!skulls[i] || !skullTrails[i]) continue;
        skullTrails[i]->setWidth(skulls[i]->width());
        skullTrails[i]->setHeight(skulls[i]->height());
        skullTrails[i]->setEmitterX(skulls[i]->x() + 572);
        skullTrails[i]->setEmitterY(skulls[i]->y() - 230);
    }
    // time bonus
    s.timebonusnumber -= 1;
    // main ball
    if (ball) ball->setY(ball->y() + yDirection);
    // skull balls
    for (std::size_t i = 0; i < s.deathballnum.size(); ++i) {
        if (s.deathballnum[i]) {
            if (skullTrails[i]) {
                skullTrails[i]->setVisible(true);
                if (!skullTrails[i]->running()) skullTrails[i]->start();
            }
            if (skulls[i]) {
                skulls[i]->setVisible(true);
                skulls[i]->setY(skulls[i]->y() + s.dyDirection[i]);
                skulls[i]->setX(skulls[i]->x() - s.dxDirection[i]);
            }
        } else {
            parkSkullBall(static_cast<int>(i) + 1);
        }
    }
    // tutorial cards that depend on the field
    Savegame& so = ingame::so();
    if (s.colourblocknumber < 1 && s.slockblocknumber > 0 && so.Speciallockblocktut() == 0) {
        send("Speciallockblocktut");
        send("removetings");
        return;  // the card halts play: no collision, no lost ball under it this frame
    }
    if (s.Level == 30 && so.Deathblocktut() == 0) {
        send("Deathblocktut");
        send("removetings");
        return;  // as above
    }
    // collision
    collision();
    // the multi balls
    struct Multi {
        double flag;
        eng::Image* ball;
        eng::ParticleSystem* trail;
        double xs, ys;
    };
    const Multi multis[4] = {
        {blueballnum, pieces_.blueball.get(), pieces_.littleBluetrail.get(), bluexDirection, blueyDirection},
        {greenballnum, pieces_.greenball.get(), pieces_.littleGreentrail.get(), greenxDirection, greenyDirection},
        {yellowballnum, pieces_.yellowball.get(), pieces_.littleYellowtrail.get(), yellowxDirection, yellowyDirection},
        {purpleballnum, pieces_.purpleball.get(), pieces_.littlePurpletrail.get(), purplexDirection, purpleyDirection},
    };
    for (const auto& mb : multis) {
        if (mb.flag != 1 || !mb.ball) continue;
        mb.ball->setY(mb.ball->y() + mb.ys);
        mb.ball->setX(mb.ball->x() - mb.xs);
        if (mb.trail) {
            mb.trail->setEmitterX(mb.ball->x() + 571);
            mb.trail->setEmitterY(mb.ball->y() - 233);
        }
    }
    // the diamond phase
    if ((count & 30) != 0 && s.colourblocknumber < 1 && s.slockblocknumber < 1 && !boosterLookOn()) {
        if (s.colour == BallColour::Booster) {
            showBars(Look::Diamond, true, false);
            s.bcolour = BallColour::Diamond;
        } else {
            showLook(Look::Diamond, {.clearTrails = true, .keepFireTrail = true});
        }
    }
    // the HUD stars
    if (hud_.timebonustimer) {
        const double x = hud_.timebonustimer->x();
        auto star = [](eng::Image* st, bool keep) {
            if (!st) return;
            if (keep) {
                eng::killTweensOf(st);
                st->setWidth(22), st->setHeight(22.2), st->setAlpha(1);
            } else {
                eng::tweenTo(st, 0.5, {{Prop::Width, 0}, {Prop::Height, 0}, {Prop::Alpha, 0}},
                             {.ease = eng::ease::elasticOut});
            }
        };
        star(hud_.firststar.get(), x >= TimeBar::kThreeStars);
        star(hud_.secondstar.get(), x >= TimeBar::kTwoStars);
    }
    // the level-1 tutorial
    if (so.thelevel() < 1) {
        if (m.tutorialcheck < 5 && ball) {
            if (ball->x() < 259.3 && m.leftside < 1) {
                send("removeleftsidetut");
                m.leftside = 1;
            } else if (ball->x() > 522 && m.rightside < 1) {
                send("removerightsidetut");
                m.rightside = 1;
            }
        }
        if (m.tutorialcheck == 5 && ball && ball->x() < 475.2) send("deathblocktut");
        if (m.tutorialcheck == 6 && s.colourblocknumber < 1) send("diamondblocktut");
    }
    // completion
    if (s.diamondblocknumber < 1 && !levelWon) completeLevel();
    // one frame more
    count += 1;
}

void InGame::applyLookBars(Look look) { showBars(look, true, false); }

void InGame::removetings() {
    run_.gamerunning = 0;
    removeKeySteering();
    eng::Loop::current().removeFrameHandler(this, &InGame::game);
}

void InGame::addtings() {
    // a won level stays won: nothing turns its loop or its keys back on before the next start
    // (a Resume from the result panel ran its completion a second time)
    if (levelWon) return;
    addcontrolls();
    eng::Loop::current().addFrameHandler(this, &InGame::game);
}

// ---- completion ----

void InGame::completeLevel() {
    auto& s = run_;
    auto& m = ingamemenuscreens::state;
    Savegame& so = ingame::so();
    levelWon = true;
    const int levelIndex = static_cast<int>(s.Level);
    const int levelNumber = levelIndex + 1;
    // the level played is noted (and the rating prompt told)
    s.thislevel = levelNumber;
    if (hasServices() && services().ratingPrompt && services().ratingPrompt->isSupported())
        services().ratingPrompt->logEvent();
    // skull balls 1 and 2 parked
    parkSkullBall(1);
    parkSkullBall(2);
    // the score tally may run; play is stopped
    incscores = 1;
    m.Gamestopped = 1;
    // trails off
    for (auto* t : pieces_.mainTrails()) {
        if (!t) continue;
        t->stop(true);
        t->setAlpha(0);
        if (t != pieces_.Fireball.get()) t->setVisible(false);
    }
    s.gamerunning = 0;
    // the field clears
    returnSpritefinish();
    // the level counts as won: the next-level button may come
    close_.plusLeadsTo(PlusFlow::Result);
    s.nxtlvl = 1;
    send("anstart");
    s.death = BallLossHold::Card;
    // the small trails hidden
    for (auto* t : {pieces_.littleBluetrail.get(), pieces_.littleGreentrail.get(), pieces_.littleYellowtrail.get(),
                    pieces_.littlePurpletrail.get()})
        if (t) t->setAlpha(0);
    for (auto* t : hud_.edgeEmitters(pieces_))
        if (t) t->stop(true);
    // the boosters end
    boostersCalledOff();
    // the overlay's dimmer, buttons and result panel; then the currency screens' black stars
    report(&PlayFieldListener::levelWon, levelIndex);
    // the ball parked
    if (pieces_.ball_mc) {
        pieces_.ball_mc->setWidth(kBallRestSize), pieces_.ball_mc->setHeight(kBallRestSize);
        pieces_.ball_mc->setPosition(kBallHome.x, kBallHome.y);
        pieces_.ball_mc->setAlpha(0);
    }
    if (s.timebonusnumber < 1) s.timebonusnumber = 0;
    // stars from the bar on this frame
    const double barX = hud_.timebonustimer ? hud_.timebonustimer->x() : TimeBar::kStartX;
    wonStars = TimeBar::starsAt(barX);
    ingame::analyticsEvent("levelComplete", "StarsGained", std::to_string(wonStars));
    // each star's award after 0.5 s a star (the score pops move to the stars' places), and the
    // big stars growing in just after theirs
    eng::TextField* pops[3] = {pieces_.greenx5.get(), pieces_.onegreenx5.get(), pieces_.twogreenx5.get()};
    awardsRun_ = 0;
    for (int k = 1; k <= wonStars; ++k) {
        const auto& sp = ResultStars::kPlaces[k - 1];
        auto award = guarded(this, [k](InGame* self) { self->awardOnce(k); });
        if (pops[k - 1])
            eng::tweenTo(pops[k - 1], 0.01, {{Prop::X, sp.x}, {Prop::Y, sp.y}},
                         {.delay = 0.5 * k, .onComplete = award});
        else after(this, 0.01, award, 0.5 * k);
    }
    report(&PlayFieldListener::resultStarsWon, wonStars);
    // star sums, with the stars this result stores (the awards store them only later: counted
    // at the next completion, a star gate or a world's all-stars came one win late)
    const int stored = levelNumber <= 60 ? static_cast<int>(so.levelstarsnum(levelNumber)) : 0;
    const int kept = std::max(stored, levelNumber <= 60 ? wonStars : 0);
    totallevelstarsnum = 0;
    double worlds[4] = {0, 0, 0, 0};
    for (int n = 1; n <= 60; ++n) {
        const double v = n == levelNumber ? kept : so.levelstarsnum(n);
        totallevelstarsnum += v;
        worlds[(n - 1) / 15] += v;
    }
    world1starsnum = worlds[0], world2starsnum = worlds[1], world3starsnum = worlds[2], world4starsnum = worlds[3];
    // progress achievements
    for (int w = 1; w <= 4; ++w) {
        if (worlds[w - 1] == 45 && so.worldcomplete(w) == 0) {
            if (ingame::reportAchievement("allstar" + std::to_string(w))) so.set_worldcomplete(w, 1);
        }
    }
    if (totallevelstarsnum > 10 && so.stargate1() == 0 && ingame::reportAchievement("stargate")) so.set_stargate1(1);
    if (totallevelstarsnum > 49 && so.stargate2() == 0 && ingame::reportAchievement("stargateii")) so.set_stargate2(1);
    if (totallevelstarsnum > 149 && so.stargate3() == 0 && ingame::reportAchievement("stargateiii"))
        so.set_stargate3(1);
    // bonus and total
    s.timebonusnumber = timeBonusOf(s.timebonusnumber);
    s.totalscorenumcount = s.levelscorecountinc + s.timebonusnumber;
    // the tally
    after(this, 0.01, guarded(this, [](InGame* self) { self->incrementlevelcountScore(); }), 0.5);
    // the first tutorial levels' achievement
    if (levelNumber == 7) ingame::reportAchievement("initiationcomplete");
    // best score and world score
    if (LevelProgress(so).scored(levelNumber, s.totalscorenumcount)) {
        const int w = worldOfLevel(levelNumber);
        ingame::submitWorldScore(w, so.WWorldscore(w));
    }
    send("addispressed");
    // loop and keys off
    eng::Loop::current().removeFrameHandler(this, &InGame::game);
    removeKeySteering();
}

// ---- the score tally ----

void InGame::scoretweenlevelcount() {
    auto& s = run_;
    if (incscores != 1) return;  // the tally is over
    if (s.totalscorenumcountinc >= s.totalscorenumcount) {
        nextlevelbutton();
        onOverlay(&Overlay::showNextLevelButton);
        eng::delayedCall(0.01, guarded(this, [](InGame* self) { self->nextl(); }), this);
    } else {
        after(this, 0.01, guarded(this, [](InGame* self) { self->incrementlevelcountScore(); }));
    }
}

void InGame::incrementlevelcountScore() {
    auto& s = run_;
    // stopped before the total was shown (the next level was started): nothing more counts
    if (incscores != 1) return;
    scoretweenlevelcount();
    // no step passes its target: a value stepped past it never equals it, and the tally ran on
    if (s.levelscorecount < s.levelscorecountinc)
        s.levelscorecount = std::min(s.levelscorecount + 50, s.levelscorecountinc);
    if (s.levelscorecount >= s.levelscorecountinc && s.timebonusnumberinc < s.timebonusnumber) {
        scoretweenlevelcount();
        const double step = s.timebonusnumber - s.timebonusnumberinc < 21 ? 1 : 10;
        s.timebonusnumberinc = std::min(s.timebonusnumberinc + step, static_cast<double>(s.timebonusnumber));
    }
    if (s.levelscorecount >= s.levelscorecountinc && s.timebonusnumberinc >= s.timebonusnumber &&
        s.totalscorenumcountinc < s.totalscorenumcount) {
        const double step = s.totalscorenumcount - s.totalscorenumcountinc < 21 ? 1 : 10;
        s.totalscorenumcountinc = std::min(s.totalscorenumcountinc + step, s.totalscorenumcount);
    }
    onOverlay(&Overlay::showTally, s.levelscorecount, s.timebonusnumberinc, s.totalscorenumcountinc);
}

void InGame::awardOnce(int star) {
    if (awardsRun_ >= star) return;
    awardsRun_ = star;
    switch (star) {
        case 1: startleftstar(); break;
        case 2: startmiddlestar(); break;
        default: startrightstar(); break;
    }
}

void InGame::resultLeft() {
    // An award still waiting for its time would find the next level open and store nothing:
    // the stars won are stored and paid now, in order.
    for (int k = awardsRun_ + 1; k <= wonStars; ++k) awardOnce(k);
    incscores = 0;
}

void InGame::nextl() {
    // the tally is over: nothing still pending finds the total shown again
    if (incscores == 1) run_.totalscorenumcountinc += 1;
    incscores = 0;
}

void InGame::nextlevelbutton() {
    ++nextButtonCalls_;
    onOverlay(&Overlay::nextLevelButtonIn);
}

// ---- key steering ----

void InGame::checkKeysDown(const eng::KeyEvent& e) {
    if (e.keyCode == eng::key::Left || e.keyCode == eng::key::LeftSecondary) leftKeyDown = true;
    else if (e.keyCode == eng::key::Right || e.keyCode == eng::key::RightSecondary) rightKeyDown = true;
}

void InGame::checkKeysUp(const eng::KeyEvent& e) {
    if (e.keyCode == eng::key::Left || e.keyCode == eng::key::LeftSecondary) leftKeyDown = false;
    else if (e.keyCode == eng::key::Right || e.keyCode == eng::key::RightSecondary) rightKeyDown = false;
}

void InGame::moveChar() { steerBall((rightKeyDown ? 1 : 0) - (leftKeyDown ? 1 : 0)); }

void InGame::addcontrolls() {
    auto& in = eng::Input::current();
    // a key let go while steering was off would otherwise steer the next run by itself
    leftKeyDown = rightKeyDown = false;
    in.addKeyListener(eng::KEY_DOWN, this, &InGame::checkKeysDown);
    in.addKeyListener(eng::KEY_UP, this, &InGame::checkKeysUp);
    eng::Loop::current().addFrameHandler(this, &InGame::moveChar);
}

void InGame::removeKeySteering(bool alsoKeyUp) {
    auto& in = eng::Input::current();
    leftKeyDown = rightKeyDown = false;
    eng::Loop::current().removeFrameHandler(this, &InGame::moveChar);
    in.removeKeyListener(eng::KEY_DOWN, this, &InGame::checkKeysDown);
    if (alsoKeyUp) in.removeKeyListener(eng::KEY_UP, this, &InGame::checkKeysUp);
    else in.addKeyListener(eng::KEY_UP, this, &InGame::checkKeysUp);
}

// ---- loss of a ball and respawn ----

void InGame::hitdeath() {
    report(&PlayFieldListener::ballRespawning);
    if (pieces_.ball_mc) {
        pieces_.ball_mc->setWidth(kBallRestSize), pieces_.ball_mc->setHeight(kBallRestSize);
        pieces_.ball_mc->setPosition(kBallHome.x, kBallHome.y);
        pieces_.ball_mc->setAlpha(0);
    }
    send("levelposdeathhit");
    auto zero = guarded(this, [](InGame* self) { self->deathzero(); });
    auto back = guarded(this, [](InGame* self) { self->animateboosters(); });
    if (!onOverlay(&Overlay::getReadyFlash, zero, back)) {
        after(this, 0.2, zero);
        after(this, 0.1, back, 0.9);
    }
}

void InGame::deathzero() {
    run_.death = BallLossHold::None;
    if (ingame::so().boosteron() == 1) endsilverball();
}

void InGame::animateboosters() {
    auto& s = run_;
    Savegame& so = ingame::so();
    std::array<bool, kBoosterCount> tappable{};
    for (const BoosterRow& r : kBoosters) {
        const int k = boosterNumber(r.booster);
        const std::size_t i = boosterIndex(r.booster);
        tappable[i] = (so.boosteron() == k || so.boostertapped() == k) && !s.boosterMain[i];
    }
    report(&PlayFieldListener::readyAgain, tappable);
}

void InGame::returnSprite() {
    auto& s = run_;
    for (int i = static_cast<int>(s.blocks.size()) - 1; i >= 0; --i) {
        block* b = s.blocks[static_cast<std::size_t>(i)];
        s.bs = b;
        if (b && b->width() == 0) {
            s.blocks.erase(s.blocks.begin() + i);
            if (clearSet_.erase(b) > 0) --clearingBlocks_;
            if (s.pool) {
                s.pool->returnSprite(b);
                eng::log::debug("block back to the pool, {} free", s.pool->counter());
            }
        }
    }
}

void InGame::returnSpritefinish() {
    auto& s = run_;
    for (int i = static_cast<int>(s.blocks.size()) - 1; i >= 0; --i) {
        block* b = s.blocks[static_cast<std::size_t>(i)];
        s.bs = b;
        if (!b) continue;
        if (b->pivotX() == 0 && b->pivotY() == 0) {
            b->setPosition(b->x() + block::kArea / 2 * b->scaleX(), b->y() + block::kArea / 2 * b->scaleY());
            b->setPivot(block::kArea / 2, block::kArea / 2);
        }
        if (clearSet_.insert(b).second) ++clearingBlocks_;
        eng::tweenTo(b, 0.3, {{Prop::Width, 0}, {Prop::Height, 0}},
                     {.onComplete = guarded(this, [](InGame* self) { self->returnSprite(); })});
    }
    if (s.pool) {
        s.pool->setBeforeTake([ref = weakRef()] {
            if (auto* self = dynamic_cast<InGame*>(ref.get())) self->finishClearing();
        });
    }
}

void InGame::finishClearing() {
    if (clearSet_.empty()) return;
    eng::log::info("a level is placed while the field still clears: the clearing ends first");
    for (block* b : clearSet_) {
        eng::killTweensOf(b);
        b->setWidth(0);
        b->setHeight(0);
    }
    returnSprite();
    clearSet_.clear();
    clearingBlocks_ = 0;
}

void InGame::blockout() {
    // tweens and calls left paused by the level being left do not come back in the next one
    eng::killAllPaused();
    returnSpritefinish();
}

void InGame::blocktopleft() {
    auto& s = run_;
    for (int i = static_cast<int>(s.blocks.size()) - 1; i >= 0; --i) {
        block* b = s.blocks[static_cast<std::size_t>(i)];
        s.bs = b;
        // only a block still pivoted on its centre: a second call shifted the whole field again
        if (!b || (b->pivotX() == 0 && b->pivotY() == 0)) continue;
        b->setPosition(b->x() - b->pivotX() * b->scaleX(), b->y() - b->pivotY() * b->scaleY());
        b->setPivot(0, 0);
    }
}

void InGame::ballsmall() {
    auto* ball = pieces_.ball_mc.get();
    if (!ball) return;
    eng::tweenTo(ball, 0.04, {{Prop::Width, 16.7}, {Prop::Height, 16.7}},
                 {.onComplete = guarded(this, [](InGame* self) { self->ballnormal(); })});
}

void InGame::ballnormal() {
    auto* ball = pieces_.ball_mc.get();
    if (!ball) return;
    eng::tweenTo(ball, 0.02, {{Prop::Width, kBallPlaySize}, {Prop::Height, kBallPlaySize}});
}

// ---- block dims ----

void InGame::dimKind(int code, bool out) {
    auto& s = run_;
    for (int i = static_cast<int>(s.blocks.size()) - 1; i >= 0; --i) {
        block* b = s.blocks[static_cast<std::size_t>(i)];
        s.bs = b;
        if (!b || b->currentFrame != code) continue;
        if (out) b->dimon();
        else b->dimoff();
    }
}

// ---- sound effects ----

void InGame::playEffect(const std::string& sound) {
    if (mainMenu::state.togglesfx != 0) return;
    ingame::playSound(sound, myTransform.volume, myTransform.pan);
}

void InGame::hitsound() {
    if (greyhitz == 0) playEffect("hits");
}
void InGame::destroysound() { playEffect("destroys"); }
void InGame::colourswitchsound() { playEffect("colourswitchs"); }
void InGame::lockhitsound() { playEffect("lockblocks"); }
void InGame::deathhitsound() { playEffect("deathhits"); }
void InGame::keysound() { playEffect("keysounds"); }
void InGame::star01() { playEffect("star1s"); }
void InGame::menuin() { playEffect("menuins"); }
void InGame::menuout() { playEffect("menuouts"); }
void InGame::menubutton() { playEffect("menubuttons"); }
void InGame::boostbought() { playEffect("boostboughts"); }
void InGame::boostactivate() { playEffect("boostactivates"); }
void InGame::heartgained() { playEffect("heartgaineds"); }
void InGame::failsound() { playEffect("failsounds"); }
void InGame::currencybutton() { playEffect("currencybuttons"); }
void InGame::plusbutton() { playEffect("plusbuttons"); }
void InGame::closebutton() { playEffect("closebuttons"); }

}  // namespace orv
