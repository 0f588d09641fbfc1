// The overlay's flows: the level-start panel and Play, pause and resume, quit and restart, the
// level-complete buttons and the continues.

#include <algorithm>
#include <array>
#include <optional>

#include "engine/runtime/Log.h"
#include "game/Boosters.h"
#include "game/GameContext.h"
#include "game/levels/LevelScript.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/overlay/OverlayParts.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/shell/closebtn.h"
#include "services/Services.h"
#include "services/Social.h"

namespace orv {

using eng::Prop;
using namespace igm;

namespace {

const eng::TweenVars kBack{.ease = eng::ease::backInOut};

}  // namespace

void closeLeavesLevel(CloseButton& close, const std::string& out) {
    ingamemenuscreens::state.tutorialcheck = 0;
    close.send(out);
    close.send("home");
    // the menu's music: world 1's, started unless the menu plays it already
    const double w = mainMenu::state.wworldnumber;
    if (w > 1) close.send("startworld1");
    if (w >= 1)
        for (const char* id : {"stopworld2", "stopworld3", "stopworld4"}) close.send(id);
}

// ---------------------------------------------------------------- level-start panel

void ingamemenuscreens::levelobjective1() {
    auto& m = state;
    // the run stops; no offer or booster menu is left from the last one; the panel comes in with
    // its sound, the plus buttons leading back to it
    field_.playHalts(
        Halt::LevelStartPanel,
        [this, &m] {
            close_.toBase();
            rewarded = 0;
            m.boosterz = 0;  // no in-play booster menu outlives its level
            // best score (level 61 keeps the text it had)
            const int lv = field_.levelIndex();
            if (lv >= 0 && lv <= 59 && parts_.currentlevelscore)
                parts_.currentlevelscore->setText(countText(so().levelscore(lv + 1)));
            // Play caption
            const int tl = so().thelevel();
            const bool heartShown = tl >= 8 && field_.ballsLeft() <= 0;
            const PlayCaption& caption = tl < 8 ? kPlayFree : field_.ballsLeft() > 0 ? kPlayGoesOn : kPlayForAHeart;
            if (heart_) heart_->setVisible(heartShown);
            if (playhearttext_) playhearttext_->setVisible(heartShown);
            if (auto* t = parts_.playbtntext.get()) {
                t->setText(caption.text);
                t->setFontSize(caption.size);
                t->setPosition(caption.x, kPlayCaptionY);
            }
        },
        [this] { send("menuin"); });
    // slide-in
    for (eng::DisplayObject* o : {static_cast<eng::DisplayObject*>(parts_.levelstartscreen.get()),
                                  static_cast<eng::DisplayObject*>(parts_.levelstartscreendent.get()),
                                  static_cast<eng::DisplayObject*>(parts_.leveltext.get()),
                                  static_cast<eng::DisplayObject*>(parts_.currentlevelscoretext.get()),
                                  static_cast<eng::DisplayObject*>(parts_.currentlevelscore.get())})
        topLeft(o);
    tw(parts_.levelstartscreen.get(), 0.5, {{Prop::X, kPanelOpen.x}, {Prop::Y, kPanelOpen.y}, {Prop::Alpha, 1}}, kBack);
    tw(parts_.levelstartscreendent.get(), 0.5, {{Prop::X, kDentOpen.x}, {Prop::Y, kDentOpen.y}, {Prop::Alpha, 1}},
       kBack);
    tw(parts_.leveltext.get(), 0.5, {{Prop::X, kTitleOpen.x}, {Prop::Y, kTitleOpen.y}, {Prop::Alpha, 1}}, kBack);
    tw(parts_.currentlevelscoretext.get(), 0.5,
       {{Prop::X, kScoreLabelOpen.x}, {Prop::Y, kScoreLabelOpen.y}, {Prop::Alpha, 1}}, kBack);
    tw(parts_.currentlevelscore.get(), 0.5, {{Prop::X, kScoreOpen.x}, {Prop::Y, kScoreOpen.y}, {Prop::Alpha, 1}},
       kBack);
    tw(levelstartBtn_.get(), 0.5, {{Prop::X, kPlayOpen.x}, {Prop::Y, kPlayOpen.y}, {Prop::Alpha, 1}}, kBack);
    if (auto* c = closeButton()) {
        c->setVisible(true);
        tw(c, 0.5, {{Prop::X, kCloseOnPanel.x}, {Prop::Y, kCloseOnPanel.y}, {Prop::Alpha, 0}}, kBack);
    }
    // slots by progress
    showProgressRow();
}

void ingamemenuscreens::showProgressRow() {
    const int tl = so().thelevel();
    const int tbc = so().tutorialboostcheck();
    const int lv = field_.levelIndex();
    auto slots = parts_.panelBoosters();
    auto lk = parts_.locks();
    for (auto* l : lk)
        if (l) l->setVisible(false), l->setTouchable(false);
    for (auto* b : slots)
        if (b) b->setVisible(false);

    auto slotIn = [&](int k, double alpha, bool touch) {
        eng::Button* b = slots[k];
        if (!b) return;
        b->setVisible(true);
        b->setTouchable(touch);
        tw(b, 0.5, {{Prop::X, kBoosterX[k]}, {Prop::Y, kBoosterOpenY}, {Prop::Alpha, alpha}}, kBack);
    };
    auto lockIn = [&](int k, double alpha) {
        eng::Image* l = lk[k];
        if (!l) return;
        l->setVisible(true);
        topLeft(l);  // the return from the booster panel leaves the locks anchored on their centres
        tw(l, 0.5, {{Prop::X, kLockX[k]}, {Prop::Y, kLockOpenY}, {Prop::Alpha, alpha}}, kBack);
    };
    auto closeIn = [&] {
        if (auto* c = closeButton()) {
            c->setTouchable(true);
            tw(c, 0.5, {{Prop::X, kCloseOnPanel.x}, {Prop::Y, kCloseOnPanel.y}, {Prop::Alpha, 1}}, kBack);
        }
    };
    auto closeAway = [&] {
        if (auto* c = closeButton()) {
            eng::killTweensOf(c);
            c->setPosition(kCloseOnPanel.x, kCloseOnPanel.y);
            c->setAlpha(0);
            c->setTouchable(false);
        }
    };
    auto playOn = [&](bool pulse) {
        setTouch(levelstartBtn_.get(), pulse);
        playPulse(pulse);
    };
    auto dimSquare = [&] { tw(parts_.square.get(), 0.5, {{Prop::Alpha, 1}}, {.delay = 0.1}); };
    auto dimSquare1 = [&] { tw(parts_.square1.get(), 0.5, {{Prop::Alpha, 1}}); };
    auto hudOff = [&] {
        setTouch(parts_.pauseBtn.get(), false);
        for (auto* b : parts_.inplayButtons()) setTouch(b, false);
    };
    auto card = [&](const char* line1, Booster booster) {
        if (parts_.pauseBtn) parts_.pauseBtn->setAlpha(0.5);
        auto* t1 = parts_.tutorialtext1.get();
        auto* t2 = parts_.tutorialtext2.get();
        if (t1) {
            t1->setText(line1);
            t1->setWidth(kCardLine1.width), t1->setHeight(kCardLine1.height), t1->setFontSize(20);
            t1->setPosition(kCardLine1.x, kCardLine1.y);
            t1->setAlpha(0);
            tw(t1, 0.4, {{Prop::Alpha, 1}}, {.delay = 0.7});
        }
        if (t2) {
            t2->setText("Let's try one out!");
            t2->setWidth(kCardLine2.width), t2->setHeight(kCardLine2.height), t2->setFontSize(20);
            t2->setPosition(kCardLine2.x, kCardLine2.y);
            t2->setAlpha(0);
            tw(t2, 0.4, {{Prop::Alpha, 1}}, {.delay = 0.7, .onComplete = safe(this, [booster](ingamemenuscreens* o) {
                                                               o->send(boosterSlotPulseId(boosterRow(booster)));
                                                           })});
        }
    };

    // The panel with the first `open` boosters open and the others locked.
    auto openRow = [&](int open) {
        hudOff();
        for (int k = 0; k < kBoosterCount; ++k) {
            if (k < open) slotIn(k, 1, true);
            else lockIn(k, 1);
        }
        closeIn();
        playOn(true);
        dimSquare();
        send("anstart");
    };
    // The unlock card of booster `i`: its slot the one to tap, the ones before it dim, the later
    // ones locked. The first card brings in the boosters; every later one a new one.
    auto cardRow = [&](int i) {
        hudOff();
        for (int k = 0; k < kBoosterCount; ++k) {
            if (k <= i) slotIn(k, 0.3, k == i);
            else lockIn(k, 0.3);
        }
        closeAway();
        playOn(false);
        dimSquare1();
        card(i == 0 ? "Boosts are a great way of helping you complete levels and of course are so much fun!"
                    : "A new Boost has been unlocked!",
             kBoosters[static_cast<std::size_t>(i)].booster);
    };
    // The booster whose unlock card is up: the level before its unlock level, played while that
    // level is the highest reached and the boosters before it are tried.
    auto cardDue = [&]() -> std::optional<int> {
        for (int i = 0; i < kBoosterCount; ++i) {
            const int unlock = kBoosters[static_cast<std::size_t>(i)].unlockLevel;
            if (tbc == i && tl == unlock && lv == unlock - 1) return i;
        }
        return std::nullopt;
    };
    // With `i` boosters tried, those `i` are open until the next one's card is due (before the
    // first one's card there is only the very first panel).
    auto openSoFar = [&]() -> std::optional<int> {
        for (int i = 1; i < kBoosterCount; ++i) {
            const int unlock = kBoosters[static_cast<std::size_t>(i)].unlockLevel;
            if (tbc == i && (tl < unlock || (tl == unlock && lv < unlock - 1))) return i;
        }
        return std::nullopt;
    };
    const int lastUnlock = kBoosters.back().unlockLevel;

    if (tbc == 0 && lv == 0 && tl == 0) {
        // the very first panel: every slot locked, no close button
        hudOff();
        for (int k = 0; k < kBoosterCount; ++k) lockIn(k, 1);
        playOn(true);
        dimSquare();
    } else if (const auto i = cardDue()) {
        cardRow(*i);
    } else if (const auto open = openSoFar()) {
        openRow(*open);
    } else if (tl > lastUnlock || (tl == lastUnlock && tbc >= kBoosterCount)) {
        // every booster open
        hudOff();
        for (int k = 0; k < kBoosterCount; ++k) {
            if (slots[k]) slots[k]->setScale(1), slots[k]->setWidth(76.95), slots[k]->setHeight(80.55);
            slotIn(k, 1, true);
        }
        closeIn();
        playOn(true);
        dimSquare();
        send("anstart");
        so().set_tutorialboostcheck(4);
    } else {
        // No row of the table: show what is unlocked so far, keep Play and the close button usable.
        eng::log::warn("level-start panel: no row for thelevel {}, tutorialboostcheck {}, level index {}", tl, tbc, lv);
        openRow(std::clamp(tbc, 0, kBoosterCount));
    }
}

void ingamemenuscreens::playPulse(bool pulse) {
    auto* b = levelstartBtn_.get();
    if (!b) return;
    tw(b, 0.1, {{Prop::Alpha, 1}, {Prop::Scale, 1}});
    if (pulse)
        tw(b, 0.5, {{Prop::ScaleX, levelstartBtnwidthnewScaleX}, {Prop::ScaleY, levelstartBtnheightnewScaleY}},
           {.delay = 0.1, .repeat = -1, .yoyo = true});
}

void ingamemenuscreens::animationin3() {
    auto* b = levelstartBtn_.get();
    if (!b) return;
    // back on the panel, Play takes taps again (the booster panel's opening took them away)
    b->setTouchable(true);
    tw(b, 0.1, {{Prop::X, kPlayOpen.x}, {Prop::Y, kPlayOpen.y}, {Prop::Alpha, 1}, {Prop::Scale, 1}}, {.delay = 0.1});
    tw(b, 0.5, {{Prop::ScaleX, levelstartBtnwidthnewScaleX}, {Prop::ScaleY, levelstartBtnheightnewScaleY}},
       {.delay = 0.2, .repeat = -1, .yoyo = true});
}

void ingamemenuscreens::animationout1() {
    auto* b = levelstartBtn_.get();
    if (!b) return;
    b->setPosition(kPlayOpen.x, kPlayOpen.y);
    tw(b, 0.5, {{Prop::X, kPlayParked.x}, {Prop::Y, kPlayParked.y}, {Prop::Alpha, 0}}, kBack);
}

void ingamemenuscreens::levelstartandboostfalse() {
    for (auto* b : parts_.panelBoosters()) setTouch(b, false);
    setTouch(levelstartBtn_.get(), false);
}

void ingamemenuscreens::levelstartandboosttrue() {
    for (auto* b : parts_.panelBoosters()) setTouch(b, true);
    setTouch(levelstartBtn_.get(), true);
}

// ---------------------------------------------------------------- Play

void ingamemenuscreens::playTapped() {
    auto& m = state;
    // prologue: one tap starts one run
    setTouch(levelstartBtn_.get(), false);
    setTouch(closeButton(), false);
    for (auto* b : parts_.panelBoosters()) setTouch(b, false);
    m.Gamestopped = 0;
    send("plusbuttontouchableoff");
    click("Levelstart-Button");

    const int tl = so().thelevel();
    const double hearts = so().heartlives();
    const double balls = field_.ballsLeft();
    const int lv = field_.levelIndex();
    if (const int n = boosterTutorialDue()) {
        boosterTutorialStart(n);
    } else if (tl == 7 && lv == 6) {
        cardPrelude(4);
    } else if (tl == 5 && lv == 4) {
        cardPrelude(5);
    } else if (tl == 0 && so().tutorialboostcheck() == 0) {
        cardPrelude(6);
    } else if (tl > 7 && (hearts > 0 || balls > 0)) {
        if (balls < 1) {
            // 1 s later the panel gives way to play
            field_.playTapped(
                PlayTap::HeartSpent,
                [this] {
                    send("menubutton");
                    send("Heartusedanimation");
                },
                safe(this, [](ingamemenuscreens* o) { o->nextlevel(); }));
        } else {
            field_.playTapped(PlayTap::BallsLeft, [this] { nextlevel(); });
            send("menubutton");
        }
    } else if (tl < 8) {
        field_.playTapped(PlayTap::FreeRun, [this] { nextlevel(); });
        send("menubutton");
    } else {
        field_.playTapped(PlayTap::HeartsOut);
        setTouch(closeButton(), true);
        send("heartscreen");
        send("menubutton");
        send("currencyplusvisoff");
        // closed, the heart screen gives way to the level-start panel
        close_.toBase();
        close_.open(ClosePanel::Hearts, [&close = close_] {
            close.closeAfter(ClosePanel::Hearts, 0.1, true);
            close.send("levelstartandboosttrue");
            close.send("anend1");
        });
    }
}

void ingamemenuscreens::panelExit(bool closeFades) {
    // back at once where the open panel shows them
    for (eng::DisplayObject* o : {static_cast<eng::DisplayObject*>(parts_.levelstartscreen.get()),
                                  static_cast<eng::DisplayObject*>(parts_.levelstartscreendent.get()),
                                  static_cast<eng::DisplayObject*>(parts_.leveltext.get()),
                                  static_cast<eng::DisplayObject*>(parts_.currentlevelscoretext.get()),
                                  static_cast<eng::DisplayObject*>(parts_.currentlevelscore.get())})
        if (o) eng::killTweensOf(o), topLeft(o);
    auto at = [](eng::DisplayObject* o, Point p) {
        if (o) o->setPosition(p.x, p.y);
    };
    at(parts_.levelstartscreen.get(), kPanelOpen);
    at(parts_.levelstartscreendent.get(), kDentOpen);
    at(parts_.leveltext.get(), kTitleOpen);
    at(parts_.currentlevelscoretext.get(), kScoreLabelOpen);
    at(parts_.currentlevelscore.get(), kScoreOpen);
    at(levelstartBtn_.get(), kPlayOpen);
    auto slots = parts_.panelBoosters();
    for (int k = 0; k < kBoosterCount; ++k) {
        if (!slots[k]) continue;
        eng::killTweensOf(slots[k]);
        slots[k]->setScale(1);
        centre(slots[k], kBoosterX[k], kBoosterOpenY);
    }
    at(parts_.activateBtn.get(), kActivateRest);

    tw(parts_.levelstartscreen.get(), 0.5, {{Prop::X, kPanelParked.x}, {Prop::Y, kPanelParked.y}, {Prop::Alpha, 0}},
       kBack);
    tw(parts_.levelstartscreendent.get(), 0.5, {{Prop::X, kDentParked.x}, {Prop::Y, kDentParked.y}, {Prop::Alpha, 0}},
       kBack);
    tw(parts_.leveltext.get(), 0.5, {{Prop::X, kTitleParked.x}, {Prop::Y, kTitleParked.y}, {Prop::Alpha, 0}}, kBack);
    tw(parts_.currentlevelscoretext.get(), 0.5,
       {{Prop::X, kScoreParked.x}, {Prop::Y, kScoreParked.y}, {Prop::Alpha, 0}}, kBack);
    tw(parts_.currentlevelscore.get(), 0.5, {{Prop::X, kScoreParked.x}, {Prop::Y, kScoreParked.y}, {Prop::Alpha, 0}},
       kBack);
    tw(levelstartBtn_.get(), 0.5, {{Prop::X, kPlayParked.x}, {Prop::Y, kPlayParked.y}, {Prop::Alpha, 1}}, kBack);
    for (int k = 0; k < kBoosterCount; ++k)
        tw(slots[k], 0.5, {{Prop::X, kBoosterX[k]}, {Prop::Y, kBoosterParkedY}, {Prop::Alpha, 0}}, kBack);
    auto lk = parts_.locks();
    for (int k = 0; k < kBoosterCount; ++k)
        tw(lk[k], 0.5, {{Prop::X, kLockX[k]}, {Prop::Y, kLockParkedY}, {Prop::Alpha, 0}}, kBack);
    tw(closeButton(), 0.5,
       {{Prop::X, kCloseParked.x}, {Prop::Y, kCloseParked.y}, {Prop::Alpha, closeFades ? 0.0 : 1.0}}, kBack);
}

void ingamemenuscreens::getReady(double fadeInDelay) {
    auto* t = parts_.getreadytext.get();
    if (!t) return;
    t->setY(161.85);
    tw(t, 0.2, {{Prop::Alpha, 1}}, {.delay = fadeInDelay});
    tw(t, 0.1, {{Prop::Alpha, 0}}, {.delay = 0.9});
}

void ingamemenuscreens::boosterButtonsPulse() {
    for (auto* b : parts_.inplayButtons()) {
        tw(b, 0.5, {{Prop::Alpha, 1}});
        tw(b, 0.5, {{Prop::ScaleX, newScaleX}, {Prop::ScaleY, newScaleY}}, {.repeat = -1, .yoyo = true});
    }
}

void ingamemenuscreens::nextlevel() {
    // (the ball is blue again) the dimmer clears, the HUD goes and the blocks glow
    tw(parts_.square.get(), 0.5, {{Prop::Alpha, 0}});
    send("anend");
    send("menuout");
    if (auto* b = levelstartBtn_.get()) {
        b->setScale(1);
        tw(b, 0.01, {{Prop::Scale, 1}});
    }
    send("blockanimationadd");
    send("glow");
    // the panel goes
    panelExit(false);
    // "Get Ready!", then the pause button takes touches
    getReady(0.5);
    eng::delayedCall(1.0, safe(this, [](ingamemenuscreens* o) { o->pausevis(); }), this);
    // steering back
    eng::delayedCall(0.1, safe(this, [](ingamemenuscreens* o) { o->addcontroll(); }), this);
    boosterButtonsPulse();
    // the pause button shows, taking no touches yet
    if (auto* p = parts_.pauseBtn.get()) {
        p->setTouchable(false);
        tw(p, 0.1, {{Prop::Alpha, 1}}, {.delay = 0.9});
    }
    // the ball to its start
    levelpos();
}

// ---------------------------------------------------------------- pause

void ingamemenuscreens::tutorialBack() {
    auto& m = state;
    m.tutorialcheck = 0;
    m.leftside = m.rightside = 0;
}

void ingamemenuscreens::panelScoresToZero() {
    resultScoresToZero();
    if (auto& sq = parts_.square) sq->setAlpha(0);
}

void ingamemenuscreens::gamepaused() {
    auto& m = state;
    // the trails away, everything paused, then play and the booster clocks stop
    field_.playHalts(Halt::Pause, [] { eng::pauseAll(); });
    send("blockanimationremove");
    if (so().tutorialboostcheck() == 0 && field_.levelIndex() == 0)
        for (auto* t : {parts_.tutorialtext1.get(), parts_.tutorialtext2.get()})
            if (t && t->alpha() == 1) t->setAlpha(0.5);
    m.Gamestopped = 1;
    click("Pause-Button");
    send("stopblockanimation");
    for (auto* b : parts_.inplayButtons())
        if (b) b->setTouchable(false), b->setAlpha(0.5), b->setScale(1);
    setTouch(parts_.pauseBtn.get(), false);
    if (auto* sq = parts_.square.get()) sq->setPosition(-14, -9), sq->setColor(0xFFFFFF), sq->setAlpha(1);
    // the pause menu, at once
    auto show = [](eng::DisplayObject* o, double x, double y) {
        if (o) o->setPosition(x, y), o->setVisible(true), o->setAlpha(1);
    };
    show(pause_.pauseMenu.get(), kPauseBoxOpen.x, kPauseBoxOpen.y);
    show(pause_.pauseMenudent.get(), kPauseInsetOpen.x, kPauseInsetOpen.y);
    show(pause_.pausetext.get(), kPauseTitleOpen.x, kPauseTitleOpen.y);
    show(pause_.resumeBtn.get(), kPauseMenuButtonsX[0], kPauseMenuButtonsY);
    show(pause_.restartBtn.get(), kPauseMenuButtonsX[1], kPauseMenuButtonsY);
    show(pause_.homeBtn.get(), kPauseMenuButtonsX[2], kPauseMenuButtonsY);
    for (auto* b : {pause_.resumeBtn.get(), pause_.restartBtn.get(), pause_.homeBtn.get()}) setTouch(b, true);
    send("removetings");
}

bool ingamemenuscreens::boosterUsable(const BoosterRow& booster) const {
    if (!field_.isPlaying() || field_.diamondsLeft() < 1 || field_.ballsLeft() < 1) return false;
    // out of its main period: idle, or in its ending, when it can be started again
    return !field_.boosterInAction(boosterNumber(booster.booster));
}

void ingamemenuscreens::restoreBoosterButtons() {
    const auto buttons = parts_.inplayButtons();
    // the buttons of the boosters out of action come back (the field runs the others' clocks on)
    for (const BoosterRow& r : kBoosters) {
        eng::Button* b = buttons[boosterIndex(r.booster)];
        if (b && boosterUsable(r)) {
            b->setTouchable(true);
            b->setAlpha(1);
        }
    }
}

void ingamemenuscreens::hidePauseMenu() {
    for (eng::DisplayObject* o : {static_cast<eng::DisplayObject*>(pause_.pausetext.get()),
                                  static_cast<eng::DisplayObject*>(pause_.pauseMenu.get()),
                                  static_cast<eng::DisplayObject*>(pause_.pauseMenudent.get())})
        if (o) o->setVisible(false), o->setX(-593);
    if (pause_.pausetext) pause_.pausetext->setX(-314);
    for (auto* b : {pause_.resumeBtn.get(), pause_.restartBtn.get(), pause_.homeBtn.get()})
        if (b) b->setVisible(false), b->setPosition(kPauseMenuButtonsParked.x, kPauseMenuButtonsParked.y);
}

void ingamemenuscreens::Resume() {
    auto& m = state;
    cancelPendingFreeze();
    eng::resumeAll();
    // the trails back in play, then play runs again; the booster clocks run on last
    field_.playResumes(
        true, [&m] { m.Gamestopped = 0; },
        [this, &m] {
            so().set_boostertapped(0);
            // the in-play booster menu goes away, open or not
            if (parts_.levelstartscreen)
                eng::killTweensOf(parts_.levelstartscreen.get()), parts_.levelstartscreen->setY(kPanelParked.y);
            if (parts_.levelstartscreendent)
                eng::killTweensOf(parts_.levelstartscreendent.get()), parts_.levelstartscreendent->setY(kDentParked.y);
            if (buyboostBtn_) buyboostBtn_->setY(-71), buyboostBtn_->setWidth(0);
            if (auto* c = closeButton()) c->setY(kCloseParked.y);
            m.boosterz = 0;
            for (auto* t : {parts_.plus3text.get(), parts_.boosttext.get()})
                if (t) t->setWidth(0), t->setY(-197.05);
            for (auto* p : parts_.boosterPictures())
                if (p) p->setWidth(0), p->setAlpha(0);
            send("anend");
            setTouch(closeButton(), false);
            send("blockanimationadd");
            if (so().tutorialboostcheck() == 0 && field_.levelIndex() == 0)
                for (auto* t : {parts_.tutorialtext1.get(), parts_.tutorialtext2.get()})
                    if (t && t->alpha() == 0.5) t->setAlpha(1);
            restoreBoosterButtons();
        });
    setTouch(parts_.pauseBtn.get(), true);
    click("Resume-Button");
    send("menubutton");
    hidePauseMenu();
    m.pauseallnum = 0;
    if (parts_.square) parts_.square->setAlpha(0);
    send("addtings");
}

namespace {
// The pause menu gives way to a confirmation: its title, the line under it, the confirming
// button and Play on.
void openConfirmation(const ingamemenuscreens::PauseMenu& p, eng::DisplayObject* title, double titleX,
                      eng::DisplayObject* confirm) {
    if (p.pauseMenudent) p.pauseMenudent->setVisible(false);
    if (p.pausetext) p.pausetext->setVisible(false);
    for (auto* b : {p.resumeBtn.get(), p.restartBtn.get(), p.homeBtn.get()})
        if (b) b->setVisible(false), b->setTouchable(false);
    auto show = [](eng::DisplayObject* o, double x, double y) {
        if (o) o->setPosition(x, y), o->setVisible(true), o->setTouchable(dynamic_cast<eng::Button*>(o) != nullptr);
    };
    show(title, titleX, 100);
    show(p.quitinfo.get(), 219.3, 170);
    show(confirm, 235, 290);
    show(p.playonBtn.get(), 415, 290);
}
}  // namespace

void ingamemenuscreens::homeTapped() {
    click("Home-Button");
    send("menubutton");
    openConfirmation(pause_, pause_.quit.get(), 297.3, pause_.homeBtn1.get());
}

void ingamemenuscreens::restartTapped() {
    click("Restart-Button");
    send("menubutton");
    rewarded = 0;
    openConfirmation(pause_, pause_.restart.get(), 273, pause_.restartBtn1.get());
}

void ingamemenuscreens::playonTapped() {
    auto& m = state;
    click("Playon-Button");
    send("menubutton");
    cancelPendingFreeze();
    setTouch(parts_.pauseBtn.get(), true);
    // the boosters are given back only while play runs
    field_.playResumes(false, {}, [this] { restoreBoosterButtons(); });
    if (pause_.pausetext) pause_.pausetext->setVisible(false);
    m.pauseallnum = 0;
    if (pause_.pauseMenu) pause_.pauseMenu->setVisible(false);
    if (parts_.square) parts_.square->setAlpha(0);
    eng::resumeAll();
    for (auto* o : {static_cast<eng::DisplayObject*>(pause_.resumeBtn.get()),
                    static_cast<eng::DisplayObject*>(pause_.restartBtn.get()),
                    static_cast<eng::DisplayObject*>(pause_.homeBtn.get()),
                    static_cast<eng::DisplayObject*>(pause_.pauseMenudent.get())})
        if (o) o->setVisible(false);
    for (auto* b : {pause_.playonBtn.get(), pause_.homeBtn1.get(), pause_.restartBtn1.get()})
        if (b) b->setVisible(false), b->setTouchable(false), b->setY(600);
    for (auto* t : {pause_.quit.get(), pause_.restart.get(), pause_.quitinfo.get()})
        if (t) t->setVisible(false), t->setY(-500);
    m.Gamestopped = 0;
    if (so().tutorialboostcheck() == 0 && field_.levelIndex() == 0)
        for (auto* t : {parts_.tutorialtext1.get(), parts_.tutorialtext2.get()})
            if (t && t->alpha() == 0.5) t->setAlpha(1);
    send("addtings");
}

// ---------------------------------------------------------------- quit and restart

void ingamemenuscreens::levelReset(bool endGame) {
    auto& m = state;
    // the tap is counted and heard
    click(endGame ? "Home1-Button" : "Restart1-Button");
    send("menubutton");
    // tutorial checks and counts back to 0
    m.tutorialcheck = 0;
    m.leftside = m.rightside = 0;
    LeavingSteps steps;
    // the field left (its switch sign, the ball on a restart and the skull balls away); home: the
    // first world's music, restart: the in-play boosters dimmed, the score back
    steps.afterLeft = [this, endGame] {
        if (endGame) {
            rewarded = 0;
            const double w = mainMenu::state.wworldnumber;
            if (w > 1) send("startworld1");
            if (w >= 1) send("stopworld2"), send("stopworld3"), send("stopworld4");
        } else {
            for (auto* b : parts_.inplayButtons()) tw(b, 0.5, {{Prop::Alpha, 0.5}, {Prop::Scale, 1}});
        }
    };
    steps.beforeClearing = [this] {
        // the movement tutorial's graphics go out
        for (auto& l : lines_) tw(l.get(), 0.2, {{Prop::Width, 0}, {Prop::Height, 0}, {Prop::Alpha, 0}}, kBack);
        for (auto* t : {parts_.tutorialtext1.get(), parts_.tutorialtext2.get()})
            tw(t, 0.2, {{Prop::Width, 0}, {Prop::Height, 0}, {Prop::Alpha, 0}}, kBack);
        tw(fingerleft_.get(), 0.2, {{Prop::X, -217.05}, {Prop::Y, 231}, {Prop::Alpha, 0}}, kBack);
        tw(fingerright_.get(), 0.2, {{Prop::X, 912.9}, {Prop::Y, 231}, {Prop::Alpha, 0}}, kBack);
        if (leftcircle_)
            leftcircle_->setPosition(-149.2, 242.3), leftcircle_->setVisible(true), leftcircle_->setWidth(0),
                leftcircle_->setHeight(0);
        if (rightcircle_)
            rightcircle_->setPosition(1000.2, 242.3), rightcircle_->setVisible(true), rightcircle_->setWidth(0),
                rightcircle_->setHeight(0);
        // the blocks stop moving
        send("stopblockanimation");
        send("blockanimationremove");
    };
    // the panels, key sign and score counters: home at once, restart once play is cleared
    steps.beforeScores = [this] {
        hidePauseMenu();
        for (auto* b : {pause_.playonBtn.get(), pause_.homeBtn1.get(), pause_.restartBtn1.get()})
            if (b) b->setVisible(false), b->setTouchable(false), b->setY(600);
        for (auto* t : {pause_.quit.get(), pause_.restart.get(), pause_.quitinfo.get()})
            if (t) t->setVisible(false), t->setY(-500);
    };
    steps.afterScores = [this] { panelScoresToZero(); };
    // the booster ends cancel every pending delayed call (a pending freeze too)
    steps.afterCleared = [this, endGame] {
        cancelPendingFreeze();
        send("endsilverball");
        send("endmultiball");
        if (!endGame) send("completelyendmultiball");
        send("endfireball");
    };
    // a restart then: the pause menu and the blocks go, the level starts again
    if (!endGame) {
        steps.beforeBalls = [this] {
            hidePauseMenu();
            send("blockout");
        };
        steps.beforeBars = [this] {
            eng::delayedCall(0.36, safe(this, [](ingamemenuscreens* o) { o->activatelevel(); }), this);
        };
    }
    field_.leaveLevel(!endGame, steps);
}

void ingamemenuscreens::endGameTapped() {
    levelReset(true);
    send("home");
}

void ingamemenuscreens::restartConfirmed() { levelReset(false); }

// ---------------------------------------------------------------- level complete

void ingamemenuscreens::nextlevelTapped() {
    auto& m = state;
    // Only a won level goes on: a tap can never skip a level. The tally need not have ended
    // (the button is back after a shop opened from the result panel).
    if (!field_.nextLevelReady()) {
        eng::log::info("next level: the level is not complete yet (tap ignored)");
        return;
    }
    // A level whose file did not load is never opened: the player stays on the result panel.
    if (const int next = field_.levelIndex() + 2; field_.levelIndex() != kLastLevelIndex && !levels().has(next)) {
        eng::log::warn("next level: level {} did not load; the player stays on the result panel", next);
        return;
    }
    const int lv = field_.levelIndex();
    NextLevelSteps steps;
    // the stars of the result stored and paid, the tally stopped
    // the tap is counted and heard; the score text white again, sharing off
    steps.tapHeard = [this] { click("Nextlevel-Button"); };
    steps.afterResultLeft = [this, &m] {
        setTouch(parts_.shareBtn.get(), false);
        send("menubutton");
        // tutorial checks and the panel number back to 0
        m.tutorialcheck = 0;
        m.leftside = m.rightside = 0;
        close_.toBase();
    };
    // the won level left behind, its skull balls and switch sign away; the HUD out, the pause
    // button, key sign, dimmer and button off
    steps.beforeKeySign = [this] {
        send("anend");
        setTouch(parts_.pauseBtn.get(), false);
    };
    steps.beforeBar = [this] {
        if (parts_.square) parts_.square->setAlpha(0);
        setTouch(parts_.nextlevelBtn.get(), false);
    };
    steps.afterTaken = [this] { resultPanelLeaves(); };
    // the ball and the pause button back in view, the ball back to blue, the in-play booster
    // buttons dimmed
    steps.afterBallShown = [this] {
        if (parts_.pauseBtn) parts_.pauseBtn->setVisible(true);
    };
    steps.afterCleared = [this] {
        for (auto* b : parts_.inplayButtons())
            if (b) b->setTouchable(false), tw(b, 0.2, {{Prop::Alpha, 0.5}});
    };
    steps.beforeOpening = [this, lv] {
        // the blocks go
        send("blockout");
        send("stopblockanimation");
        worldChange(lv);
    };
    field_.nextLevel(steps);
    // after level 60 the end of the levels; else the next level
    if (lv == kLastLevelIndex) {
        eng::delayedCall(0.51, safe(this, [](ingamemenuscreens* o) { o->gamecomplete(); }), this);
        return;
    }
    activatelevel();
}

void ingamemenuscreens::resultPanelLeaves() {
    // the level-complete panel leaves upwards and its stars shrink away
    auto up = [](eng::DisplayObject* o, double y) { tw(o, 0.5, {{Prop::Y, y}, {Prop::Alpha, 0}}, kBack); };
    up(parts_.levelcompletescreen.get(), -371);
    up(parts_.levelcompletescreentext.get(), -340);
    stars().blackStarsUp();
    up(parts_.shareBtn.get(), -56.75);
    for (auto* t : {parts_.levelscore.get(), parts_.levelscorenum.get()}) up(t, -207.2);
    for (auto* t : {parts_.bonusscore.get(), parts_.bonusscorenum.get()}) up(t, -160.5);
    for (auto* t : {parts_.totalscore.get(), parts_.totalscorenum.get()}) up(t, -113.8);
    if (auto* nb = parts_.nextlevelBtn.get()) {
        eng::killTweensOf(nb);
        tw(nb, 0.5, {{Prop::Y, -203.55}, {Prop::Alpha, 0}, {Prop::Width, 80}, {Prop::Height, 80}},
           {.ease = eng::ease::backInOut,
            .onComplete = safe(this, [](ingamemenuscreens* o) { o->resultScoresToZero(); })});
    }
    auto& cs = stars();
    // a star whose grow-in is still due (a tap before the result's end) would come back after its
    // shrink and stand grown at the next result before its turn
    for (auto* s : {cs.leftstar.get(), cs.middlestar.get(), cs.rightstar.get()})
        if (s) eng::killTweensOf(s);
    if (auto* s = cs.leftstar.get())
        tw(s, 0.5, {{Prop::Width, 1.8}, {Prop::Height, 1.8}, {Prop::Alpha, 0}},
           {.onComplete = safe(this, [](ingamemenuscreens* o) { o->starvisibleoff(); })});
    for (auto* s : {cs.middlestar.get(), cs.rightstar.get()})
        tw(s, 0.5, {{Prop::Width, 1}, {Prop::Height, 1}, {Prop::Alpha, 0}});
}

void ingamemenuscreens::worldChange(int lv) {
    const double world = so().theworld();
    if (lv == 14) {
        if (world == 2) ingame::analyticsEvent("Worlds", "WorldUnlocked", "2");
        for (const char* id : {"bg2", "stopworld1", "startworld2", "stopworld3", "stopworld4"}) send(id);
    } else if (lv == 29) {
        if (world == 3) ingame::analyticsEvent("Worlds", "WorldUnlocked", "3");
        for (const char* id : {"stopworld1", "stopworld2", "startworld3", "stopworld4", "bg3"}) send(id);
    } else if (lv == 44) {
        if (world == 4) ingame::analyticsEvent("Worlds", "WorldUnlocked", "4");
        for (const char* id : {"stopworld1", "stopworld2", "stopworld3", "startworld4", "bg4"}) send(id);
    }
}

void ingamemenuscreens::activatelevel() {
    for (auto* b : parts_.inplayButtons())
        if (b) b->setTouchable(false), tw(b, 0.5, {{Prop::Alpha, 0.5}, {Prop::Scale, 1}});
    send("stopblockanimation");
    const int lv = field_.levelIndex();
    if (!field_.levelIndexValid()) {
        eng::log::warn("activatelevel: level index {} is not a level; nothing starts", lv);
        return;
    }
    send("level" + std::to_string(lv + 1));
}

void ingamemenuscreens::gamecomplete() { send("gamecomplete"); }

void ingamemenuscreens::starvisibleoff() {
    auto& cs = stars();
    for (auto* s : {cs.leftstar.get(), cs.middlestar.get(), cs.rightstar.get()})
        if (s) s->setVisible(false);
}

void ingamemenuscreens::shareTapped() {
    click("Share-Button");
    send("menubutton");
    if (!hasServices()) return;
    auto& s = services();
    if (s.social && s.social->isTwitterAvailable())
        s.social->showTwitter(shareText(field_.totalScore(), field_.levelNumberShown()));
}

// ---------------------------------------------------------------- continues

void ingamemenuscreens::continueRun(Continue how) {
    // world music by the world last opened
    const int w = static_cast<int>(mainMenu::state.worldnumber);
    if (w >= 1 && w <= 4 && mainMenu::state.worldnumber == w)
        for (int k = 1; k <= 4; ++k) send((k == w ? "startworld" : "stopworld") + std::to_string(k));
    // the continue given: the offer is used up and the balls come back
    rewarded = 1;
    field_.continueRun(how);
    // the dimmer clears and the pause menu's buttons go off to the side
    if (parts_.square) parts_.square->setAlpha(0), tw(parts_.square.get(), 0.5, {{Prop::Alpha, 0}});
    for (auto* b : {pause_.homeBtn.get(), pause_.restartBtn.get(), pause_.resumeBtn.get()})
        if (b) b->setX(kPauseMenuButtonsParked.x);
    if (parts_.pauseBtn) parts_.pauseBtn->setX(kPauseInPlay.x);
    // the HUD goes and the blocks glow
    for (const char* id : {"anend", "menubutton", "menuout", "blockanimationadd", "glow"}) send(id);
    // the panel goes, "Get Ready!", steering back, the boosters pulse
    panelExit(false);
    getReady(0.5);
    eng::delayedCall(0.1, safe(this, [](ingamemenuscreens* o) { o->addcontroll(); }), this);
    for (auto* b : parts_.inplayButtons()) setTouch(b, false);
    boosterButtonsPulse();
    // the ball to its start
    levelpos();
}

void ingamemenuscreens::Rewardedone() { continueRun(Continue::LastChance); }
void ingamemenuscreens::Rewardedthree() { continueRun(Continue::AnotherChance); }

void ingamemenuscreens::afterTween(double seconds, std::function<void()> fn) {
    stepClock_ = 0;
    eng::tweenTo(&stepClock_, seconds, 1, {.onComplete = std::move(fn)});
}

}  // namespace orv
