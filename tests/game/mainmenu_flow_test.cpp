// The main menu end to end, headless: the game boots, loads and hands over to the menu; the
// test then taps the menu's buttons and the level grid at their stage places, as a player would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/runtime/LocalStore.h"
#include "engine/runtime/Loop.h"
#include "game/Game.h"
#include "game/GameServicesPage.h"
#include "game/Savegame.h"
#include "game/levels/Level.h"
#include "game/levels/LevelScript.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/play/InGame.h"
#include "services/Ids.h"
#include "services/Services.h"
#include "tests/support/GameHarness.h"

namespace orv {
namespace {

using test::GameHarness;
using test::HarnessOptions;

class MainMenuFlow : public ::testing::Test {
protected:
    void boot(HarnessOptions options = {}) {
        h = std::make_unique<GameHarness>(std::move(options));
        settleAfterLoading();
    }
    void settleAfterLoading() {
        ASSERT_TRUE(h->runUntilLoaded());
        ASSERT_TRUE(h->stepUntil([this] { return h->sent("loadedgame1"); }, 30 * 10));
        h->seconds(4.5);  // the main-menu group's slides are done
    }
    // The game service's view over the app closes (the player taps it away).
    void closeOverlay() {
        h->services().overlay.dismiss();
        h->step(2);
    }
    mainMenu& menu() { return *h->game().screenmainMenu; }

    // A tap on the middle of an object, at its place on the stage.
    void tapOn(eng::DisplayObject* o) {
        const eng::Rect r = o->boundsInStage();
        h->tap(r.x + r.width / 2, r.y + r.height / 2);
    }
    void progress(double thelevel, double theworld) {
        Savegame::state._thelevel = thelevel;
        Savegame::state._theworld = theworld;
    }
    void openWorldSelect() {
        tapOn(menu().playBtn.get());
        h->seconds(1.2);
    }
    void openLevelSelect(int world) {
        openWorldSelect();
        tapOn(menu().worldBtn[world - 1].get());
        h->seconds(1.2);
    }
    std::string cardText(const std::array<std::unique_ptr<eng::TextField>, 5>& texts, int card) {
        return texts[card - 1]->text();
    }

    std::unique_ptr<GameHarness> h;
};

TEST_F(MainMenuFlow, MainMenuStandsAfterLoading) {
    boot();
    auto& m = menu();
    EXPECT_TRUE(m.visible());
    EXPECT_EQ(m.mainmenuvis, 1);
    EXPECT_EQ(m.MainMenuCheck, 1);
    EXPECT_EQ(mainMenu::state.worldnumber, 0);
    EXPECT_NEAR(m.playBtn->x(), 269.75, 0.01);
    EXPECT_NEAR(m.orange->y(), 2.2, 0.01);
    EXPECT_FALSE(m.rocket->visible());
    EXPECT_TRUE(m.playBtn->touchable());
    EXPECT_FALSE(m.multiplayerBtn->touchable());
    EXPECT_FALSE(m.communityBtn->touchable());
    EXPECT_EQ(currencyscreens::state.awardnum, 0);
    EXPECT_TRUE(eng::keepAwake());
}

TEST_F(MainMenuFlow, WorldCardsShowTheRecordAndOpenByTheWorld) {
    boot();
    struct Case {
        double thelevel, theworld;
        const char* progress[5];
        bool open[4];
    };
    // One player going on: texts of cards not yet reached keep what they last showed.
    const Case cases[] = {
        {0, 1, {"0/15", "0/15", "0/15", "0/15", "0/15"}, {true, false, false, false}},
        {15, 1, {"14/15", "0/15", "0/15", "0/15", "0/15"}, {true, false, false, false}},
        {16, 2, {"15/15", "0/15", "0/15", "0/15", "0/15"}, {true, true, false, false}},
        {30, 2, {"15/15", "14/15", "0/15", "0/15", "0/15"}, {true, true, false, false}},
        {46, 4, {"15/15", "15/15", "15/15", "0/15", "0/15"}, {true, true, true, true}},
        {61, 4, {"15/15", "15/15", "15/15", "15/15", "0/15"}, {true, true, true, true}},
        // a record with less progress rewrites card 1 and leaves the others
        {2, 1, {"1/15", "15/15", "15/15", "15/15", "0/15"}, {true, false, false, false}},
    };
    Savegame::state._levelstarsnum[0] = 3;    // level 1
    Savegame::state._levelstarsnum[14] = 2;   // level 15
    Savegame::state._levelstarsnum[15] = 1;   // level 16 (world 2)
    Savegame::state._levelstarsnum[60] = 3;   // level 61 (card 5)
    Savegame::state._wWorldscore[1] = 12345;  // world 2
    for (const Case& c : cases) {
        SCOPED_TRACE("thelevel " + std::to_string(c.thelevel));
        progress(c.thelevel, c.theworld);
        openWorldSelect();
        auto& m = menu();
        EXPECT_EQ(m.buttonnumber, 1);
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(cardText(m.worldlevelnum, k), c.progress[k - 1]) << "card " << k;
        EXPECT_EQ(cardText(m.worldstarnum, 1), "5/45");
        EXPECT_EQ(cardText(m.worldstarnum, 2), "1/45");
        EXPECT_EQ(cardText(m.worldstarnum, 5), "3/45");
        EXPECT_EQ(cardText(m.worldscorenum, 2), "12345");
        EXPECT_EQ(cardText(m.worldscorenum, 3), "0");
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(m.worldBtn[k - 1]->touchable(), c.open[k - 1]) << "card " << k;
            EXPECT_DOUBLE_EQ(m.worldBtn[k - 1]->alpha(), c.open[k - 1] ? 1.0 : 0.5) << "card " << k;
            EXPECT_NEAR(m.worldBtn[k - 1]->x(), 61 + 180 * (k - 1), 0.01);
        }
        EXPECT_FALSE(m.worldBtn[4]->touchable());
        EXPECT_GE(m.worldBtn[4]->x(), 800);
        tapOn(m.backBtn.get());
        h->seconds(4.5);
    }
}

TEST_F(MainMenuFlow, LevelSelectOpensCellsAndShowsStars) {
    boot();
    progress(16, 2);
    Savegame::state._levelstarsnum[1] = 2;   // level 2: two stars
    Savegame::state._levelstarsnum[2] = 0;   // level 3: none
    Savegame::state._levelstarsnum[15] = 3;  // level 16: three stars
    openLevelSelect(1);
    auto& m = menu();
    EXPECT_EQ(m.buttonnumber, 4);
    EXPECT_EQ(m.levelselectactive, 1);
    EXPECT_EQ(mainMenu::state.worldnumber, 1);
    EXPECT_EQ(mainMenu::state.wworldnumber, 1);
    for (int i = 1; i <= 15; ++i) {
        EXPECT_EQ(m.levelBtn[i - 1]->currentFrame(), 1) << "cell " << i;
        EXPECT_TRUE(m.levelnum[i - 1]->visible());
        EXPECT_EQ(m.levelnum[i - 1]->text(), std::to_string(i));
    }
    EXPECT_NEAR(m.levelBtn[0]->x(), 179, 0.01);
    EXPECT_NEAR(m.levelBtn[14]->x(), 619, 0.01);
    EXPECT_NEAR(m.levelBtn[14]->y(), 366, 0.01);
    EXPECT_TRUE(m.levelstars[1]->visible());
    EXPECT_EQ(m.levelstars[1]->currentFrame(), 1);
    EXPECT_FALSE(m.levelstars[2]->visible());
    EXPECT_FALSE(m.bg->visible());  // the world's backdrop came and "bgoff" took the catcher away

    // back to the world select, then world 2
    tapOn(m.backBtn.get());
    h->seconds(1.2);
    EXPECT_EQ(m.buttonnumber, 1);
    EXPECT_EQ(m.levelselectactive, 0);
    EXPECT_FALSE(m.levelBtn[0]->visible());
    tapOn(m.worldBtn[1].get());
    h->seconds(1.2);
    EXPECT_EQ(mainMenu::state.worldnumber, 2);
    EXPECT_EQ(m.levelBtn[0]->currentFrame(), 2);
    EXPECT_TRUE(m.levelnum[0]->visible());
    EXPECT_EQ(m.levelnum[0]->text(), "1");
    EXPECT_EQ(m.levelstars[0]->currentFrame(), 2);
    for (int i = 2; i <= 15; ++i) {
        EXPECT_EQ(m.levelBtn[i - 1]->currentFrame(), 0) << "cell " << i;
        EXPECT_FALSE(m.levelnum[i - 1]->visible());
    }
}

TEST_F(MainMenuFlow, ANewPlayerOpensOnlyLevelOne) {
    boot();
    progress(0, 1);
    openLevelSelect(1);
    auto& m = menu();
    EXPECT_EQ(m.levelBtn[0]->currentFrame(), 1);
    for (int i = 2; i <= 15; ++i) EXPECT_EQ(m.levelBtn[i - 1]->currentFrame(), 0);
    for (int i = 1; i <= 15; ++i) EXPECT_FALSE(m.levelstars[i - 1]->visible());
    // a locked cell starts nothing
    h->clearMessages();
    tapOn(m.levelBtn[1].get());
    h->seconds(0.7);
    EXPECT_FALSE(h->sent("level2"));
    EXPECT_TRUE(m.visible());
    EXPECT_EQ(m.levelselectactive, 1);
    // the open one starts level 1
    tapOn(m.levelBtn[0].get());
    EXPECT_TRUE(h->sent("level1"));
    EXPECT_EQ(m.thelvlnum, 1);
    h->seconds(0.7);
    EXPECT_FALSE(m.visible());
    EXPECT_EQ(m.levelselectactive, 0);
    EXPECT_EQ(currencyscreens::state.awardnum, 1);
    EXPECT_TRUE(h->game().screenInGame->visible());
}

TEST_F(MainMenuFlow, ACellStartsTheLevelOfItsWorldAndTheMenuComesBack) {
    boot();
    progress(38, 3);
    openLevelSelect(3);
    auto& m = menu();
    h->clearMessages();
    tapOn(m.levelBtn[8].get());  // cell 9 = level 39: locked
    h->step(2);
    EXPECT_FALSE(h->sent("level39"));
    tapOn(m.levelBtn[7].get());  // cell 8 = level 38
    EXPECT_TRUE(h->sent("level38"));
    EXPECT_EQ(h->count("level38"), 1);
    EXPECT_EQ(mainMenu::state.levelinitialize, 1);
    h->seconds(2);
    EXPECT_FALSE(m.visible());
    // leave the level for the menu: the field is cleared, and once the play field's display has
    // slid away it sends "..home"
    h->send("blockout");
    h->game().level(38)->setVisible(false);  // the play field takes its level away
    h->send("..home");
    h->seconds(5);
    EXPECT_TRUE(m.visible());
    EXPECT_EQ(m.MainMenuCheck, 1);
    EXPECT_EQ(mainMenu::state.levelinitialize, 0);
    EXPECT_NEAR(m.playBtn->x(), 269.75, 0.01);
    EXPECT_NEAR(m.redplanet->x(), 644.65, 0.01);
    EXPECT_TRUE(m.bg->visible());
    EXPECT_EQ(mainMenu::state.worldnumber, 3);
    // shown again after a level: worlds 2-4 stopped, world 1's tune left as the leaving path set it
    for (int w = 0; w < 4; ++w) EXPECT_EQ(m.worldmusicon[w], 0) << "world " << w + 1;
    // and the road goes on: Play, the world, another level
    openLevelSelect(3);
    h->clearMessages();
    tapOn(m.levelBtn[0].get());
    EXPECT_TRUE(h->sent("level31"));
}

// The whole road as a player takes it: menu, world, level, leave the level, the menu again.
TEST_F(MainMenuFlow, TheRoadFromTheMenuToALevelAndBack) {
    boot();
    progress(16, 2);
    auto& m = menu();
    openLevelSelect(2);
    tapOn(m.levelBtn[0].get());
    EXPECT_TRUE(h->sent("level16"));
    h->seconds(3);
    EXPECT_FALSE(m.visible());
    h->send("home");  // what leaving the level sends
    ASSERT_TRUE(h->stepUntil([this] { return h->sent("..home"); }, 30 * 3));
    h->seconds(5);
    EXPECT_TRUE(m.visible());
    EXPECT_NEAR(m.playBtn->x(), 269.75, 0.01);
    openLevelSelect(1);
    EXPECT_EQ(m.buttonnumber, 4);
    h->clearMessages();
    tapOn(m.levelBtn[14].get());
    EXPECT_TRUE(h->sent("level15"));
}

TEST_F(MainMenuFlow, BackActsByTheStateCode) {
    boot();
    progress(20, 2);
    auto& m = menu();

    // code 1: world select -> main menu
    openWorldSelect();
    h->clearMessages();
    tapOn(m.backBtn.get());
    EXPECT_TRUE(h->sent("menubutton"));
    EXPECT_TRUE(h->sent("anstart"));
    EXPECT_TRUE(h->sent("logoanimation1"));
    EXPECT_EQ(m.MainMenuCheck, 1);
    EXPECT_EQ(m.BackCheck, 0);
    EXPECT_TRUE(m.playBtn->touchable());
    h->seconds(4.2);
    EXPECT_FALSE(m.backBtn->visible());
    for (auto& card : m.worldBtn) EXPECT_FALSE(card->visible());
    EXPECT_TRUE(m.playBtn->visible());  // Play's slide-out ended after Back: kept
    EXPECT_NEAR(m.square->alpha(), 0, 1e-9);

    // code 4: level select -> world select; one frame later the code is 1
    openLevelSelect(2);
    h->clearMessages();
    tapOn(m.backBtn.get());
    EXPECT_TRUE(h->sent("bgout"));
    EXPECT_EQ(m.levelselectactive, 0);
    h->step(2);
    EXPECT_EQ(m.buttonnumber, 1);
    h->seconds(1.2);
    EXPECT_FALSE(m.levelBtn[0]->visible());
    EXPECT_TRUE(m.worldBtn[0]->touchable());
    EXPECT_TRUE(m.worldBtn[1]->touchable());
    EXPECT_FALSE(m.worldBtn[2]->touchable());
    EXPECT_TRUE(m.backBtn->visible());
    EXPECT_NEAR(m.square->alpha(), 1, 1e-9);
    // and the next Back leads to the main menu
    tapOn(m.backBtn.get());
    h->seconds(4.5);
    EXPECT_EQ(m.MainMenuCheck, 1);
    EXPECT_FALSE(m.backBtn->visible());

    // code 3: settings -> main menu
    tapOn(m.settingsBtn.get());
    h->seconds(4.5);
    EXPECT_EQ(m.buttonnumber, 3);
    EXPECT_TRUE(m.MusicBtn->visible());
    EXPECT_TRUE(m.playBtn->visible());  // slid away but kept
    tapOn(m.backBtn.get());
    h->seconds(0.2);
    EXPECT_EQ(m.SettingCheck, 0);
    EXPECT_FALSE(m.MusicBtn->visible());
    EXPECT_FALSE(m.settingsMenu->visible());
    h->seconds(4.5);
    EXPECT_NEAR(m.playBtn->x(), 269.75, 0.01);

    // any other code only clicks
    m.buttonnumber = 0;
    h->clearMessages();
    m.backBtn->dispatchEventWith(eng::EventType::Triggered, true);
    ASSERT_EQ(h->messages().size(), 1u);
    EXPECT_EQ(h->messages()[0].id, "menubutton");
}

// A level whose file did not load is not offered: its cell stays locked and starts nothing.
TEST_F(MainMenuFlow, ALevelThatDidNotLoadIsNotOffered) {
    boot();
    struct Restore {
        LevelSet all = levels();
        ~Restore() { setLevels(all); }
    } restore;
    LevelSet without = restore.all;
    without.levels.erase(3);
    setLevels(without);
    progress(5, 1);
    openLevelSelect(1);
    auto& m = menu();
    EXPECT_EQ(m.levelBtn[1]->currentFrame(), 1);
    EXPECT_EQ(m.levelBtn[2]->currentFrame(), 0);
    EXPECT_FALSE(m.levelnum[2]->visible());
    h->clearMessages();
    tapOn(m.levelBtn[2].get());
    EXPECT_FALSE(h->sent("level3"));
    EXPECT_TRUE(m.visible());
}

// The grid is judged by where the finger goes down, not by the picture under it.
TEST_F(MainMenuFlow, TouchesAreJudgedByTheHitRectangles) {
    boot();
    progress(61, 4);
    openLevelSelect(4);
    auto& m = menu();
    struct Case {
        double x, y;
        const char* id;  // nullptr: no level
    };
    const Case cases[] = {
        {179, 87, nullptr},     // on cell 1's picture, on its rectangle's top border
        {148.5, 126, nullptr},  // on cell 1's picture, on its rectangle's left border
        {140, 126, nullptr},    // on cell 1's picture, left of its rectangle
        {660, 408, "level60"},  // cell 15, off centre toward its rectangle's corner
    };
    for (const Case& c : cases) {
        h->clearMessages();
        h->tap(c.x, c.y);
        bool anyLevel = false;
        for (const auto& msg : h->messages())
            if (msg.id.rfind("level", 0) == 0) anyLevel = true;
        if (c.id) {
            EXPECT_TRUE(h->sent(c.id)) << c.x << ", " << c.y;
        } else {
            EXPECT_FALSE(anyLevel) << c.x << ", " << c.y;
            EXPECT_EQ(m.levelselectactive, 1);
        }
    }
    EXPECT_EQ(mainMenu::state.worldnumber, 4);
    EXPECT_EQ(mainMenu::state.wworldnumber, 4);
    EXPECT_EQ(m.worldmusicon[3], 1);
}

// Two quick taps on Back in a level select: the second (code 1) lands before the world select's
// delayed slides have begun; they must not bring the cards and the dimmer over the main menu.
TEST_F(MainMenuFlow, AQuickSecondBackLeavesAClearMainMenu) {
    boot();
    progress(20, 2);
    openLevelSelect(2);
    auto& m = menu();
    const eng::Rect r = m.backBtn->boundsInStage();
    const double x = r.x + r.width / 2, y = r.y + r.height / 2;
    h->touchBegin(x, y);
    h->step();
    h->touchEnd(x, y);
    h->step();  // code 4; the code becomes 1 at the next frame
    h->step();
    ASSERT_EQ(m.buttonnumber, 1);
    h->touchBegin(x, y);
    h->touchEnd(x, y);
    h->step();  // code 1, before the 0.1 s delays of code 4 are over
    EXPECT_EQ(m.MainMenuCheck, 1);
    h->seconds(4.5);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_FALSE(m.worldBtn[k - 1]->visible()) << "card " << k;
        EXPECT_GE(m.worldBtn[k - 1]->x(), 800) << "card " << k;
    }
    EXPECT_NEAR(m.square->alpha(), 0, 1e-9);
    EXPECT_NEAR(m.playBtn->x(), 269.75, 0.01);
    EXPECT_TRUE(m.playBtn->touchable());
}

TEST_F(MainMenuFlow, TheDimmedMenuUnderTheShopLeadsBackToTheMainMenu) {
    boot();
    auto& m = menu();
    h->send("blackscreenonp");
    EXPECT_EQ(m.buttonnumber, 1);
    EXPECT_EQ(m.MainMenuCheck, 0);
    EXPECT_TRUE(h->sent("logoanimation4"));
    h->seconds(4.5);
    EXPECT_FALSE(m.playBtn->visible());
    EXPECT_NEAR(m.backBtn->x(), 0.45, 0.01);
    tapOn(m.backBtn.get());
    EXPECT_TRUE(m.playBtn->visible());
    h->seconds(4.5);
    EXPECT_NEAR(m.playBtn->x(), 269.75, 0.01);
    EXPECT_NEAR(m.square->alpha(), 0, 1e-9);
}

TEST_F(MainMenuFlow, WorldMusicFollowsTheMenu) {
    boot();
    progress(31, 3);
    auto& m = menu();
    auto on = [&m] {
        return std::array<double, 4>{m.worldmusicon[0], m.worldmusicon[1], m.worldmusicon[2], m.worldmusicon[3]};
    };
    using A = std::array<double, 4>;
    EXPECT_EQ(on(), (A{1, 0, 0, 0}));
    EXPECT_TRUE(m.myChannel[0].playing());

    // world 1's card keeps the menu tune, without a restart
    auto plays = [this](const std::string& tune) {
        int n = 0;
        for (const auto& p : h->audio().played())
            if (p.name == tune) ++n;
        return n;
    };
    const int world1Plays = plays("world1s");
    EXPECT_GE(world1Plays, 1);
    openLevelSelect(1);
    EXPECT_EQ(on(), (A{1, 0, 0, 0}));
    EXPECT_EQ(plays("world1s"), world1Plays);
    tapOn(m.backBtn.get());
    h->seconds(1.2);
    EXPECT_EQ(on(), (A{1, 0, 0, 0}));

    // world 3's card swaps tunes; Back brings world 1's again
    tapOn(m.worldBtn[2].get());
    h->seconds(1.2);
    EXPECT_EQ(on(), (A{0, 0, 1, 0}));
    EXPECT_TRUE(m.myChannel[2].playing());
    EXPECT_FALSE(m.myChannel[0].playing());
    tapOn(m.backBtn.get());
    h->seconds(1.2);
    EXPECT_EQ(on(), (A{1, 0, 0, 0}));
    EXPECT_EQ(plays("world1s"), world1Plays + 1);  // started again from its beginning

    // a second start of a playing tune changes nothing; a stop always acts
    m.startworld1();
    EXPECT_EQ(plays("world1s"), world1Plays + 1);
    m.stopworld4();
    EXPECT_EQ(on(), (A{1, 0, 0, 0}));
    h->send("stopworld1");
    EXPECT_EQ(on(), (A{0, 0, 0, 0}));
    EXPECT_FALSE(m.myChannel[0].playing());

    // music off: no start plays
    mainMenu::state.togglemusic = 1;
    h->send("startworld2");
    EXPECT_EQ(on(), (A{0, 0, 0, 0}));
    mainMenu::state.togglemusic = 0;
    h->send("startworld2");
    EXPECT_EQ(on(), (A{0, 1, 0, 0}));
}

TEST_F(MainMenuFlow, SettingsToggleAndHoldAcrossARestart) {
    boot();
    auto& m = menu();
    tapOn(m.settingsBtn.get());
    h->seconds(0.5);
    EXPECT_EQ(m.togglemusictext->text(), "Turn Off");
    EXPECT_EQ(m.togglesfxtext->text(), "Turn Off");
    EXPECT_EQ(m.togglevibrationtext->text(), "Turn Off");

    h->clearMessages();
    tapOn(m.MusicBtn.get());
    EXPECT_EQ(mainMenu::state.togglemusic, 1);
    EXPECT_EQ(m.togglemusictext->text(), "Turn On");
    EXPECT_EQ(m.worldmusicon[0], 0);
    EXPECT_FALSE(m.myChannel[0].playing());
    EXPECT_EQ(eng::LocalStore::open(mainMenu::kMusicRecord).value(), 1.0);
    EXPECT_FALSE(h->sent("menubutton"));  // toggles make no click

    tapOn(m.SfxBtn.get());
    EXPECT_EQ(mainMenu::state.togglesfx, 1);
    EXPECT_EQ(m.togglesfxtext->text(), "Turn On");
    EXPECT_EQ(eng::LocalStore::open(mainMenu::kSfxRecord).value(), 1.0);

    tapOn(m.VibrationBtn.get());
    tapOn(m.VibrationBtn.get());
    EXPECT_EQ(mainMenu::state.togglevibration, 0);
    EXPECT_EQ(m.togglevibrationtext->text(), "Turn Off");
    EXPECT_EQ(eng::LocalStore::open(mainMenu::kVibrationRecord).value(), 0.0);

    // the next run starts with them
    h->restart();
    settleAfterLoading();
    auto& m2 = menu();
    EXPECT_EQ(mainMenu::state.togglemusic, 1);
    EXPECT_EQ(mainMenu::state.togglesfx, 1);
    EXPECT_EQ(mainMenu::state.togglevibration, 0);
    EXPECT_EQ(m2.worldmusicon[0], 0);  // music off: the menu tune did not start
    tapOn(m2.settingsBtn.get());
    h->seconds(0.5);
    EXPECT_EQ(m2.togglemusictext->text(), "Turn On");
    EXPECT_EQ(m2.togglesfxtext->text(), "Turn On");
    // music back on starts the menu tune at once
    tapOn(m2.MusicBtn.get());
    EXPECT_EQ(m2.worldmusicon[0], 1);
    EXPECT_TRUE(m2.myChannel[0].playing());
    EXPECT_EQ(eng::LocalStore::open(mainMenu::kMusicRecord).value(), 0.0);
}

// The Sound Effects row's music calls are kept as the game has them: off starts world 1's tune,
// on stops world 2's.
TEST_F(MainMenuFlow, SoundEffectsRowTouchesTheMusicAsTheGameDoes) {
    boot();
    auto& m = menu();
    tapOn(m.settingsBtn.get());
    h->seconds(0.5);
    h->send("stopworld1");
    h->send("startworld2");
    tapOn(m.SfxBtn.get());  // off
    EXPECT_EQ(mainMenu::state.togglesfx, 1);
    EXPECT_EQ(m.worldmusicon[0], 1);
    EXPECT_EQ(m.worldmusicon[1], 1);
    tapOn(m.SfxBtn.get());  // on
    EXPECT_EQ(mainMenu::state.togglesfx, 0);
    EXPECT_EQ(m.worldmusicon[0], 1);
    EXPECT_EQ(m.worldmusicon[1], 0);
    // the vibration row changes its setting only
    tapOn(m.VibrationBtn.get());
    EXPECT_EQ(mainMenu::state.togglevibration, 1);
    EXPECT_EQ(m.worldmusicon[0], 1);
}

// While a level is played the shop can open: the hidden menu changes its flags only, and the
// return from the level sets the main menu up again.
TEST_F(MainMenuFlow, TheShopDuringALevelLeavesTheHiddenMenuReadyForTheReturn) {
    boot();
    auto& m = menu();
    openLevelSelect(1);
    tapOn(m.levelBtn[0].get());
    h->seconds(1);
    ASSERT_FALSE(m.visible());
    h->clearMessages();
    h->send("blackscreenonp");
    EXPECT_FALSE(h->sent("logoanimation4"));  // the logo does not move while the menu is hidden
    EXPECT_EQ(m.MainMenuCheck, 0);
    EXPECT_EQ(m.BackCheck, 1);
    EXPECT_EQ(m.buttonnumber, 1);
    h->seconds(4.5);
    h->send("blockout");
    h->game().level(1)->setVisible(false);
    h->send("..home");
    h->seconds(5);
    EXPECT_TRUE(m.visible());
    EXPECT_TRUE(m.playBtn->visible());
    EXPECT_NEAR(m.playBtn->x(), 269.75, 0.01);
    EXPECT_TRUE(m.playBtn->touchable());
    EXPECT_LT(m.backBtn->x(), 0);  // parked off the stage
}

TEST_F(MainMenuFlow, AFreshDeviceStartsWithEverythingOn) {
    boot();
    EXPECT_EQ(mainMenu::state.togglemusic, 0);
    EXPECT_EQ(mainMenu::state.togglesfx, 0);
    EXPECT_EQ(mainMenu::state.togglevibration, 0);
    EXPECT_FALSE(eng::LocalStore::open(mainMenu::kMusicRecord).hasValue());
}

// A stored setting other than 0 or 1 is read as its default (on), and the toggle then works.
TEST_F(MainMenuFlow, ADamagedSettingIsReadAsOn) {
    boot();
    eng::LocalStore::open(mainMenu::kMusicRecord).write(7);
    eng::LocalStore::open(mainMenu::kSfxRecord).write(-1);
    eng::LocalStore::open(mainMenu::kVibrationRecord).write(0.5);
    h->restart();
    settleAfterLoading();
    auto& m = menu();
    EXPECT_EQ(mainMenu::state.togglemusic, 0);
    EXPECT_EQ(mainMenu::state.togglesfx, 0);
    EXPECT_EQ(mainMenu::state.togglevibration, 0);
    EXPECT_EQ(m.worldmusicon[0], 1);  // music counts as on
    tapOn(m.settingsBtn.get());
    h->seconds(0.5);
    EXPECT_EQ(m.togglesfxtext->text(), "Turn Off");
    tapOn(m.SfxBtn.get());
    EXPECT_EQ(mainMenu::state.togglesfx, 1);
    EXPECT_EQ(eng::LocalStore::open(mainMenu::kSfxRecord).value(), 1.0);
}

TEST_F(MainMenuFlow, LeaderboardOnGameCenterFollowsTheLastLevelSelect) {
    HarnessOptions o;
    o.family = svc::PlatformFamily::Ios;
    boot(o);
    auto& m = menu();
    auto lastBoard = [this]() -> std::string {
        std::string board;
        for (const auto& c : h->calls())
            if (c.op == "showLeaderboard" && !c.args.empty()) board = c.args[0];
        return board;
    };
    tapOn(m.leaderboardBtn.get());
    EXPECT_EQ(lastBoard(), svc::gameCenterLeaderboardId(1));
    ASSERT_TRUE(h->services().overlay.showing());
    closeOverlay();

    progress(31, 3);
    openLevelSelect(3);
    tapOn(m.backBtn.get());
    h->seconds(0.5);
    tapOn(m.backBtn.get());
    h->seconds(4.5);
    tapOn(m.leaderboardBtn.get());
    EXPECT_EQ(lastBoard(), svc::gameCenterLeaderboardId(3));
    closeOverlay();

    tapOn(m.achievementsBtn.get());
    bool achievementsShown = false;
    for (const auto& c : h->calls())
        if (c.op == "showAchievements") achievementsShown = true;
    EXPECT_TRUE(achievementsShown);

    // a world number outside the boards shows no board, but the tap still clicks
    mainMenu::state.worldnumber = 5;
    int shows = 0;
    for (const auto& c : h->calls())
        if (c.op == "showLeaderboard") ++shows;
    h->clearMessages();
    m.leaderboardBtn->dispatchEventWith(eng::EventType::Triggered, true);
    int showsAfter = 0;
    for (const auto& c : h->calls())
        if (c.op == "showLeaderboard") ++showsAfter;
    EXPECT_EQ(showsAfter, shows);
    EXPECT_TRUE(h->sent("menubutton"));
}

// The Achievements button's view lists every achievement the game reports, each with a title
// and a line, and one the game has reported shows unlocked, on either platform.
TEST_F(MainMenuFlow, TheAchievementsViewListsEveryAchievementTheGameReports) {
    // the Game Center ids the play field, the collision pass and the star awards send
    const std::vector<std::string> reported = {
        "steelball",  "multiball",   "fireball",        "initiationcomplete", "3X",          "stargate",
        "stargateii", "stargateiii", "allstar1",        "allstar2",           "allstar3",    "allstar4",
        "gravity",    "pop",         "thekeytosuccess", "accessgranted",      "diamondspop", "rainbow",
        "kaboom",     "kaboomii",    "marksman",        "marksmanii",         "marksmaniii", "marksmaniv",
        "Marksmanv",  "Marksmanvi",  "Marksmanvii",     "Marksmanviii"};
    for (auto family : {svc::PlatformFamily::Android, svc::PlatformFamily::Ios}) {
        h.reset();
        boot({.family = family});
        for (const std::string& earned : {std::string("kaboomii"), std::string("allstar3")}) {
            ASSERT_TRUE(ingame::reportAchievement(earned));
            h->step(2);
            tapOn(menu().achievementsBtn.get());
            const svc::OverlayView& v = h->services().overlay.current();
            ASSERT_EQ(v.kind, svc::OverlayKind::Achievements);
            ASSERT_EQ(v.rows.size(), reported.size());
            const auto& page = gameServicesPage().achievements;
            ASSERT_EQ(page.size(), reported.size());
            for (const std::string& id : reported) {
                const auto entry = std::find_if(page.begin(), page.end(), [&](const auto& a) { return a.id == id; });
                ASSERT_NE(entry, page.end()) << id << " is not on the game's page";
                EXPECT_FALSE(entry->title.empty() || entry->description.empty()) << id;
                const auto row =
                    std::find_if(v.rows.begin(), v.rows.end(), [&](const auto& r) { return r.title == entry->title; });
                ASSERT_NE(row, v.rows.end()) << id;
                EXPECT_EQ(row->detail, entry->description) << id;
                EXPECT_EQ(row->marked, id == "kaboomii" || (id == "allstar3" && earned == "allstar3")) << id;
            }
            closeOverlay();
        }
    }
}

TEST_F(MainMenuFlow, MenuTapsSendTheirAnalyticsLabels) {
    boot();
    auto& m = menu();
    progress(16, 2);
    openLevelSelect(2);
    tapOn(m.backBtn.get());
    h->seconds(0.2);
    tapOn(m.backBtn.get());
    h->seconds(4.5);
    tapOn(m.leaderboardBtn.get());
    closeOverlay();
    tapOn(m.achievementsBtn.get());
    closeOverlay();
    tapOn(m.settingsBtn.get());
    std::vector<std::string> labels;
    for (const auto& c : h->calls())
        if (c.service == "analytics" && c.op == "event" && c.args.size() >= 3 && c.args[0] == "Main Menu") {
            EXPECT_EQ(c.args[1], "Click");
            labels.push_back(c.args[2]);
        }
    const std::vector<std::string> expected = {"Play-Button", "World2-Button", "Leaderboard-Button",
                                               "Achievement-Button", "Settings-Button"};
    EXPECT_EQ(labels, expected);
    bool playGamesBoards = false;
    for (const auto& c : h->calls())
        if (c.op == "showLeaderboards") playGamesBoards = true;
    EXPECT_TRUE(playGamesBoards);
}

// The settings inset is stretched over the panel: its rim changes evenly down its sides, with
// no step where the picture's halves meet.
TEST_F(MainMenuFlow, TheSettingsInsetsRimRunsEvenlyDownItsSides) {
    boot();
    auto& m = menu();
    tapOn(m.settingsBtn.get());
    h->seconds(1.5);
    ASSERT_TRUE(m.settingsMenudent->visible());
    ASSERT_TRUE(h->render());
    const eng::Rect r = m.settingsMenudent->boundsInStage();
    // the brightest point across each side's rim, row by row, away from the rounded corners
    auto rim = [&](int x0, int y) {
        int best = 0;
        for (int x = x0; x < x0 + 6; ++x) {
            const eng::Color c = h->pixel(x, y);
            best = std::max(best, c.r + c.g + c.b);
        }
        return best;
    };
    for (int x0 : {static_cast<int>(r.x), static_cast<int>(r.right()) - 6}) {
        SCOPED_TRACE(x0);
        int steepest = 0, at = 0;
        for (int y = static_cast<int>(r.y + 40); y < static_cast<int>(r.bottom() - 40); ++y) {
            const int step = std::abs(rim(x0, y + 1) - rim(x0, y));
            if (step > steepest) steepest = step, at = y;
        }
        EXPECT_LE(steepest, 12) << "a step in the rim at y " << at;
    }
}

}  // namespace
}  // namespace orv
