// Every screen of the road reads right: at each stop (the start-up, the menus and their side
// panels, the level-start panel in each of its forms, the booster panels and cards, play, pause
// and its confirmations, the result, the continue offers, after a Restart) every text the player
// sees lies inside its box and its button, is not cut off and overlaps no other text (the rules
// of layout_check.h). A fault names the stop, the two things and their rectangles.
// ORV_LAYOUT_DIR=DIR keeps a picture of each stop there.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/runtime/Input.h"
#include "game/Savegame.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/overlay/OverlayParts.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "game/screens/shell/closebtn.h"
#include "game/screens/shell/gameLogo.h"
#include "services/LocalBilling.h"
#include "services/LocalServices.h"
#include "tests/game/layout_check.h"
#include "tests/game/mainroad_steps.h"
#include "tests/game/screen_stops.h"
#include "tests/support/Autopilot.h"
#include "tests/support/GameHarness.h"

namespace orv::test {
namespace {

using road::shown;

class ScreenLayout : public ScreenStops {
protected:
    // The layout rules at this moment, under the stop's name.
    void look(const std::string& screen) {
        const auto f = layout::faults(screen, h);
        EXPECT_TRUE(f.empty()) << layout::listed(f);
        ++stops;
        if (const char* dir = std::getenv("ORV_LAYOUT_DIR"); dir && *dir) {
            std::filesystem::create_directories(dir);
            char n[8];
            std::snprintf(n, sizeof n, "%02d-", stops);
            h.screenshot(
                (std::filesystem::path(dir) / (::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                               std::string("-") + n + screen + ".png"))
                    .string());
        }
    }
    // What the player sees of a text (its glyphs) or a picture, on the stage.
    eng::Rect seen(const eng::DisplayObject* o) {
        for (const ShownThing& t : h.shownOnStage())
            if (t.object == o) return t.rect;
        ADD_FAILURE() << "not on screen";
        return {};
    }
    static std::string rect(const eng::Rect& r) { return layout::rectText(r); }
    // A card's line (the card text field faded in) reads across the top of the field.
    void cardLineShown(const std::string& card) {
        for (eng::TextField* t : {overlayParts().tutorialtext1.get(), overlayParts().tutorialtext2.get()}) {
            if (t->alpha() < 0.9) continue;
            const eng::Rect r = seen(t);
            EXPECT_TRUE(r.y > 60 && r.bottom() < 140 && r.width > 0)
                << card << ": \"" << t->text() << "\" at " << rect(r);
            return;
        }
        ADD_FAILURE() << card << ": no line shown";
    }
    // From a fresh save: level 1 won by the autopilot, the tally, Next: level 2's panel is open.
    bool toLevelTwoAfterAWin() {
        if (!road::toMenu(h) || !road::openLevel(h, 1)) return false;
        Autopilot pilot(h, AutopilotOptions{.seed = 1});
        InGame* field = h.game().screenInGame.get();
        for (int f = 0; f < 30 * 360 && !field->levelWon; ++f) pilot.step();
        h.keyUp(eng::key::Left);
        h.keyUp(eng::key::Right);
        return field->levelWon && road::waitForTally(h) && road::nextLevel(h, 1) && panelOpen();
    }

    int stops = 0;
};

// ---------------------------------------------------------------- the check itself

// Each rule on a small made-up screen: what it finds, named with the screen, the things and
// their rectangles.
TEST_F(ScreenLayout, TheCheckNamesTheScreenTheThingsAndTheirRectangles) {
    eng::Button plate(nullptr);  // the placeholder picture, 32 x 32 at (0, 0)
    plate.setName("plate");
    auto text = [](const std::string& t, eng::Rect ink, eng::Rect box, const eng::Button* b = nullptr) {
        ShownThing s;
        s.isText = true;
        s.text = t;
        s.rect = ink;
        s.box = box;
        s.button = b;
        if (b) s.face = {0, 0, 32, 32};
        return s;
    };
    ShownThing icon;
    icon.rect = icon.box = {20, 8, 10, 10};
    icon.button = &plate;
    icon.face = {0, 0, 32, 32};
    ShownThing cut = text("Cut", {0, 100, 20, 10}, {0, 100, 20, 10});
    cut.complete = false;
    // a text broken over two lines, the second of the given width
    auto broken = [&](double second, bool wrapped = true) {
        ShownThing t = text("Two lines", {0, 200, 100, 24}, {0, 200, 100, 24});
        t.lines = {{0, 200, 100, 12}, {(100 - second) / 2, 212, second, 12}};
        t.wrapped = wrapped;
        return t;
    };
    const struct {
        const char* what;
        std::vector<ShownThing> screen;
        std::vector<std::string> found;  // parts of the one fault line
    } cases[] = {
        {"two texts overlap",
         {text("A", {0, 0, 20, 10}, {0, 0, 40, 20}), text("B", {15, 5, 20, 10}, {10, 0, 40, 20})},
         {"s: text \"A\" (0.0, 0.0 20.0 x 10.0) overlaps text \"B\" (15.0, 5.0 20.0 x 10.0)"}},
        {"a text out of its box",
         {text("Wide", {-2, 0, 24, 10}, {0, 0, 20, 10})},
         {"s: text \"Wide\" (-2.0, 0.0 24.0 x 10.0) runs out of its box (0.0, 0.0 20.0 x 10.0)"}},
        {"a caption out of its button",
         {text("Long", {1, 10, 30, 10}, {0, 0, 32, 32}, &plate)},
         {"runs out of its button plate (0.0, 0.0 32.0 x 32.0)"}},
        {"a text cut off", {cut}, {"s: text \"Cut\" is cut off"}},
        {"an icon over its caption",
         {text("Go", {4, 10, 20, 10}, {0, 0, 32, 32}, &plate), icon},
         {"covers text \"Go\"", "on button plate"}},
        {"a label beside its button is held to its box", {text("Home", {0, 40, 30, 10}, {0, 36, 32, 20}, &plate)}, {}},
        {"a figure on its icon", {text("1", {22, 10, 6, 6}, {20, 8, 10, 10}, &plate), icon}, {}},
        {"texts that only touch",
         {text("A", {0, 0, 20, 10}, {0, 0, 20, 10}), text("B", {20, 0, 20, 10}, {20, 0, 20, 10})},
         {}},
        {"a word alone under a long line",
         {broken(20)},
         {"s: text \"Two lines\" leaves a short last line (40.0, 212.0 20.0 x 12.0) under a line (0.0, 200.0 100.0 x "
          "12.0)"}},
        {"lines broken evenly", {broken(80)}, {}},
        {"a short line of the text's own", {broken(20, false)}, {}},
        {"a line across the stage near its side",
         {text("Across", {8, 90, 784, 20}, {0, 90, 800, 28})},
         {"s: text \"Across\" (8.0, 90.0 784.0 x 20.0) runs within 16 points of the stage's side"}},
        {"a line across the stage with margins", {text("Across", {20, 90, 760, 20}, {20, 90, 760, 28})}, {}},
    };
    for (const auto& c : cases) {
        const auto f = layout::faults("s", c.screen);
        if (c.found.empty()) {
            EXPECT_TRUE(f.empty()) << c.what << layout::listed(f);
            continue;
        }
        ASSERT_EQ(f.size(), 1u) << c.what << layout::listed(f);
        for (const std::string& part : c.found) EXPECT_NE(f[0].find(part), std::string::npos) << c.what << ": " << f[0];
    }
}

// ---------------------------------------------------------------- the faults a player met

// Fresh save, level 1 won, Next; on level 2 the Steel Ball's slot, "FREE!", Play, Continue,
// pause, Restart, Restart: the locks come back on their slots, where they stood the first time.
TEST_F(ScreenLayout, LocksStayOnTheirSlotsAfterARestart) {
    ASSERT_TRUE(toLevelTwoAfterAWin());
    h.seconds(1.5);
    const eng::Rect lock2 = seen(overlayParts().boosterlocks[1].get()),
                    lock3 = seen(overlayParts().boosterlocks[2].get());
    tap(overlayParts().boosterBtns[0].get());
    h.seconds(0.6);
    tap(overlay().buyboostBtn());  // "FREE!"
    h.seconds(1);
    playTap();
    h.seconds(1.5);
    tap(overlayParts().activateboosterBtns[0].get());
    h.seconds(0.6);
    ASSERT_TRUE(continueToPlay());
    pauseAndAskToRestart();
    h.clearMessages();
    tap(overlay().pause().restartBtn1.get());
    ASSERT_TRUE(panelOpen());
    h.seconds(1.5);
    // a slot on the open panel: its button's picture centred on its place
    auto slotRect = [](int k) {
        const double w = 76.95, hh = 80.55;
        return eng::Rect{igm::kBoosterX[k] - w / 2, igm::kBoosterOpenY - hh / 2, w, hh};
    };
    const struct {
        const char* name;
        eng::Image* lock;
        eng::Rect slot;
        eng::Rect first;
    } locks[] = {{"lock 2", overlayParts().boosterlocks[1].get(), slotRect(1), lock2},
                 {"lock 3", overlayParts().boosterlocks[2].get(), slotRect(2), lock3}};
    for (const auto& l : locks) {
        const eng::Rect now = seen(l.lock), slot = l.slot;
        EXPECT_NEAR(now.x, l.first.x, 0.5) << l.name << " at " << rect(now) << ", first at " << rect(l.first);
        EXPECT_NEAR(now.y, l.first.y, 0.5) << l.name << " at " << rect(now) << ", first at " << rect(l.first);
        const eng::Rect over = now.intersection(slot);
        EXPECT_GT(over.width * over.height, 0.9 * slot.width * slot.height)
            << l.name << " at " << rect(now) << " off its slot " << rect(slot);
    }
    // booster 1's stock figure is not under a lock
    const eng::Rect stock = seen(m().boosterquantity[0].get());
    for (const auto& l : locks) EXPECT_TRUE(seen(l.lock).intersection(stock).empty()) << l.name;
}

// The three unlock cards (levels 2, 4 and 6 at their first arrival), with the art of 800 x 480
// and of a larger window: the card's two lines do not run over the panel's texts, across the
// inset's lower rim or over the booster slots and locks.
TEST_F(ScreenLayout, TheUnlockCardsLinesClearThePanelsTextsAndTheInsetsRim) {
    constexpr double kRim = 6;  // the inset's lower rim, drawn within this much of its picture's edge
    const struct {
        int level;
        const char* first;
    } cards[] = {{2, "Boosts are a great way of helping you complete levels and of course are so much fun!"},
                 {4, "A new Boost has been unlocked!"},
                 {6, "A new Boost has been unlocked!"}};
    bool first = true;
    for (const int width : {800, 1200})
        for (const auto& c : cards) {
            if (!first) h.restart({.pictureWidth = width, .pictureHeight = width * 3 / 5});
            first = false;
            ASSERT_TRUE(road::toMenu(h));
            const int k = c.level / 2;  // the booster the card brings in
            ingame::so().set_thelevel(c.level);
            ingame::so().set_tutorialboostcheck(k - 1);
            ingame::so().set_tutorialdone(k - 1);
            ASSERT_TRUE(road::openLevel(h, c.level));
            ASSERT_TRUE(panelOpen());
            h.seconds(1.5);
            const std::string card =
                "level " + std::to_string(c.level) + "'s card, " + std::to_string(width) + " wide: ";
            ASSERT_EQ(overlayParts().tutorialtext1->text(), c.first) << card;
            ASSERT_EQ(overlayParts().tutorialtext2->text(), "Let's try one out!") << card;
            const eng::Rect inset = overlayParts().levelstartscreendent->boundsInStage();
            for (eng::TextField* line : {overlayParts().tutorialtext1.get(), overlayParts().tutorialtext2.get()}) {
                const eng::Rect r = seen(line);
                const std::string said = card + "\"" + line->text() + "\" " + rect(r);
                for (eng::TextField* panel :
                     {overlayParts().leveltext.get(), overlayParts().currentlevelscoretext.get(),
                      overlayParts().currentlevelscore.get(), m().boosterquantity[0].get()})
                    EXPECT_TRUE(r.intersection(seen(panel)).empty())
                        << said << " over \"" << panel->text() << "\" " << rect(seen(panel));
                EXPECT_TRUE(r.bottom() <= inset.bottom() - kRim || r.y >= inset.bottom())
                    << said << " across the inset's lower rim " << rect(inset);
                // the slots' faces (a button's picture, not its stock figure) and the locks
                std::vector<eng::Rect> slots;
                for (eng::Button* b : {overlayParts().boosterBtns[0].get(), overlayParts().boosterBtns[1].get(),
                                       overlayParts().boosterBtns[2].get()})
                    if (b->visible())
                        slots.push_back(b->transformationTo(nullptr).applyBounds(
                            {0, 0, b->upState()->width(), b->upState()->height()}));
                for (eng::Image* l : {overlayParts().boosterlocks[0].get(), overlayParts().boosterlocks[1].get(),
                                      overlayParts().boosterlocks[2].get()})
                    if (l->visible()) slots.push_back(l->boundsInStage());
                for (const eng::Rect& slot : slots)
                    EXPECT_TRUE(r.intersection(slot).empty()) << said << " over a slot " << rect(slot);
            }
        }
}

// The level-start panel: "Level Score:" on one line, the best score well inside the inset, the
// title above the inset, and the same layout when the booster panel gives way to it again.
TEST_F(ScreenLayout, TheLevelStartPanelKeepsOneLayout) {
    ASSERT_TRUE(levelThreesPanel());
    EXPECT_EQ(overlayParts().currentlevelscoretext->layout().numLines, 1);
    const eng::Rect inset = overlayParts().levelstartscreendent->boundsInStage();
    const eng::Rect title = seen(overlayParts().leveltext.get()),
                    label = seen(overlayParts().currentlevelscoretext.get()),
                    score = seen(overlayParts().currentlevelscore.get());
    EXPECT_LE(title.bottom(), inset.y) << "title " << rect(title) << ", inset " << rect(inset);
    EXPECT_GE(inset.bottom() - score.bottom(), 8) << "score " << rect(score) << ", inset " << rect(inset);
    EXPECT_TRUE(layout::inside(label, inset)) << "label " << rect(label) << ", inset " << rect(inset);

    tap(overlayParts().boosterBtns[0].get());
    h.seconds(0.6);
    tap(closeButton());
    h.seconds(1);
    const struct {
        const char* name;
        eng::TextField* text;
        eng::Rect first;
        double slack;  // the two places of the title differ by 2.45 points
    } texts[] = {{"title", overlayParts().leveltext.get(), title, 2.5},
                 {"label", overlayParts().currentlevelscoretext.get(), label, 0.5},
                 {"score", overlayParts().currentlevelscore.get(), score, 0.5}};
    for (const auto& t : texts) {
        const eng::Rect now = seen(t.text);
        EXPECT_NEAR(now.x, t.first.x, t.slack) << t.name << " " << rect(now) << ", first " << rect(t.first);
        EXPECT_NEAR(now.y, t.first.y, t.slack) << t.name << " " << rect(now) << ", first " << rect(t.first);
        EXPECT_NEAR(now.width, t.first.width, 0.5) << t.name << " " << rect(now) << ", first " << rect(t.first);
    }
}

// From level 8 on a run can cost a heart: the heart beside "Play!" leaves its letters clear.
TEST_F(ScreenLayout, TheHeartCostLeavesPlayReadable) {
    ASSERT_TRUE(road::toMenu(h));
    ingame::so().set_thelevel(9);
    ingame::so().set_tutorialboostcheck(4);
    ASSERT_TRUE(road::openLevel(h, 8));
    ASSERT_TRUE(panelOpen());
    h.seconds(1.5);
    const eng::Rect heart = seen(overlay().heart()), caption = seen(overlayParts().playbtntext.get());
    EXPECT_EQ(overlayParts().playbtntext->text(), "Play!");
    EXPECT_TRUE(heart.intersection(caption).empty()) << "heart " << rect(heart) << ", \"Play!\" " << rect(caption);
    const auto f = layout::faults("level 8 start panel", h);
    EXPECT_TRUE(f.empty()) << layout::listed(f);
}

// Captions inside their buttons, icons clear of them, "Loading" clear of its bar.
TEST_F(ScreenLayout, LabelsKeepToTheirButtonsAndBars) {
    // "Loading" above the bar, every step of the way
    const eng::DisplayObject* logo = h.game().gamelogo.get();
    ASSERT_NE(logo, nullptr);
    const eng::TextField* loading = nullptr;
    const eng::Image* bar = nullptr;
    ASSERT_TRUE(h.stepUntil(
        [&] {
            for (const ShownThing& t : h.shownOnStage()) {
                if (t.isText && t.text == "Loading") loading = dynamic_cast<const eng::TextField*>(t.object);
                if (!t.isText && static_cast<const eng::DisplayObject*>(t.object->parent()) == logo &&
                    t.rect.width > 250)
                    bar = dynamic_cast<const eng::Image*>(t.object);
            }
            return loading && bar;
        },
        30 * 10));
    EXPECT_LE(seen(loading).bottom(), bar->boundsInStage().y)
        << "\"Loading\" " << rect(seen(loading)) << ", bar " << rect(bar->boundsInStage());

    ASSERT_TRUE(road::toMenu(h));
    auto& menu = *h.game().screenmainMenu;
    auto captionFits = [&](const eng::Button* b, const std::string& where) {
        const auto f = layout::faults(where, h);
        for (const std::string& line : f)
            if (line.find("\"" + b->text() + "\"") != std::string::npos) ADD_FAILURE() << line;
    };
    for (const eng::Button* b : {menu.leaderboardBtn.get(), menu.achievementsBtn.get()}) captionFits(b, "main menu");

    auto& cs = *h.game().screencurrency;
    tap(cs.currencyplus.get());
    h.seconds(1.5);
    const eng::Rect gem = seen(cs.buyBtnDiamond[5].get()), free = seen(cs.buyBtn[5]->label());
    EXPECT_TRUE(gem.intersection(free).empty()) << "diamond " << rect(gem) << ", \"FREE!\" " << rect(free);
    h.tap(42, 452);
    h.seconds(1.5);

    // the cards' Continue, the restart confirmation
    ASSERT_TRUE(road::openLevel(h, 1));
    ASSERT_TRUE(throughTheMovementTutorial());
    h.seconds(1);
    playTap();
    h.seconds(1);
    captionFits(overlayParts().continueBtn.get(), "colour switch card");
    continueTap();
    h.seconds(0.6);
    ASSERT_TRUE(continueToPlay());
    pauseAndAskToRestart();
    captionFits(overlay().pause().restartBtn1.get(), "restart confirmation");

    // the continue offer's Continue after the last ball
    tap(overlay().pause().playonBtn.get());
    h.seconds(1);
    ingame::so().set_thelevel(9);
    loseTheLastBall();
    captionFits(cs.continueBtn.get(), "another chance");
}

// The HUD counters' figures stay on the clear part of their plates, between the round icon at
// the left and the plus button, whatever the balance: a bought pack takes it to four digits.
TEST_F(ScreenLayout, TheCountersFiguresClearTheirIconsAtAnyBalance) {
    ASSERT_TRUE(road::toMenu(h));
    auto& cs = *h.game().screencurrency;
    constexpr double kDiscRight = 71;  // the counter plate's round icon, from its left edge
    constexpr double kPlusMargin = 2;  // the plus's circle, in from its picture's left edge
    auto clear = [&](const eng::TextField* figure, const eng::Button* plate, const eng::Button* plus,
                     const std::string& what) {
        const eng::Rect seenFigure = seen(figure), seenPlus = plus->boundsInStage();
        const double plusLeft = seenPlus.x + kPlusMargin;
        const double discRight = plate->boundsInStage().x + kDiscRight;
        EXPECT_GE(seenFigure.x, discRight) << what << " \"" << figure->text() << "\" " << rect(seenFigure)
                                           << " runs over the icon, which ends at x " << discRight;
        EXPECT_LE(seenFigure.right(), plusLeft) << what << " \"" << figure->text() << "\" " << rect(seenFigure)
                                                << " runs under the plus " << rect(seenPlus);
        EXPECT_LT(seenFigure.height, figure->fontSize() * 1.5)
            << what << " \"" << figure->text() << "\" " << rect(seenFigure) << " is broken over lines";
    };
    for (double balance : {0.0, 7.0, 50.0, 999.0, 2050.0, 12345.0, 123456.0, 99999999.0}) {
        ingame::so().set_globalcurrency(balance);
        h.seconds(0.1);
        clear(cs.currencytext.get(), cs.currency.get(), cs.currencyplus.get(), "diamonds");
    }
    ingame::so().set_heartlives(2);
    for (const char* countdown : {"1:05", "29:59"}) {
        cs.hearttime->setText(countdown);
        h.seconds(0.1);
        clear(cs.hearttime.get(), cs.heartback.get(), cs.heartplus.get(), "heart countdown");
    }
}

// Each plus button goes with its counter through every slide of the HUD (in from the left,
// out again, the heart parts alone): it stands on its counter's plate where the counter puts
// it, and it shows only while its counter's figure shows, never alone at the stage's edge.
TEST_F(ScreenLayout, ThePlusButtonsGoWithTheirCountersThroughTheSlides) {
    ASSERT_TRUE(road::toMenu(h));
    auto& cs = *h.game().screencurrency;
    struct Counter {
        const char* name;
        eng::Button* plate;
        eng::Button* plus;
        const eng::TextField* figure;
        eng::Point in, out;  // the plus's place on the plate: shown and parked
    };
    const Counter counters[] = {{"diamonds",
                                 cs.currency.get(),
                                 cs.currencyplus.get(),
                                 cs.currencytext.get(),
                                 {159.25 - 10, 28.6 - 13.15},
                                 {-60.75 + 210, 28.6 - 13.15}},
                                {"hearts",
                                 cs.heartback.get(),
                                 cs.heartplus.get(),
                                 cs.hearttime.get(),
                                 {159.25 - 9, 111.95 - 95},
                                 {-60.75 + 210, 111.95 - 95}}};
    const eng::Rect stage{0, 0, eng::kStageWidth, eng::kStageHeight};
    auto onStage = [&](const eng::DisplayObject* o) {
        double alpha = 1;
        for (const eng::DisplayObject* p = o; p; p = p->parent()) alpha *= p->alpha();
        return road::shown(o) && alpha >= 0.05 && !stage.intersection(o->boundsInStage()).empty();
    };
    auto figureShows = [&](const eng::TextField* f) {
        for (const ShownThing& t : h.shownOnStage())
            if (t.object == f) return !stage.intersection(t.rect).empty();
        return false;
    };
    // Steps the road's seconds, looking at every frame; the first fault of each counter is told.
    auto watch = [&](const std::string& road, double seconds) {
        bool told[2] = {false, false};
        for (int f = 0; f < seconds * 30; ++f) {
            h.step(1);
            for (int k = 0; k < 2; ++k) {
                const Counter& c = counters[k];
                if (told[k]) continue;
                const double dx = c.plus->x() - c.plate->x(), dy = c.plus->y() - c.plate->y();
                const bool onPlate = dx >= std::min(c.in.x, c.out.x) - 0.5 && dx <= std::max(c.in.x, c.out.x) + 0.5 &&
                                     std::abs(dy - c.in.y) <= 0.5;
                const bool plusShows = onStage(c.plus), alone = plusShows && !figureShows(c.figure);
                if (onPlate && !alone) continue;
                told[k] = true;
                ADD_FAILURE() << road << ", frame " << f << ": the " << c.name << " plus at "
                              << rect(c.plus->boundsInStage())
                              << (onPlate ? " shows alone: its counter's figure \"" + c.figure->text() +
                                                "\" is off the stage"
                                          : " is off its plate at " + rect(c.plate->boundsInStage()));
            }
        }
    };
    auto& menu = *h.game().screenmainMenu;
    tap(menu.playBtn.get());
    watch("the main menu's Play", 1.5);
    tap(menu.backBtn.get());
    watch("back to the main menu", 3.5);
    ingame::so().set_thelevel(10);
    ingame::so().set_tutorialboostcheck(4);
    ingame::so().set_tutorialdone(3);
    ASSERT_TRUE(road::openLevel(h, 9));
    ASSERT_TRUE(panelOpen());
    watch("the level-start panel", 3.5);
    tap(cs.currencyplus.get());
    watch("the shop over the panel", 1.5);
    tap(closeButton());
    watch("the shop closed", 3.5);
    h.clearMessages();
    playTap();
    watch("Play", 2);
    ASSERT_TRUE(win());
    watch("the level won", 3.5);
    ASSERT_TRUE(road::nextLevel(h, 9));
    watch("the next level", 2);
    ASSERT_TRUE(panelOpen());
    watch("the next level's panel", 3.5);
}

TEST_F(ScreenLayout, StartUpTheMenuAndItsSidePanels) {
    // the splash and each step of the loading bar
    ASSERT_TRUE(h.stepUntil([&] { return !h.shownOnStage().empty(); }, 30 * 5));
    h.seconds(1);
    look("splash");
    for (int i = 1; i <= 20 && !h.sent("loadedgame"); ++i) {
        h.seconds(1);
        look("start-up, " + std::to_string(i) + " s after the splash");
    }
    ASSERT_TRUE(h.runUntilLoaded());
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("loadedgame1"); }, 30 * 10));
    h.seconds(4.5);
    look("main menu");

    auto& menu = *h.game().screenmainMenu;
    auto& cs = *h.game().screencurrency;
    sidePanelsAndSelects([&](const std::string& name) {
        look(name);
        if (name != "settings") return;
        for (eng::Button* b : {menu.MusicBtn.get(), menu.SfxBtn.get(), menu.VibrationBtn.get()}) {
            tap(b);
            h.seconds(0.3);
        }
        look("settings, all turned off");
    });
    tap(menu.backBtn.get());
    h.seconds(1.5);
    tap(menu.backBtn.get());
    h.seconds(1.5);

    // two hearts left: the time to the next one; none left: the buy button too
    for (int hearts : {2, 0}) {
        ingame::so().set_heartlives(hearts);
        h.seconds(1.2);
        tap(cs.heartplus.get());
        h.seconds(1.5);
        look("hearts, " + std::to_string(hearts) + " left");
        h.tap(42, 452);
        h.seconds(1.5);
    }

    ingame::so().set_thelevel(61);
    Savegame::state._theworld = 4;
    tap(menu.playBtn.get());
    h.seconds(1.2);
    look("world select, every world open");
    tap(menu.worldBtn[3].get());
    h.seconds(1.5);
    look("level select, world 4");
    // each level's number in the middle of its cell, one size for one and two digits
    const double size = menu.levelnum[0]->layout().fontSize;
    for (int i = 0; i < 15; ++i) {
        const eng::Rect cell = menu.levelBtn[static_cast<std::size_t>(i)]->boundsInStage();
        const eng::Rect number = seen(menu.levelnum[static_cast<std::size_t>(i)].get());
        EXPECT_TRUE(layout::inside(number, layout::inset(cell, 8, 8), 0, 0))
            << "level " << i + 1 << ": number " << rect(number) << " near the edge of its cell " << rect(cell);
        EXPECT_NEAR(number.y + number.height / 2, cell.y + cell.height / 2, 5)
            << "level " << i + 1 << ": number " << rect(number) << ", cell " << rect(cell);
        EXPECT_EQ(menu.levelnum[static_cast<std::size_t>(i)]->layout().fontSize, size) << "level " << i + 1;
    }
}

// The game services' views from the main menu, on both platforms, at 800 x 480 and with the
// art of a larger window: a new player's boards, then boards and achievements with some earned,
// page by page, and on Game Center a board nobody has scored on.
TEST_F(ScreenLayout, TheGameServicesViewsOnBothPlatformsAndScales) {
    const struct {
        svc::PlatformFamily family;
        const char* name;
        int width, height;
    } runs[] = {{svc::PlatformFamily::Android, "android", 800, 480},
                {svc::PlatformFamily::Ios, "ios", 800, 480},
                {svc::PlatformFamily::Android, "android 2x", 1200, 720},
                {svc::PlatformFamily::Ios, "ios 2x", 1200, 720}};
    bool first = true;
    for (const auto& run : runs) {
        if (!first) h.restart({.family = run.family, .pictureWidth = run.width, .pictureHeight = run.height});
        first = false;
        const std::string on = std::string(", ") + run.name;
        ASSERT_TRUE(road::toMenu(h)) << run.name;
        auto& menu = *h.game().screenmainMenu;
        if (run.width == 800) {
            tap(menu.leaderboardBtn.get());
            h.seconds(0.5);
            look("leaderboards, a new player" + on);
            h.tap(400, 240);
            h.seconds(0.5);
        }
        someGameServiceRecords();
        gameServiceViews([&](const std::string& name) { look(name + on); });
        if (run.family == svc::PlatformFamily::Ios) {
            mainMenu::state.worldnumber = 2;
            tap(menu.leaderboardBtn.get());
            h.seconds(0.5);
            look("world 2's board, nobody on it" + on);
            h.tap(400, 240);
            h.seconds(0.5);
        }
    }
}

// The ad network's offer wall from the shop, at 800 x 480 and with the art of a larger window:
// its offers with what each pays, one of them completed, and the wall with no offer left.
TEST_F(ScreenLayout, TheOfferWallWithOffersAndWithNoneLeft) {
    for (const int width : {800, 1200}) {
        const std::string at = ", " + std::to_string(width) + " wide";
        h.restart({.pictureWidth = width, .pictureHeight = width * 3 / 5});
        ASSERT_TRUE(road::toMenu(h));
        auto& cs = *h.game().screencurrency;
        auto& wall = *h.services().localAdNetwork();
        tap(cs.currencyplus.get());
        h.seconds(1.5);
        tap(cs.buyBtn[5].get());  // "FREE!"
        h.seconds(0.5);
        look("offer wall" + at);
        h.tap(400, 118);  // the first offer
        h.seconds(0.5);
        look("offer wall, an offer completed" + at);
        h.tap(400, 450);
        ASSERT_TRUE(h.stepUntil([&] { return cs.ErrorCheck == 1; }, 60));
        h.seconds(1);
        tap(cs.continueBtn1.get());
        h.seconds(1.5);
        wall.offers.clear();
        tap(cs.buyBtn[5].get());
        h.seconds(0.5);
        look("offer wall, no offers now" + at);
        h.tap(400, 118);
        h.seconds(0.5);
        EXPECT_FALSE(h.services().overlay.showing()) << width;
    }
}

// A new player's road through level 1 and into level 2, where the Steel Ball is brought in; then
// a Restart of level 2 from its pause menu.
TEST_F(ScreenLayout, ANewPlayersFirstLevelsCardsAndRestart) {
    ASSERT_TRUE(road::toMenu(h));
    ASSERT_TRUE(levelOneAsANewPlayer([&](const std::string& name) { look(name); }));
    tap(overlay().pause().homeBtn.get());
    h.seconds(0.8);
    look("quit confirmation");
    tap(overlay().pause().playonBtn.get());
    h.seconds(1);
    // the ball steered towards the skulls: their card; then no colour block left: the diamonds' card
    ASSERT_TRUE(steerUntil(eng::key::Left, "deathblocktut"));
    h.seconds(1);
    look("skull card");
    cardLineShown("skull card");
    ASSERT_TRUE(continueToPlay());
    test::run().colourblocknumber = 0;
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("diamondblocktut"); }, 30 * 2));
    h.seconds(1);
    look("diamond card");
    cardLineShown("diamond card");
    ASSERT_TRUE(continueToPlay());
    ASSERT_TRUE(win());
    look("level 1 complete");

    ASSERT_TRUE(road::nextLevel(h, 1));
    ASSERT_TRUE(panelOpen());
    h.seconds(1.5);
    look("Steel Ball unlock card");
    tap(overlayParts().boosterBtns[0].get());
    h.seconds(0.6);
    look("Steel Ball for free");
    tap(overlay().buyboostBtn());
    h.seconds(1);
    look("level 2 start panel after the free Steel Ball");
    playTap();
    h.seconds(1.5);
    look("tap boost to activate");
    tap(overlayParts().activateboosterBtns[0].get());
    h.seconds(0.6);
    look("the Steel Ball explained");
    ASSERT_TRUE(continueToPlay());
    pauseAndAskToRestart();
    look("restart confirmation");
    h.clearMessages();
    tap(overlay().pause().restartBtn1.get());
    ASSERT_TRUE(panelOpen());
    h.seconds(1.5);
    look("level 2 start panel after Restart");
}

// A player past level 7: the panel with all boosters and the heart cost, a booster's panel with
// its price, the shop over it, play, the in-play booster menu, a won level with balls left
// ("Continue!") and the offers after the last ball.
TEST_F(ScreenLayout, LaterLevelsTheirCostsAndTheOffers) {
    ASSERT_TRUE(road::toMenu(h));
    ingame::so().set_thelevel(10);
    ingame::so().set_tutorialboostcheck(4);
    ingame::so().set_tutorialdone(3);
    ingame::so().set_booster1activated(0);
    ASSERT_TRUE(road::openLevel(h, 9));
    ASSERT_TRUE(panelOpen());
    h.seconds(1.5);
    look("level 9 start panel, a run costs a heart");

    tap(overlayParts().boosterBtns[0].get());
    h.seconds(0.6);
    look("Steel Ball panel");
    tap(overlay().buyboostBtn());  // no diamonds: the shop
    h.seconds(1.5);
    look("shop over the Steel Ball panel");
    tap(closeButton());
    h.seconds(1);
    tap(overlayParts().activateBtn.get());
    h.seconds(0.3);
    tap(closeButton());
    h.seconds(1);
    look("level 9 start panel again");

    h.clearMessages();
    playTap();
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 4));
    h.seconds(1);
    look("level 9 in play");
    tap(overlayParts().activateboosterBtns[0].get());  // none left: the in-play booster menu
    h.seconds(1);
    look("in-play booster menu");
    tap(closeButton());
    h.seconds(1);

    ASSERT_TRUE(win());
    look("level 9 complete");
    ASSERT_TRUE(road::nextLevel(h, 9));
    ASSERT_TRUE(panelOpen());
    h.seconds(1.5);
    look("level 10 start panel, the run goes on");
    h.clearMessages();
    playTap();
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 4));
    h.seconds(1);

    loseTheLastBall();
    look("another chance");
    h.tap(488, 412);  // Miss out!
    h.seconds(1.5);
    look("last chance");
    h.tap(488, 412);
    h.seconds(1.5);
    look("fail");
}

// The Multi Ball's and the Fire Ball's unlock cards on levels 4 and 6, their free booster and its
// tutorial in play.
TEST_F(ScreenLayout, TheOtherBoostersUnlockCardsAndTutorials) {
    ASSERT_TRUE(road::toMenu(h));
    const std::array<eng::Button*, 3> slots{overlayParts().boosterBtns[0].get(), overlayParts().boosterBtns[1].get(),
                                            overlayParts().boosterBtns[2].get()};
    const std::array<eng::Button*, 3> inPlay{overlayParts().activateboosterBtns[0].get(),
                                             overlayParts().activateboosterBtns[1].get(),
                                             overlayParts().activateboosterBtns[2].get()};
    for (int k : {2, 3}) {
        const int level = 2 * k;  // 4 and 6
        ingame::so().set_thelevel(level);
        ingame::so().set_tutorialboostcheck(k - 1);
        ingame::so().set_tutorialdone(k - 1);
        ASSERT_TRUE(road::openLevel(h, level));
        ASSERT_TRUE(panelOpen());
        h.seconds(1.5);
        const std::string booster = k == 2 ? "Multi Ball" : "Fire Ball";
        look(booster + " unlock card");
        tap(slots[static_cast<std::size_t>(k - 1)]);
        h.seconds(0.6);
        look(booster + " for free");
        tap(overlay().buyboostBtn());
        h.seconds(1);
        playTap();
        h.seconds(1.5);
        look(booster + ": tap boost to activate");
        tap(inPlay[static_cast<std::size_t>(k - 1)]);
        h.seconds(0.6);
        look(booster + " explained");
        ASSERT_TRUE(continueToPlay());
        ASSERT_TRUE(endGameForTheMenu());
    }
}

// Every panel in each state it shows, with the art of 800 x 480 and of a larger window: the pause
// menu and its confirmations, each booster's panel as bought and the in-play booster menu, the
// heart screen with all, some and no hearts, the shop, and every dialog box.
TEST_F(ScreenLayout, EveryPanelInEachOfItsStatesAtBothScales) {
    for (const int width : {800, 1200}) {
        const std::string at = ", " + std::to_string(width) + " wide";
        // A player past level 7 on level 9's start panel, the game fresh each time.
        auto levelNine = [&](double diamonds) {
            h.restart({.pictureWidth = width, .pictureHeight = width * 3 / 5});
            if (!road::toMenu(h)) return false;
            ingame::so().set_thelevel(10);
            ingame::so().set_tutorialboostcheck(4);
            ingame::so().set_tutorialdone(3);
            ingame::so().set_globalcurrency(diamonds);
            ingame::so().set_heartlives(5);
            ingame::so().set_boosteron(1);  // the Steel Ball in the HUD slot, none in stock
            if (!road::openLevel(h, 9) || !panelOpen()) return false;
            h.seconds(1.5);
            return true;
        };
        auto play = [&] {
            h.clearMessages();
            playTap();
            return h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 4) && (h.seconds(1), true);
        };

        // the boosters' panels as bought, with a price and Activate
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(levelNine(0));
            const std::array<eng::Button*, 3> slots{overlayParts().boosterBtns[0].get(),
                                                    overlayParts().boosterBtns[1].get(),
                                                    overlayParts().boosterBtns[2].get()};
            tap(slots[static_cast<std::size_t>(k)]);
            h.seconds(0.6);
            look("booster " + std::to_string(k + 1) + "'s panel" + at);
        }

        // the pause menu, its confirmations, the in-play booster menu
        ASSERT_TRUE(levelNine(40));
        ASSERT_TRUE(play());
        tap(overlayParts().pauseBtn.get());
        h.seconds(0.8);
        look("pause" + at);
        tap(overlay().pause().homeBtn.get());
        h.seconds(0.8);
        look("quit confirmation" + at);
        tap(overlay().pause().playonBtn.get());
        h.seconds(1);
        pauseAndAskToRestart();
        look("restart confirmation" + at);
        tap(overlay().pause().playonBtn.get());
        h.seconds(1);
        tap(overlayParts().activateboosterBtns[0].get());  // none left: the in-play booster menu
        h.seconds(1);
        look("in-play booster menu" + at);
        tap(closeButton());
        h.seconds(1);

        // the offers after the last ball, taken and missed, the video's answers, the end of the levels
        auto& cs = *h.game().screencurrency;
        loseTheLastBall();
        look("another chance" + at);
        tap(cs.continueBtn.get());  // "Use": 10 diamonds for three balls
        h.seconds(1.5);
        look("lives gained" + at);
        tap(cs.continueBtn.get());
        h.seconds(1.5);
        loseTheLastBall();
        look("last chance" + at);
        h.tap(488, 412);  // Miss out!
        h.seconds(1.5);
        look("fail" + at);
        for (const char* id : {"videowatched", "videoerror", "videoaborted", "gamecomplete"}) {
            h.send(id);
            h.seconds(1.5);
            look(std::string(id) + at);
            for (eng::Button* b : {cs.continueBtn.get(), cs.continueBtn1.get()})
                if (road::takesTouches(b)) {
                    tap(b);
                    break;
                }
            h.seconds(1.5);
        }

        // the heart screen with all, some and no hearts; the shop; its answers
        ASSERT_TRUE(levelNine(0));
        auto& hud = *h.game().screencurrency;  // the game booted anew
        for (int hearts : {5, 2, 0}) {
            ingame::so().set_heartlives(hearts);
            h.seconds(1.2);
            tap(hud.heartplus.get());
            h.seconds(1.5);
            look("hearts, " + std::to_string(hearts) + " left" + at);
            tap(closeButton());
            h.seconds(3.5);
        }
        for (const svc::PurchaseOutcome outcome : {svc::PurchaseOutcome::Succeed, svc::PurchaseOutcome::Fail}) {
            h.services().localGoogleBilling()->book().outcome = outcome;
            tap(hud.currencyplus.get());
            h.seconds(1.5);
            look("shop" + at);
            tap(hud.buyBtn[0].get());
            ASSERT_TRUE(h.stepUntil([&] { return hud.videonum == 7; }, 60));
            h.seconds(1);
            look(std::string(outcome == svc::PurchaseOutcome::Succeed ? "a pack bought" : "a purchase failed") + at);
            tap(hud.continueBtn1.get());
            h.seconds(1.5);
            tap(closeButton());
            h.seconds(3.5);
        }
        h.services().localAdNetwork()->earnCoins(15);
        tap(hud.currencyplus.get());
        ASSERT_TRUE(h.stepUntil([&] { return hud.videonum == 0 && hud.ErrorCheck == 1; }, 60));
        h.seconds(1);
        look("diamonds earned" + at);
        h.send("Thanksforrating");
        h.seconds(1.5);
        look("thanks for rating" + at);
    }
}

// The block cards: level 5's three (red switch, keys, locks), level 7's control switch, and the
// cards play brings up once (the special lock in the way, the skull ball).
TEST_F(ScreenLayout, TheBlockCards) {
    ASSERT_TRUE(road::toMenu(h));
    ingame::so().set_tutorialboostcheck(4);
    ingame::so().set_tutorialdone(3);
    for (int level : {5, 7}) {
        ingame::so().set_thelevel(level);
        ASSERT_TRUE(road::openLevel(h, level));
        ASSERT_TRUE(panelOpen());
        h.seconds(1.5);
        playTap();
        h.seconds(1);
        for (int card = 1; card <= (level == 5 ? 3 : 1) && !h.sent("myfunction"); ++card) {
            const std::string name = "level " + std::to_string(level) + " card " + std::to_string(card);
            look(name);
            cardLineShown(name);
            continueTap();
            h.seconds(0.6);
        }
        ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 3));
        h.seconds(1);
        if (level == 5) {
            ASSERT_TRUE(endGameForTheMenu());
        }
    }
    for (const char* id : {"Speciallockblocktut", "Deathblocktut"}) {
        h.send(id);
        h.seconds(1);
        look(id);
        cardLineShown(id);
        ASSERT_TRUE(continueToPlay()) << id;
    }
}

// The dialogs that come over a level: the continue offers bought, the video's answers, the
// end of the last level, the thanks for a rating; then a purchase in the shop.
TEST_F(ScreenLayout, TheDialogsOverALevel) {
    ASSERT_TRUE(road::toMenu(h));
    ingame::so().set_thelevel(10);
    ingame::so().set_tutorialboostcheck(4);
    ingame::so().set_tutorialdone(3);
    ingame::so().set_globalcurrency(40);
    ASSERT_TRUE(road::openLevel(h, 9));
    ASSERT_TRUE(panelOpen());
    h.seconds(1.5);
    playTap();
    ASSERT_TRUE(h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 4));
    h.seconds(1);
    auto& cs = *h.game().screencurrency;
    loseTheLastBall();
    tap(cs.continueBtn.get());  // "Use": 10 diamonds for three balls
    h.seconds(1.5);
    look("lives gained");
    for (const char* id : {"videowatched", "videoerror", "videoaborted", "gamecomplete", "Thanksforrating"}) {
        h.send(id);
        h.seconds(1.5);
        look(id);
        for (eng::Button* b : {cs.continueBtn.get(), cs.continueBtn1.get()})
            if (road::takesTouches(b)) {
                tap(b);
                break;
            }
        h.seconds(1.5);
    }
}

}  // namespace
}  // namespace orv::test
