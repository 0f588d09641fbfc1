/*
 * Gives the overlay tests a stage with a real play field and overlay, and lets them advance time
 * by frames or seconds. The tests call overlay methods directly or dispatch button events, then
 * read the shared class state, the drawn parts and the ids collected from the stage. As no id is
 * acted on, a test makes any follow-up call itself. Setup and teardown both reset the class state,
 * since it would otherwise carry over between tests.
 */
#pragma once
// The in-level overlay drawn on a stage over a fresh loop, on top of a play field with its HUD,
// and every navigation id it sends caught at the stage (nothing is routed).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Stage.h"
#include "engine/runtime/LocalStore.h"
#include "engine/runtime/Loop.h"
#include "engine/tween/Tween.h"
#include "game/ClassState.h"
#include "game/GameContext.h"
#include "game/events/NavigationEvent.h"
#include "game/screens/ScreenSupport.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "game/screens/shell/closebtn.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {

class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        // State, router and saved data are cleared before any object is built, so the constructors
        // meet a fresh game.
        resetClassState();
        resetRouter();
        eng::LocalStore::open("savedtutorialtest0.1").clear();
        stage = std::make_unique<eng::Stage>();
        stage->addEventListener(NavigationEvent::CHANGE_SCREEN, [this](eng::Event& e) {
            // Other event types and navigation events without parameters are skipped; the ids are
            // kept in sending order.
            if (auto* n = dynamic_cast<NavigationEvent*>(&e); n && n->params) ids.push_back(n->params->id);
        });
        closer = std::make_unique<closebtn>();
        field = std::make_unique<InGame>(*closer);
        stage->addChild(field.get());
        // The overlay takes the field by reference, and the field is drawn before the overlay is
        // created on top of it.
        field->drawGame2();
        overlay = std::make_unique<ingamemenuscreens>(*field, *closer);
        stage->addChild(overlay.get());
        stage->addChild(closer.get());
        closeButton()->setVisible(true);
        closeButton()->setAlpha(1);
    }

    void TearDown() override {
        // The overlay refers to the field and the closer, so it goes first. The stage they were
        // all added to goes last.
        overlay.reset();
        field.reset();
        closer.reset();
        resetClassState();
        stage.reset();
    }

    void frames(int n) { loop.run(n); }
    // Adding 0.5 rounds to the nearest whole frame: at 30 frames a second, 0.25 s is 7.5 frames
    // and runs 8.
    void seconds(double s) { loop.run(static_cast<int>(s * eng::kFramesPerSecond + 0.5)); }

    int count(const std::string& id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
    bool sent(const std::string& id) const { return count(id) > 0; }
    // Index of the first id in the sent list, -1 when never sent.
    int indexOf(const std::string& id) const {
        auto it = std::find(ids.begin(), ids.end(), id);
        return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
    }

    Savegame& so() { return ingame::so(); }
    ingamemenuscreens::Fields& m() { return ingamemenuscreens::state; }
    const ingamemenuscreens::PauseMenu& pm() const { return overlay->pause(); }
    // The run's shared state, handed out by reference, so tests can both prepare and read it.
    orv::Run& g() { return test::run(); }
    eng::DisplayObject* bar() { return orv::test::hud().timebonustimer.get(); }
    eng::DisplayObject* ball() { return pieces().ball_mc.get(); }

    eng::Loop loop;
    std::unique_ptr<eng::Stage> stage;
    eng::Button* closeButton() { return closer->button(); }

    std::unique_ptr<closebtn> closer;
    std::unique_ptr<InGame> field;
    std::unique_ptr<ingamemenuscreens> overlay;
    std::vector<std::string> ids;
};

}  // namespace orv::test
