#pragma once
// The stops of the road that the screen checks visit (the layout rules, the reference pictures,
// the tour): a fixture with a booted game and the few steps that lead from stop to stop, by taps
// where a player would tap. Where a stop needs a moment the road would take minutes to reach (a
// level won, the last ball lost), the step sets the game's state the way the play field would.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/runtime/Input.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "services/Ids.h"
#include "tests/game/mainroad_steps.h"
#include "tests/support/GameHarness.h"

namespace orv::test {

class ScreenStops : public ::testing::Test {
protected:
    void tap(const eng::DisplayObject* o) { ASSERT_TRUE(road::tapOn(h, o)) << "not on screen"; }
    void playTap() { h.tap(390.3, 423.6); }
    void continueTap() { h.tap(723.5, 445.05); }
    // Holds an arrow key until the id is sent.
    bool steerUntil(int key, const std::string& id) {
        h.keyDown(key);
        const bool ok = h.stepUntil([&] { return h.sent(id); }, 30 * 8);
        h.keyUp(key);
        return ok;
    }
    bool panelOpen() {
        return h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 15);
    }
    // Level 1's movement tutorial steered through, both halves: its start panel opens.
    bool throughTheMovementTutorial() {
        return h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 10) &&
               steerUntil(eng::key::Left, "removeleftsidetut") && steerUntil(eng::key::Right, "removerightsidetut") &&
               panelOpen();
    }
    // A card's Continue, and play goes on.
    bool continueToPlay() {
        continueTap();
        const bool on = h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 3);
        h.seconds(1);
        return on;
    }
    // In play: the pause menu, then its Restart: the confirmation.
    void pauseAndAskToRestart() {
        tap(overlayParts().pauseBtn.get());
        h.seconds(0.8);
        tap(overlay().pause().restartBtn.get());
        h.seconds(0.8);
    }
    // The last diamond block breaks; the tally counts up and the next-level button comes in.
    bool win() {
        test::run().diamondblocknumber = 0;
        return h.stepUntil([&] { return test::run().nxtlvl == 1; }, 30 * 3) && road::waitForTally(h);
    }
    // The last ball is lost with diamond blocks left, as the collision rules tell it: the first
    // continue offer comes in.
    void loseTheLastBall() {
        test::run().livesball = 0;
        test::run().diamondblocknumber = 4;
        h.send("Purchaselife");
        h.send("anstart");
        h.seconds(1.5);
    }
    // From the main menu at rest: the settings, the hearts, the diamond shop, the world select
    // and world 1's level select, calling stop at each with its name; the level select stays open.
    void sidePanelsAndSelects(const std::function<void(const std::string&)>& stop) {
        auto& menu = *h.game().screenmainMenu;
        auto& cs = *h.game().screencurrency;
        tap(menu.settingsBtn.get());
        h.seconds(1.2);
        stop("settings");
        tap(menu.backBtn.get());
        h.seconds(1.5);
        for (auto [plus, name] : {std::pair{cs.heartplus.get(), "hearts"}, std::pair{cs.currencyplus.get(), "shop"}}) {
            tap(plus);
            h.seconds(1.5);
            stop(name);
            h.tap(42, 452);  // the back arrow
            h.seconds(1.5);
        }
        tap(menu.playBtn.get());
        h.seconds(1.2);
        stop("world-select");
        tap(menu.worldBtn[0].get());
        h.seconds(1.5);
        stop("level-select");
    }
    // From the main menu at rest, as a new player: level 1's movement tutorial, its start panel,
    // the two colour cards, play (the ball steered left for a second) and the pause menu, calling
    // stop at each with its name; the pause menu stays open. False when the road broke off.
    bool levelOneAsANewPlayer(const std::function<void(const std::string&)>& stop) {
        if (!road::openLevel(h, 1) || !h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 10)) return false;
        h.seconds(0.8);
        stop("movement-tutorial");
        if (!steerUntil(eng::key::Left, "removeleftsidetut") || !steerUntil(eng::key::Right, "removerightsidetut") ||
            !panelOpen())
            return false;
        h.seconds(1);
        stop("level-start-panel");
        playTap();
        h.seconds(1);
        stop("colour-switch-card");
        continueTap();
        h.seconds(0.6);
        stop("colour-card");
        if (!continueToPlay()) return false;
        h.keyDown(eng::key::Left);
        h.seconds(1);
        h.keyUp(eng::key::Left);
        stop("level-1-in-play");
        if (!road::tapOn(h, overlayParts().pauseBtn.get())) return false;
        h.seconds(0.8);
        stop("pause");
        return true;
    }
    // A player who has reached level 3 with the Steel Ball open: level 3's start panel, at rest.
    bool levelThreesPanel() {
        if (!road::toMenu(h)) return false;
        ingame::so().set_thelevel(3);
        ingame::so().set_tutorialboostcheck(1);
        if (!road::openLevel(h, 3) || !panelOpen()) return false;
        h.seconds(1.5);
        return true;
    }
    // In play: the pause menu's Home, then End Game: back to the main menu at rest.
    bool endGameForTheMenu() {
        if (!road::tapOn(h, overlayParts().pauseBtn.get())) return false;
        h.seconds(0.8);
        if (!road::tapOn(h, overlay().pause().homeBtn.get())) return false;
        h.seconds(0.8);
        if (!road::tapOn(h, overlay().pause().homeBtn1.get())) return false;
        return h.stepUntil([&] { return road::takesTouches(h.game().screenmainMenu->playBtn.get()); }, 30 * 10) &&
               (h.seconds(4), true);
    }
    // What the game services hold for a player some way in, reported as the play field reports
    // it: the first two boosters tried, level 1 won with three stars, a best of 1,800 in world 1;
    // on Game Center a report of the 11th star under way too (the views show progress where a
    // report gives a percentage).
    void someGameServiceRecords() {
        auto& s = h.services();
        const char* ids[] = {"steelball", "multiball", "3X"};
        if (s.playGames && s.playGames->isSupported()) {
            for (const char* id : ids) s.playGames->unlockAchievement(svc::playGamesAchievementId(id));
            s.playGames->submitScore(svc::playGamesLeaderboardId(1), 1800);
        } else if (s.gameCenter && s.gameCenter->isSupported()) {
            for (const char* id : ids) s.gameCenter->reportAchievement(id, 100);
            s.gameCenter->reportAchievement("stargate", 45);
            s.gameCenter->reportScore(svc::gameCenterLeaderboardId(1), 1800);
        }
        h.step(2);
    }
    void press(int key) {
        h.keyDown(key);
        h.step(1);
        h.keyUp(key);
        h.step(1);
    }
    // From the main menu at rest: the Leaderboard button's view, then the Achievements button's
    // page by page (Page Down), each closed by a tap; stop is called at each with its name.
    void gameServiceViews(const std::function<void(const std::string&)>& stop) {
        auto& menu = *h.game().screenmainMenu;
        tap(menu.leaderboardBtn.get());
        h.seconds(0.5);
        stop("leaderboards");
        h.tap(400, 240);
        h.seconds(0.5);
        tap(menu.achievementsBtn.get());
        h.seconds(0.5);
        stop("achievements");
        for (int page = 2; page <= 5; ++page) {
            press(eng::key::PageDown);
            stop("achievements, page " + std::to_string(page));
        }
        h.tap(400, 240);
        h.seconds(0.5);
    }
    ingamemenuscreens::Fields& m() { return ingamemenuscreens::state; }
    ingamemenuscreens& overlay() { return *h.game().ingamemenu; }

    GameHarness h;
};

}  // namespace orv::test
