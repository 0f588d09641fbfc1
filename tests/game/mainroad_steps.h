#pragma once
// Steps of the main road through real input only (taps at what the screen shows, the autopilot
// steering), shared by the headless road, the road in a window and the memory benchmark. Each
// step reads the game's state to know where to tap and when the screen is ready; none writes it.

#include <array>
#include <ostream>
#include <string>

#include "engine/display/Button.h"
#include "engine/display/TextField.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/Savegame.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "tests/support/Autopilot.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test::road {

// Shown on the stage: the object and all its parents visible and not faded out.
inline bool shown(const eng::DisplayObject* o) {
    if (!o) return false;
    for (const eng::DisplayObject* p = o; p; p = p->parent())
        if (!p->visible() || p->alpha() < 0.05) return false;
    return true;
}

// A tap at the middle of what the player sees of o; false (and no tap) when o is not on screen.
inline bool tapOn(GameHarness& h, const eng::DisplayObject* o) {
    if (!shown(o)) return false;
    const eng::Rect r = o->boundsInStage();
    h.tap(r.x + r.width / 2, r.y + r.height / 2);
    return true;
}

// From the launch through the splash and loading to the main menu at rest.
inline bool toMenu(GameHarness& h) {
    if (!h.runUntilLoaded()) return false;
    if (!h.stepUntil([&] { return h.sent("loadedgame1"); }, 30 * 10)) return false;
    h.seconds(4.5);
    return true;
}

// The three settings toggles' labels, music, sound effects, vibration.
inline std::array<std::string, 3> settingsLabels(GameHarness& h) {
    auto& menu = *h.game().screenmainMenu;
    return {menu.togglemusictext->text(), menu.togglesfxtext->text(), menu.togglevibrationtext->text()};
}

// Opens the settings from the main menu; `toggle` taps each of the three toggles once; then
// back to the main menu. Returns the labels the open panel showed last (empty ones when the
// panel or a toggle could not be reached).
inline std::array<std::string, 3> visitSettings(GameHarness& h, bool toggle) {
    auto& menu = *h.game().screenmainMenu;
    if (!tapOn(h, menu.settingsBtn.get())) return {};
    h.seconds(1.2);
    if (!shown(menu.settingsMenu.get())) return {};
    if (toggle)
        for (eng::Button* b : {menu.MusicBtn.get(), menu.SfxBtn.get(), menu.VibrationBtn.get()}) {
            if (!tapOn(h, b)) return {};
            h.seconds(0.3);
        }
    const auto labels = settingsLabels(h);
    if (!tapOn(h, menu.backBtn.get())) return {};
    h.seconds(1.5);
    return labels;
}

// From the main menu at rest: Play, world 1, then the cell of level n (1-15).
inline bool openLevelSelect(GameHarness& h) {
    auto& menu = *h.game().screenmainMenu;
    if (!tapOn(h, menu.playBtn.get())) return false;
    h.seconds(1.2);
    if (!tapOn(h, menu.worldBtn[0].get())) return false;
    h.seconds(1.2);
    return h.sent("bg1");
}

inline bool openLevel(GameHarness& h, int n) {
    if (!openLevelSelect(h)) return false;
    h.clearMessages();
    return tapOn(h, h.game().screenmainMenu->levelBtn[static_cast<std::size_t>(n - 1)].get()) &&
           h.sent("level" + std::to_string(n));
}

// On the result panel, once the tally has ended: the next-level button opens level n + 1.
inline bool nextLevel(GameHarness& h, int n) {
    h.clearMessages();
    return tapOn(h, overlayParts().nextlevelBtn.get()) && h.sent("level" + std::to_string(n + 1));
}

// Shown, of a size a finger can meet, and taking touches.
inline bool takesTouches(const eng::DisplayObject* o) {
    if (!shown(o)) return false;
    const eng::Rect r = o->boundsInStage();
    if (r.width < 1 || r.height < 1) return false;
    for (const eng::DisplayObject* p = o; p; p = p->parent())
        if (!p->touchable()) return false;
    return true;
}

// The answer the level's panels wait for, if one can be given now: a card's Continue, the
// booster the activation card points at, a booster unlock card's slot and then its "FREE!".
inline eng::DisplayObject* panelAnswer(GameHarness& h) {
    ingamemenuscreens* menu = h.game().ingamemenu.get();
    auto ready = [](eng::DisplayObject* o) { return o && o->alpha() > 0.9 && takesTouches(o); };
    if (ready(overlayParts().continueBtn.get())) return overlayParts().continueBtn.get();
    if (overlayParts().tutorialtext1 && overlayParts().tutorialtext1->alpha() > 0.5 &&
        overlayParts().tutorialtext1->text() == "Tap boost to activate")
        for (eng::Button* b : {overlayParts().activateboosterBtns[0].get(), overlayParts().activateboosterBtns[1].get(),
                               overlayParts().activateboosterBtns[2].get()})
            if (ready(b)) return b;
    const std::array<eng::Button*, 3> slots{overlayParts().boosterBtns[0].get(), overlayParts().boosterBtns[1].get(),
                                            overlayParts().boosterBtns[2].get()};
    for (int k = 1; k <= 3; ++k) {
        if (!menu || !menu->unlockTutorialRuns(k)) continue;
        if (takesTouches(slots[static_cast<std::size_t>(k - 1)])) return slots[static_cast<std::size_t>(k - 1)];
        if (ready(menu->buyboostBtn())) return menu->buyboostBtn();
    }
    return nullptr;
}

// After the next-level button: the level-start panel's Play and the cards, until play starts.
// (The last win's flag stays up until this launch, and the autopilot takes a level with that
// flag up for won.)
inline bool launch(GameHarness& h, int maxFrames = 30 * 40) {
    InGame* field = h.game().screenInGame.get();
    ingamemenuscreens* menu = h.game().ingamemenu.get();
    double lastX = -1, lastY = -1;
    int steady = 0;
    for (int f = 0; f < maxFrames && field->levelWon; ++f) {
        eng::DisplayObject* answer = panelAnswer(h);
        // Play once the panel has come to rest (it pulses in place while it waits)
        eng::Button* play = menu->levelstartBtn();
        if (!answer && takesTouches(play)) {
            steady = play->x() == lastX && play->y() == lastY ? steady + 1 : 0;
            lastX = play->x();
            lastY = play->y();
            if (steady >= 3) answer = play;
        }
        if (!answer) {
            h.step();
            continue;
        }
        tapOn(h, answer);
        h.seconds(0.3);
        steady = 0;
    }
    return !field->levelWon;
}

// The autopilot answers the panels and steers until the open level is won.
inline bool playToWin(GameHarness& h, Autopilot& pilot, int maxFrames = 30 * 360) {
    InGame* field = h.game().screenInGame.get();
    if (!launch(h)) return false;
    for (int f = 0; f < maxFrames && !field->levelWon; ++f) pilot.step();
    return field->levelWon;
}

// After a win: until the tally has counted up and the next-level button has grown in.
inline bool waitForTally(GameHarness& h) {
    return h.stepUntil(
        [&] {
            const auto& g = test::run();
            return g.totalscorenumcountinc >= g.totalscorenumcount && overlayParts().nextlevelBtn->touchable() &&
                   overlayParts().nextlevelBtn->alpha() == 1;
        },
        30 * 60);
}

// The big stars over the result panel.
inline int starsShown() {
    auto& c = game()->screencurrency->stars;
    int n = 0;
    for (const eng::DisplayObject* s : {c.leftstar.get(), c.middlestar.get(), c.rightstar.get()})
        n += shown(s) && s->alpha() > 0.9;
    return n;
}

// What the player has earned, as the save record holds it.
struct Progress {
    int thelevel = 0;
    std::array<double, 2> stars{}, scores{};  // levels 1 and 2
    double diamonds = 0;
    std::array<double, 3> settings{};  // music, sound effects, vibration (0 on, 1 off)
};

inline Progress progress() {
    Savegame so;
    const auto& s = mainMenu::state;
    return {so.thelevel(),
            {so.levelstarsnum(1), so.levelstarsnum(2)},
            {so.levelscore(1), so.levelscore(2)},
            so.globalcurrency(),
            {s.togglemusic, s.togglesfx, s.togglevibration}};
}

inline bool operator==(const Progress& a, const Progress& b) {
    return a.thelevel == b.thelevel && a.stars == b.stars && a.scores == b.scores && a.diamonds == b.diamonds &&
           a.settings == b.settings;
}

inline std::ostream& operator<<(std::ostream& os, const Progress& p) {
    return os << "level " << p.thelevel << ", stars " << p.stars[0] << "/" << p.stars[1] << ", scores " << p.scores[0]
              << "/" << p.scores[1] << ", diamonds " << p.diamonds << ", settings " << p.settings[0] << p.settings[1]
              << p.settings[2];
}

}  // namespace orv::test::road
