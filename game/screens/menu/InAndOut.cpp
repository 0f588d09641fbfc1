// The main menu coming in and going out: the end of loading, hiding for a level and coming back,
// the dimmer, the dimmed menu under the currency screens, the back button on request, the star
// field, the planet bob, the finger trail and the start of a level from the grid.

#include <cmath>

#include "engine/runtime/DeviceClock.h"
#include "engine/runtime/Loop.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/menu/MenuLayout.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/shell/closebtn.h"

namespace orv {

using namespace menu;

// ---- showing the menu ----

void mainMenu::initialize() {
    if (!built_) drawScreen();
    // music
    if (state.worldnumber == 100) startworld1();
    stopworld2();
    stopworld3();
    stopworld4();
    // no award of diamonds is pending
    if (diamondAwards_) diamondAwards_(false);
    // the back button goes to its parking place
    eng::tweenTo(backBtn.get(), 4, {{eng::Prop::X, kBackParked.x}, {eng::Prop::Y, kBackParked.y}},
                 elastic([this] { backBtnvisible(); }));
    // touches
    mainMenuTouches();
    if (built2_)
        for (auto& card : worldBtn) card->setTouchable(false);
    // the main-menu group is shown and kept
    showMainGroup(*this);
    // the menu in view
    setVisible(true);
    mainmenuvis = 1;
    // the close button hidden
    if (auto* b = close_.button()) b->setVisible(false);
    // the planets bob
    eng::Loop::current().addFrameHandler(this, &mainMenu::planetAnimation);
}

// Touches of the main menu state: Play, Leaderboard, Achievements and Settings only.
void mainMenu::mainMenuTouches() {
    playBtn->setTouchable(true);
    leaderboardBtn->setTouchable(true);
    achievementsBtn->setTouchable(true);
    settingsBtn->setTouchable(true);
    multiplayerBtn->setTouchable(false);
    communityBtn->setTouchable(false);
    for (auto* b : {levelcreatorBtn.get(), mylevelsBtn.get(), friendslevelsBtn.get(), downloadlevelsBtn.get(),
                    quickmatchBtn.get(), localmatchBtn.get(), coopBtn.get(), competitiveBtn.get()})
        b->setTouchable(false);
    if (!built2_) return;
    for (auto* b : {VibrationBtn.get(), SfxBtn.get(), GoogleplayBtn.get(), GamecenterBtn.get(), FacebookBtn.get(),
                    leftworldselectBtn.get(), rightworldselectBtn.get()})
        b->setTouchable(false);
}

void mainMenu::disposeTemporarily() {
    setVisible(false);
    mainmenuvis = 0;
    worldselecttext->setPosition(kTitleParked.x, kTitleParked.y);
    levelselectactive = 0;
    if (eng::Loop::exists()) eng::Loop::current().removeFrameHandler(this, &mainMenu::planetAnimation);
    if (diamondAwards_) diamondAwards_(true);
}

void mainMenu::loadedd() {
    sendNav("swap");
    starsmain->start();
}

void mainMenu::loaded1() {
    // touches reach the menu from now on (registering again changes nothing)
    addEventListener(eng::EventType::Touch, this, &mainMenu::onTouch);
    sendNav("anstart");
    slideGroupHome(false);
    sendNav("logoanimation1");
    slidePlanetsHome(false);
    // the world number cleared in 0.3 s
    eng::delayedCall(
        0.3, [this] { worldnumber0(); }, this);
    // the rocket's one flight
    eng::tweenTo(rocket.get(), 3,
                 {{eng::Prop::X, kRocketEnd.x}, {eng::Prop::Y, kRocketEnd.y}, {eng::Prop::Rotation, kRocketTurn}},
                 plain([this] { rocketvisible(); }));
}

void mainMenu::worldnumber0() { state.worldnumber = 0; }

void mainMenu::slideGroupHome(bool afterLevel) {
    (void)afterLevel;
    eng::tweenTo(playBtn.get(), 3, {{eng::Prop::X, kPlayHome.x}, {eng::Prop::Y, kPlayHome.y}}, elastic());
    eng::tweenTo(multiplayerBtn.get(), 4,
                 {{eng::Prop::X, kMultiplayerHome.x},
                  {eng::Prop::Y, kMultiplayerHome.y},
                  {eng::Prop::Width, kHalfButtonW},
                  {eng::Prop::Height, kHalfButtonH}},
                 elastic());
    eng::tweenTo(leaderboardBtn.get(), 3, {{eng::Prop::X, kLeaderboardHome.x}, {eng::Prop::Y, kLeaderboardHome.y}},
                 elastic());
    eng::tweenTo(achievementsBtn.get(), 4, {{eng::Prop::X, kAchievementsHome.x}, {eng::Prop::Y, kAchievementsHome.y}},
                 elastic());
    eng::tweenTo(settingsBtn.get(), 3, {{eng::Prop::X, kSettingsHome.x}, {eng::Prop::Y, kSettingsHome.y}}, elastic());
    eng::tweenTo(communityBtn.get(), 4,
                 {{eng::Prop::X, kCommunityHome.x},
                  {eng::Prop::Y, kCommunityHome.y},
                  {eng::Prop::Width, kHalfButtonW},
                  {eng::Prop::Height, kHalfButtonH}},
                 elastic());
    eng::tweenTo(orange.get(), 3, {{eng::Prop::X, kOrangeHome.x}, {eng::Prop::Y, kOrangeHome.y}}, elastic());
}

void mainMenu::slidePlanetsHome(bool afterLevel) {
    // The bob sets the heights on every frame; the slides move the planets sideways.
    eng::tweenTo(purpleplanet.get(), 1, {{eng::Prop::X, kPurpleHomeX}});
    const double blueGreen = afterLevel ? 4 : 3;
    eng::tweenTo(blueplanet.get(), blueGreen, {{eng::Prop::X, kBlueHomeX}}, elastic());
    eng::tweenTo(greenplanet.get(), blueGreen, {{eng::Prop::X, kGreenHomeX}}, elastic());
    eng::tweenTo(redplanet.get(), 3, {{eng::Prop::X, afterLevel ? kRedHomeXHome : kRedHomeXLoaded}}, elastic());
}

void mainMenu::Home() {
    // the stars twinkle and the orange picture is back
    starsmain->start();
    orange->setVisible(true);
    // the main-menu group and the logo come home
    sendNav("anstart");
    slideGroupHome(true);
    sendNav("logoanimation1");
    // the level stars parked
    if (built2_)
        for (auto& s : levelstars) s->setX(kStarParkX);
    // the backdrop goes
    sendNav("bgout");
    // the rest of the level select is put away at once
    backBtn->setPosition(kBackParked.x, kBackParked.y);
    eng::killTweensOf(square.get());
    square->setAlpha(0);
    eng::killTweensOf(levelselecttext.get());
    levelselecttext->setPosition(kTitleParked.x, kTitleParked.y);
    if (built2_) {
        for (auto& card : worldBtn) {
            eng::killTweensOf(card.get());
            card->setPosition(kCardPark.x, kCardPark.y);
        }
        for (int i = 0; i < 15; ++i) {
            eng::killTweensOf(levelBtn[i].get());
            levelBtn[i]->setPosition(kCellParkX, kCellHomeParkY[i / 5]);
            eng::killTweensOf(levelnum[i].get());
            levelnum[i]->setPosition(kNumParkX, kNumY[0]);
        }
    }
    // the planets home
    slidePlanetsHome(true);
    communityBtn->setTouchable(false);
}

// ---- the dimmer ----

void mainMenu::blackscreenon() {
    eng::tweenTo(square.get(), 0.01, {{eng::Prop::X, kSquare.x}, {eng::Prop::Y, kSquare.y}});
    eng::TweenVars fade;
    fade.delay = 0.1;
    eng::tweenTo(square.get(), 0.5, {{eng::Prop::Alpha, 1}}, fade);
}

void mainMenu::blackscreenonchange() {
    eng::tweenTo(square.get(), 0.01, {{eng::Prop::X, kSquare.x}, {eng::Prop::Y, kSquare.y}},
                 plain([this] { changebuttonnumber(); }));
    eng::TweenVars fade;
    fade.delay = 0.1;
    eng::tweenTo(square.get(), 0.5, {{eng::Prop::Alpha, 1}}, fade);
}

void mainMenu::changebuttonnumber() { buttonnumber = 1; }

void mainMenu::blackscreenoff() { eng::tweenTo(square.get(), 0.5, {{eng::Prop::Alpha, 0}}); }

// ---- the currency screens over the menu ----

void mainMenu::slideGroupOut() {
    eng::tweenTo(playBtn.get(), 3, {{eng::Prop::X, kPlayParked.x}, {eng::Prop::Y, kPlayParked.y}},
                 elastic([this] { playBtnvisible(); }));
    eng::tweenTo(multiplayerBtn.get(), 4, {{eng::Prop::X, kMultiplayerParked.x}, {eng::Prop::Y, kMultiplayerParked.y}},
                 elastic([this] { multiplayerBtnvisible(); }));
    eng::tweenTo(leaderboardBtn.get(), 3, {{eng::Prop::X, kLeaderboardParked.x}, {eng::Prop::Y, kLeaderboardParked.y}},
                 elastic([this] { leaderboardBtnvisible(); }));
    eng::tweenTo(achievementsBtn.get(), 4,
                 {{eng::Prop::X, kAchievementsParked.x}, {eng::Prop::Y, kAchievementsParked.y}},
                 elastic([this] { achievementsBtnvisible(); }));
    eng::tweenTo(settingsBtn.get(), 3, {{eng::Prop::X, kSettingsParked.x}, {eng::Prop::Y, kSettingsParked.y}},
                 elastic([this] { settingsBtnvisible(); }));
    eng::tweenTo(communityBtn.get(), 4, {{eng::Prop::X, kCommunityParked.x}, {eng::Prop::Y, kCommunityParked.y}},
                 elastic([this] { communityBtnvisible(); }));
    eng::tweenTo(orange.get(), 3, {{eng::Prop::X, kOrangeParked.x}, {eng::Prop::Y, kOrangeParked.y}},
                 elastic([this] { orangevisible(); }));
}

void mainMenu::blackscreenonp() {
    blackscreenon();
    MainMenuCheck = 0;
    slideGroupOut();
    if (mainmenuvis == 1) sendNav("logoanimation4");
    backbtnin();
    particle->stop(true);
    buttonnumber = 1;
}

void mainMenu::backbtnin() {
    BackCheck = 1;
    backBtn->setVisible(true);
    eng::tweenTo(backBtn.get(), 4, {{eng::Prop::X, kBackHome.x}, {eng::Prop::Y, kBackHome.y}}, elastic());
}

void mainMenu::backbtnout() {
    eng::tweenTo(backBtn.get(), 4, {{eng::Prop::X, kBackParked.x}, {eng::Prop::Y, kBackParked.y}},
                 elastic([this] { backBtnvisible(); }));
}

void mainMenu::particlevisoff() { particle->setVisible(false); }

// ---- ambient motion ----

void mainMenu::planetAnimation() {
    const double t = static_cast<double>(eng::DeviceClock::current().time());
    const double bob = 3 * std::cos(0.002 * t);
    purpleplanet->setY(kPurpleRestY + bob);
    blueplanet->setY(kBlueRestY + bob);
    greenplanet->setY(kGreenRestY + bob);
    redplanet->setY(kRedRestY + bob);
}

void mainMenu::onButtonHold() {
    if (!particle->running()) particle->start();
    particle->setEmitterX(touchX + 100);
    particle->setEmitterY(touchY + 100);
}

// ---- touches and the level start ----

void mainMenu::onTouch(eng::TouchEvent& e) {
    const eng::Touch* t = e.getTouch(this);
    if (!t) return;
    touchX = t->globalX;
    touchY = t->globalY;
    if (t->phase == eng::TouchPhase::Began) {
        eng::Loop::current().addFrameHandler(this, &mainMenu::onButtonHold);
        if (levelselectactive == 1 && built2_) {
            const int cell = cellAt(touchX, touchY);
            if (cell != 0) {
                starsmain->stop(true);
                particle->stop(true);
                const double world = state.worldnumber;
                if (levelBtn[cell - 1]->currentFrame() == static_cast<int>(world) && world >= 1 && world <= 4) {
                    thelvlnum = levelOf(static_cast<int>(world), cell);
                    beginlevel();
                }
            }
        }
    } else if (t->phase == eng::TouchPhase::Ended) {
        particle->setPosition(-100, -100);
        particle->setEmitterX(-100);
        eng::Loop::current().removeFrameHandler(this, &mainMenu::onButtonHold);
    }
}

void mainMenu::startlevel() {
    if (!thelvlnum) return;
    const double n = *thelvlnum;
    if (n < 1 || n > 60 || n != std::floor(n)) return;
    sendNav("level" + std::to_string(static_cast<int>(n)));
}

void mainMenu::beginlevel() {
    // the level opens before anything else moves
    startlevel();
    // the back button and the titles go
    eng::tweenTo(backBtn.get(), 4, {{eng::Prop::X, kBackParked.x}, {eng::Prop::Y, kBackParked.y}},
                 elastic([this] { backBtnvisible(); }));
    eng::tweenTo(levelselecttext.get(), 1, {{eng::Prop::X, kTitleParked.x}, {eng::Prop::Y, kTitleParked.y}}, elastic());
    BackCheck = 0;
    // the grid leaves to the right; the end of cell 1's slide hides the menu
    setGridRowsY();
    for (int i = 0; i < 15; ++i) {
        eng::tweenTo(levelBtn[i].get(), 0.5, {{eng::Prop::X, kCellParkX}},
                     plain(i == 0 ? std::function<void()>([this] { disposeTemporarily(); }) : nullptr));
        eng::tweenTo(levelnum[i].get(), 0.5, {{eng::Prop::X, kCellParkX}});
        eng::tweenTo(levelstars[i].get(), 0.5, {{eng::Prop::X, kStarParkX}});
    }
}

void mainMenu::setGridRowsY() {
    for (int i = 0; i < 15; ++i) {
        const int row = i / 5;
        levelBtn[i]->setY(kCellY[row]);
        levelnum[i]->setY(kNumY[row]);
        levelstars[i]->setY(kStarY[row]);
    }
}

}  // namespace orv
