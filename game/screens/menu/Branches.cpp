// The main menu's branches: Play and the world select, the world cards and the level select,
// Back, Settings with its three toggles, Leaderboard and Achievements.

#include <algorithm>
#include <cmath>

#include "engine/runtime/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/GameContext.h"
#include "game/Savegame.h"
#include "game/events/NavigationEvent.h"
#include "game/levels/LevelScript.h"
#include "game/screens/menu/MenuLayout.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/shell/SavedGame.h"
#include "services/Analytics.h"
#include "services/GameServices.h"
#include "services/Ids.h"
#include "services/Services.h"

namespace orv {

using namespace menu;

namespace {

// Counting is optional: with no services, or no analytics among them, the tap goes uncounted and
// the menu carries on.
void clickEvent(const std::string& label) {
    if (!hasServices()) return;
    auto& s = services();
    if (s.analytics) s.analytics->event("Main Menu", "Click", label, 0);
}

std::string number(double v) {
    // Whole values print without decimals, so 12.0 gives "12", while 2.5 falls through and gives
    // "2.500000". The limit of 1e15 keeps the cast well inside the range of long long.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return std::to_string(v);
}

}  // namespace

// ---- the world select ----

void mainMenu::writeCardTexts() {
    Savegame& so = SavedGame::so();
    const double L = so.thelevel();
    for (int k = 1; k <= 5; ++k) {
        // First level of world k: 1, 16, 31, 46 and 61, each world holding 15 levels.
        const int f = 15 * (k - 1) + 1;
        double stars = 0;
        for (int n = f; n <= f + 14; ++n) stars += so.levelstarsnum(n);
        // The 45 is 15 levels at three stars each.
        worldstarnum[k - 1]->setText(number(stars) + "/45");
        if (k == 1) {
            // L is the level reached, not the count finished, hence the 1 taken off: L = 1 gives
            // 0/15 and L = 16 gives 15/15. The lower clamp keeps L = 0 from showing -1.
            const double n = std::clamp(L - 1, 0.0, 15.0);
            worldlevelnum[0]->setText(number(n) + "/15");
        } else if (L >= f) {
            // With L = 20, world 2 has f = 16 and shows 4/15. World 3 has f = 31, so it is not
            // reached and its card keeps the text it had.
            const double n = std::min(L - f, 15.0);
            worldlevelnum[k - 1]->setText(number(n) + "/15");
        }
        worldscorenum[k - 1]->setText(number(so.WWorldscore(k)));
    }
}

// Sets look and touch together, so a locked card is both dim and dead. Code that changes the
// cards' alpha or touch by hand has to call this afterwards, or the locks are lost.
void mainMenu::applyCardUnlock() {
    const double theworld = SavedGame::so().theworld();
    for (int k = 1; k <= 5; ++k) {
        const bool open = cardOpen(k, theworld);
        worldBtn[k - 1]->setAlpha(open ? 1 : 0.5);
        worldBtn[k - 1]->setTouchable(open);
    }
}

// Moves X only, because planetAnimation rewrites the planets' heights on every frame and would
// undo a slide in Y.
void mainMenu::slidePlanetsOut() {
    eng::tweenTo(purpleplanet.get(), 3, {{eng::Prop::X, kPurpleOutX}}, elastic([this] { purpleplanetvisible(); }));
    eng::tweenTo(blueplanet.get(), 4, {{eng::Prop::X, kBlueOutX}}, elastic([this] { blueplanetvisible(); }));
    eng::tweenTo(redplanet.get(), 3, {{eng::Prop::X, kRedOutX}}, elastic([this] { redplanetvisible(); }));
    eng::tweenTo(greenplanet.get(), 4, {{eng::Prop::X, kGreenOutX}}, elastic([this] { greenplanetvisible(); }));
}

// Goes from the main menu to the world select. Touches go off before anything moves, because the
// buttons take seconds to slide away and a second tap on one of them could start another branch
// meanwhile.
void mainMenu::playTapped() {
    // touches
    for (auto* b : {playBtn.get(), multiplayerBtn.get(), leaderboardBtn.get(), achievementsBtn.get(), settingsBtn.get(),
                    communityBtn.get(), quickmatchBtn.get(), localmatchBtn.get(), coopBtn.get(), competitiveBtn.get(),
                    levelcreatorBtn.get(), mylevelsBtn.get(), friendslevelsBtn.get(), downloadlevelsBtn.get(),
                    VibrationBtn.get(), SfxBtn.get(), GoogleplayBtn.get(), GamecenterBtn.get(), FacebookBtn.get()})
        b->setTouchable(false);
    backBtn->setTouchable(true);
    // the world cards shown
    WorldCheck = 1;
    for (auto& card : worldBtn) card->setVisible(true);
    // the tap is counted and heard; the cards' texts written
    clickEvent("Play-Button");
    writeCardTexts();
    sendNav("menubutton");
    // the cards come in from the right, left to right
    applyCardUnlock();
    // Cards 1 to 4 have slots on the screen; card 5 gets its text and its lock but no slide.
    for (int k = 1; k <= 4; ++k)
        eng::tweenTo(worldBtn[k - 1].get(), kCardInSeconds[k - 1],
                     {{eng::Prop::X, kCardSlotX[k - 1]}, {eng::Prop::Y, kCardSlotY}}, plain({}, 0.1));
    worldpositionnumber = 4;
    // the world title comes in
    eng::tweenTo(worldselecttext.get(), 1, {{eng::Prop::X, kTitleHome.x}, {eng::Prop::Y, kTitleHome.y}}, elastic());
    sendNav("anend");
    particle->setVisible(false);
    // Makes the next Back return to the main menu; backTapped chooses its way by this number.
    buttonnumber = 1;
    // the main-menu group leaves
    slidePlanetsOut();
    // Must be 0 when the callbacks at the end of the slide run; settingsTapped makes the same
    // slide but leaves it at 1, which keeps the group visible.
    MainMenuCheck = 0;
    slideGroupOut();
    // the logo moves aside, the back button comes, the dimmer fades in
    sendNav("logoanimation2");
    backbtnin();
    blackscreenon();
}

// ---- the level select ----

void mainMenu::worldTapped(int k) {
    // There are four labels, so k must be 1 to 4; a larger k would read past the end of the array.
    static const char* const labels[] = {"World1-Button", "World2-Button", "World3-Button", "World4-Button"};
    // the tap is counted and heard
    starsmain->stop(true);
    clickEvent(labels[k - 1]);
    sendNav("menubutton");
    // touches
    for (auto* b : {VibrationBtn.get(),       SfxBtn.get(),           GoogleplayBtn.get(),     GamecenterBtn.get(),
                    FacebookBtn.get(),        playBtn.get(),          multiplayerBtn.get(),    leaderboardBtn.get(),
                    achievementsBtn.get(),    settingsBtn.get(),      communityBtn.get(),      quickmatchBtn.get(),
                    localmatchBtn.get(),      coopBtn.get(),          competitiveBtn.get(),    levelcreatorBtn.get(),
                    mylevelsBtn.get(),        friendslevelsBtn.get(), downloadlevelsBtn.get(), leftworldselectBtn.get(),
                    rightworldselectBtn.get()})
        b->setTouchable(false);
    // Off at once, so that a second card cannot be tapped while the cards are still sliding away.
    for (auto& card : worldBtn) card->setTouchable(false);
    // the level grid shown
    LevelCheck = 1;
    // Everything is shown first; the loop over the cells further down then hides the numbers of
    // locked cells and the stars of levels that have none.
    for (int i = 0; i < 15; ++i) {
        levelBtn[i]->setVisible(true);
        levelnum[i]->setVisible(true);
        levelstars[i]->setVisible(true);
    }
    // tunes
    switch (k) {
        // World 1 starts nothing and only silences the other three: its tune is the menu's own,
        // which initialize and backToWorldSelect start with startworld1.
        case 1: stopworld2(), stopworld3(), stopworld4(); break;
        case 2: stopworld1(), startworld2(), stopworld3(), stopworld4(); break;
        case 3: stopworld1(), stopworld2(), startworld3(), stopworld4(); break;
        default: stopworld1(), stopworld2(), stopworld3(), startworld4(); break;
    }
    // the world chosen
    levelselectactive = 1;
    state.worldnumber = k;
    state.wworldnumber = k;
    // the titles trade places
    eng::tweenTo(levelselecttext.get(), 1, {{eng::Prop::X, kTitleHome.x}, {eng::Prop::Y, kTitleHome.y}}, elastic());
    eng::tweenTo(worldselecttext.get(), 1, {{eng::Prop::X, kTitleParked.x}, {eng::Prop::Y, kTitleParked.y}}, elastic());
    // the world's backdrop
    sendNav("bg" + std::to_string(k));
    // Back now leads to the world select instead of the main menu.
    buttonnumber = 4;
    blackscreenoff();
    // the cards leave to the right
    for (int c = 5; c >= 1; --c)
        eng::tweenTo(worldBtn[c - 1].get(), kCardOutSeconds[c - 1],
                     {{eng::Prop::X, kCardPark.x}, {eng::Prop::Y, kCardPark.y}},
                     plain([this, c] { worldBtnvisible(c); }));
    WorldCheck = 0;
    eng::tweenTo(leftworldselectBtn.get(), 0.5, {{eng::Prop::X, -64}, {eng::Prop::Y, 192.5}});
    eng::tweenTo(rightworldselectBtn.get(), 0.5, {{eng::Prop::X, 809}, {eng::Prop::Y, 192.5}});
    // open cells and stars
    Savegame& so = SavedGame::so();
    const double L = so.thelevel();
    const LevelSet& set = levels();
    for (int i = 1; i <= 15; ++i) {
        bool open = cellOpen(k, i, L);
        if (open && !set.has(levelOf(k, i))) {
            // A level whose file did not load is not offered: its cell stays locked.
            eng::log::warn("main menu: level {} did not load; its cell stays locked", levelOf(k, i));
            open = false;
        }
        // Frame 0 is the locked cell and frame k the open cell of world k. The frame is more than
        // a picture: onTouch starts a level only if the cell's frame equals the world number, so
        // changing the frames changes what can be played.
        levelBtn[i - 1]->setCurrentFrame(open ? k : 0);
        levelnum[i - 1]->setVisible(open);
        const double s = so.levelstarsnum(levelOf(k, i));
        // Frames count from 0, so one star uses frame 0 and three stars frame 2. With 0 stars, or
        // a value outside 1 to 3, the picture is hidden.
        if (s >= 1 && s <= 3) {
            levelstars[i - 1]->setCurrentFrame(static_cast<int>(s) - 1);
        } else {
            levelstars[i - 1]->setVisible(false);
        }
    }
    // the grid fills from left to right
    setGridRowsY();
    for (int i = 0; i < 15; ++i) {
        // Five cells to a row: i = 7 is column 2, in row 1 by the i / 5 of setGridRowsY. Cells of
        // one column share a time and arrive together.
        const int col = i % 5;
        const double secs = kColumnSeconds[col];
        eng::tweenTo(levelBtn[i].get(), secs, {{eng::Prop::X, kCellX[col]}});
        eng::tweenTo(levelnum[i].get(), secs, {{eng::Prop::X, kNumX[col]}});
        eng::tweenTo(levelstars[i].get(), secs, {{eng::Prop::X, kStarX[col]}});
    }
}

// ---- Back ----

void mainMenu::backTapped() {
    sendNav("menubutton");
    // 1 is set by the world select, 3 by the settings and 4 by the level select. With another
    // value the tap is heard but leads nowhere.
    if (buttonnumber == 1) backToMainMenu(false);
    else if (buttonnumber == 3) backToMainMenu(true);
    else if (buttonnumber == 4) backToWorldSelect();
}

// One way home from two places. From the settings it also closes the panel and its rows; from the
// world select it sends the title away instead. The rest runs in both cases, so after the settings
// the world cards, already parked, are simply sent to their parking place again.
void mainMenu::backToMainMenu(bool fromSettings) {
    // the main menu's own buttons off
    multiplayerBtn->setTouchable(false);
    communityBtn->setTouchable(false);
    particle->setVisible(true);
    if (fromSettings) {
        // The panel closes: box, plate and title first, then the rows.
        eng::tweenTo(settingsMenu.get(), 0.2, {{eng::Prop::X, kPanelParked.x}, {eng::Prop::Y, kPanelParked.y}});
        eng::tweenTo(settingsMenudent.get(), 0.2, {{eng::Prop::X, kDentParked.x}, {eng::Prop::Y, kDentParked.y}});
        eng::tweenTo(settingstext.get(), 0.2,
                     {{eng::Prop::X, kSettingsTitleParked.x}, {eng::Prop::Y, kSettingsTitleParked.y}});
        SettingCheck = 0;
    }
    sendNav("anstart");
    if (fromSettings) {
        auto row = [](eng::DisplayObject* o, const Point& to, std::function<void()> done) {
            eng::tweenTo(o, 0.1, {{eng::Prop::X, to.x}, {eng::Prop::Y, to.y}}, plain(std::move(done)));
        };
        // A caption's place comes from its button's: half the caption's width to the left and
        // kCaptionAbove higher. settingsTapped uses the same sum for the open panel, so a change
        // has to be made in both.
        auto captionAt = [](const Point& over) { return Point{over.x - kCaptionW / 2, over.y - kCaptionAbove}; };
        row(MusicBtn.get(), kMusicParked, [this] { MusicBtnvisible(); });
        row(VibrationBtn.get(), kVibrationParked, [this] { VibrationBtnvisible(); });
        row(SfxBtn.get(), kSfxParked, [this] { SfxBtnvisible(); });
        row(musictext.get(), captionAt(kMusicParked), {});
        row(vibrationtext.get(), captionAt(kVibrationParked), {});
        row(sfxtext.get(), captionAt(kSfxParked), {});
        row(GoogleplayBtn.get(), kConnectParked, {});
        row(GamecenterBtn.get(), kConnectParked, {});
        row(FacebookBtn.get(), kFacebookParked, {});
    }
    // the main-menu group back, taking touches
    mainMenuTouches();
    showMainGroup(*this);
    // mainMenuTouches does not deal with the world cards, so they are switched off here while they
    // slide out.
    for (auto& card : worldBtn) card->setTouchable(false);
    // the titles leave
    if (!fromSettings)
        eng::tweenTo(worldselecttext.get(), 1, {{eng::Prop::X, kTitleParked.x}, {eng::Prop::Y, kTitleParked.y}},
                     elastic());
    // the back button goes
    BackCheck = 0;
    eng::tweenTo(backBtn.get(), 4, {{eng::Prop::X, kBackParked.x}, {eng::Prop::Y, kBackParked.y}},
                 elastic([this] { backBtnvisible(); }));
    // the main-menu group comes home
    slideGroupHome(true);
    sendNav("logoanimation1");
    blackscreenoff();
    // the world cards leave, the last first
    for (int c = 5; c >= 1; --c)
        eng::tweenTo(worldBtn[c - 1].get(), kCardOutSeconds[c - 1],
                     {{eng::Prop::X, kCardPark.x}, {eng::Prop::Y, kCardPark.y}},
                     plain([this, c] { worldBtnvisible(c); }));
    WorldCheck = 0;
    // the planets home
    eng::tweenTo(purpleplanet.get(), 1, {{eng::Prop::X, kPurpleHomeX}});
    eng::tweenTo(redplanet.get(), 3, {{eng::Prop::X, kRedHomeXHome}}, elastic());
    eng::tweenTo(blueplanet.get(), 4, {{eng::Prop::X, kBlueHomeX}}, elastic());
    eng::tweenTo(greenplanet.get(), 4, {{eng::Prop::X, kGreenHomeX}}, elastic());
}

void mainMenu::backToWorldSelect() {
    // music
    if (state.worldnumber == 1) {
        stopworld2(), stopworld3(), stopworld4();
    } else {
        startworld1(), stopworld2(), stopworld3(), stopworld4();
    }
    // the titles trade places
    levelselectactive = 0;
    eng::tweenTo(levelselecttext.get(), 1, {{eng::Prop::X, kTitleParked.x}, {eng::Prop::Y, kTitleParked.y}}, elastic());
    eng::tweenTo(worldselecttext.get(), 1, {{eng::Prop::X, kTitleHome.x}, {eng::Prop::Y, kTitleHome.y}}, elastic());
    particle->setVisible(false);
    // the cards come back
    for (int k = 1; k <= 4; ++k) {
        eng::Button* card = worldBtn[k - 1].get();
        eng::tweenTo(card, kCardInSeconds[k - 1], {{eng::Prop::X, kCardSlotX[k - 1]}, {eng::Prop::Y, kCardSlotY}},
                     plain({}, 0.1));
        card->setVisible(true);
        // Every card is opened here, and applyCardUnlock further down dims and closes the locked
        // ones again. The order matters: the other way round, locked cards would stay open.
        card->setAlpha(1);
        card->setTouchable(true);
    }
    worldBtn[4]->setVisible(true);
    leftworldselectBtn->setVisible(false);
    leftworldselectBtn->setTouchable(false);
    rightworldselectBtn->setVisible(false);
    rightworldselectBtn->setTouchable(false);
    // the dimmer fades in and the backdrop goes
    blackscreenonchange();
    sendNav("bgout");
    // every main-menu button off
    for (auto* b : {VibrationBtn.get(), SfxBtn.get(), GoogleplayBtn.get(), GamecenterBtn.get(), FacebookBtn.get(),
                    playBtn.get(), multiplayerBtn.get(), leaderboardBtn.get(), achievementsBtn.get(), settingsBtn.get(),
                    communityBtn.get(), quickmatchBtn.get(), localmatchBtn.get(), coopBtn.get(), competitiveBtn.get(),
                    levelcreatorBtn.get(), mylevelsBtn.get(), friendslevelsBtn.get(), downloadlevelsBtn.get()})
        b->setTouchable(false);
    // the world cards on, their locks as progress opens them
    WorldCheck = 1;
    // Undoes the stop that worldTapped made when the level select opened.
    starsmain->start();
    applyCardUnlock();
    // the grid leaves to the right
    setGridRowsY();
    for (int i = 0; i < 15; ++i) {
        // One callback serves the whole grid: all the slides take 1 s, so the end of the first
        // cell's slide is the end of the rest.
        eng::tweenTo(levelBtn[i].get(), 1, {{eng::Prop::X, kCellParkX}},
                     plain(i == 0 ? std::function<void()>([this] { levelBtnvisible(); }) : nullptr));
        eng::tweenTo(levelnum[i].get(), 1, {{eng::Prop::X, kCellParkX}});
        eng::tweenTo(levelstars[i].get(), 1, {{eng::Prop::X, kStarParkX}});
    }
    LevelCheck = 0;
}

// ---- Leaderboard and Achievements ----

void mainMenu::leaderboardTapped() {
    clickEvent("Leaderboard-Button");
    sendNav("menubutton");
    if (!hasServices()) return;
    auto& s = services();
    // The two services are asked independently; one that is absent or not supported is passed
    // over.
    if (s.playGames && s.playGames->isSupported()) s.playGames->showLeaderboards();
    if (s.gameCenter && s.gameCenter->isSupported()) {
        // Going back to the main menu does not reset worldnumber, so after a visit to world 3 this
        // opens board 3.
        const double w = state.worldnumber;
        int board = 0;
        // 0 is what worldnumber0 writes after loading, and 100 is the value initialize tests for
        // before it starts the menu tune; both lead to board 1. A value outside this list, such as
        // 5, leaves board at 0 and opens nothing.
        if (w == 0 || w == 1 || w == 100) board = 1;
        else if (w == 2 || w == 3 || w == 4) board = static_cast<int>(w);
        if (board != 0) s.gameCenter->showLeaderboard(svc::gameCenterLeaderboardId(board));
    }
}

void mainMenu::achievementsTapped() {
    clickEvent("Achievement-Button");
    sendNav("menubutton");
    if (!hasServices()) return;
    auto& s = services();
    if (s.playGames && s.playGames->isSupported()) s.playGames->showAchievements();
    if (s.gameCenter && s.gameCenter->isSupported()) s.gameCenter->showAchievements();
}

// ---- Settings ----

void mainMenu::settingsTapped() {
    // the tap is counted; the settings rows take touches
    clickEvent("Settings-Button");
    VibrationBtn->setTouchable(true);
    SfxBtn->setTouchable(true);
    backBtn->setTouchable(true);
    // The main-menu group stays visible while it steps aside, so its buttons have to be made dead
    // explicitly.
    for (auto* b : {playBtn.get(), multiplayerBtn.get(), leaderboardBtn.get(), achievementsBtn.get(), settingsBtn.get(),
                    communityBtn.get(), leftworldselectBtn.get(), rightworldselectBtn.get()})
        b->setTouchable(false);
    for (auto& card : worldBtn) card->setTouchable(false);
    // the toggles show their settings
    buttonnumber = 3;
    sendNav("anend");
    // toggleLabel may give no text for a value, and then the label keeps what it showed.
    if (auto l = toggleLabel(state.togglemusic)) togglemusictext->setText(*l);
    if (auto l = toggleLabel(state.togglevibration)) togglevibrationtext->setText(*l);
    if (auto l = toggleLabel(state.togglesfx)) togglesfxtext->setText(*l);
    // the settings panel shown
    SettingCheck = 1;
    // The pieces have different types, so the list names the common base type outright; without it
    // the compiler could not deduce one type for the loop.
    for (eng::DisplayObject* o : std::initializer_list<eng::DisplayObject*>{
             settingsMenu.get(), settingsMenudent.get(), settingstext.get(), MusicBtn.get(), VibrationBtn.get(),
             SfxBtn.get(), musictext.get(), vibrationtext.get(), sfxtext.get()})
        o->setVisible(true);
    // the panel slides in
    auto to = [](eng::DisplayObject* o, const Point& p) {
        eng::tweenTo(o, 0.2, {{eng::Prop::X, p.x}, {eng::Prop::Y, p.y}});
    };
    auto captionAt = [](const Point& over) { return Point{over.x - kCaptionW / 2, over.y - kCaptionAbove}; };
    to(settingsMenu.get(), kPanelOpen);
    to(settingsMenudent.get(), kDentOpen);
    to(settingstext.get(), kSettingsTitleOpen);
    to(MusicBtn.get(), kMusicOpen);
    to(VibrationBtn.get(), kVibrationOpen);
    to(SfxBtn.get(), kSfxOpen);
    to(musictext.get(), captionAt(kMusicOpen));
    to(vibrationtext.get(), captionAt(kVibrationOpen));
    to(sfxtext.get(), captionAt(kSfxOpen));
    // the main-menu group steps aside (kept visible: MainMenuCheck stays 1)
    slideGroupOut();
    sendNav("logoanimation3");
    // the back button comes
    backbtnin();
    sendNav("menubutton");
}

void mainMenu::musicToggled() {
    // 0 means the music is on and 1 that it is off, while the label offers the opposite: a tap at
    // 0 stops the tune, stores 1 and shows "Turn On". Any other value fits neither branch, and the
    // tap does nothing.
    if (state.togglemusic == 0) {
        togglemusictext->setText("Turn On");
        state.togglemusic = 1;
        stopworld1();
        levelmusicsave.write(1);
    } else if (state.togglemusic == 1) {
        togglemusictext->setText("Turn Off");
        state.togglemusic = 0;
        startworld1();
        levelmusicsave.write(0);
    }
}

void mainMenu::sfxToggled() {
    if (state.togglesfx == 0) {
        togglesfxtext->setText("Turn On");
        state.togglesfx = 1;
        startworld1();
        levelsfxsave.write(1);
    } else if (state.togglesfx == 1) {
        togglesfxtext->setText("Turn Off");
        state.togglesfx = 0;
        stopworld2();
        levelsfxsave.write(0);
    }
}

void mainMenu::vibrationToggled() {
    // Coded like the music, 0 for on and 1 for off. Label, state and saved value have to change
    // together, or the label would offer the setting already in force.
    if (state.togglevibration == 0) {
        togglevibrationtext->setText("Turn On");
        state.togglevibration = 1;
        levelvibrationsave.write(1);
    } else if (state.togglevibration == 1) {
        togglevibrationtext->setText("Turn Off");
        state.togglevibration = 0;
        levelvibrationsave.write(0);
    }
}

}  // namespace orv
