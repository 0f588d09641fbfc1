#pragma once
// A play field on a stage over a fresh loop, with the objects of the in-level menus that the
// play field moves, and every navigation id it sends caught at the stage.

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/runtime/Input.h"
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
#include "services/Services.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {

class PlayField : public ::testing::Test {
protected:
    void SetUp() override {
        resetClassState();
        resetRouter();
        stage = std::make_unique<eng::Stage>();
        stage->addEventListener(NavigationEvent::CHANGE_SCREEN, [this](eng::Event& e) {
            if (auto* n = dynamic_cast<NavigationEvent*>(&e); n && n->params) ids.push_back(n->params->id);
        });
        closer = std::make_unique<closebtn>();
        field = std::make_unique<InGame>(*closer);
        stage->addChild(field.get());
        field->drawGame2();
        // the overlay's own pieces are made by hand on an overlay that is never drawn
        overlay = std::make_unique<ingamemenuscreens>(*field, *closer);
        pieces().ball_mc = std::make_unique<eng::MovieClip>(std::vector<std::shared_ptr<eng::Texture>>{});
        pieces().ball_mc->setQuadSize(18.7, 18.7);
        pieces().ball_mc->setPosition(400, 300);
        stage->addChild(pieces().ball_mc.get());
        overlayParts().getreadytext = std::make_unique<eng::TextField>(293.7, 52.8, "Get Ready!");
        overlayParts().getreadytext->setAlpha(0);
        overlayParts().nextlevelBtn = std::make_unique<eng::Button>(nullptr);
        overlayParts().nextlevelBtn->setPosition(552.6, -203.55);
        overlayParts().nextlevelBtn->setAlpha(0);
        overlayParts().pauseBtn = std::make_unique<eng::Button>(nullptr);
        overlayParts().activateboosterBtns[0] = std::make_unique<eng::Button>(nullptr);
        overlayParts().activateboosterBtns[1] = std::make_unique<eng::Button>(nullptr);
        overlayParts().activateboosterBtns[2] = std::make_unique<eng::Button>(nullptr);
        overlayParts().levelscorenum = std::make_unique<eng::TextField>(50, 20, "0");
        overlayParts().bonusscorenum = std::make_unique<eng::TextField>(50, 20, "0");
        overlayParts().totalscorenum = std::make_unique<eng::TextField>(50, 20, "0");
    }

    void TearDown() override {
        overlay.reset();
        field.reset();
        closer.reset();
        resetClassState();
        stage.reset();
        if (services_) setServices(nullptr);
        services_.reset();
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }

    // Local services in a fresh folder (for the calls the completion makes).
    svc::Services& withServices() {
        dir_ =
            std::filesystem::temp_directory_path() / ("ingame-test-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        services_ = svc::makeLocalServices(svc::ServiceOptions::forFamily(svc::PlatformFamily::Android, dir_.string()));
        setServices(services_.get());
        return *services_;
    }

    // Places n blocks of one kind from the pool, as a level script does (top-left pivot,
    // one cell in size).
    std::vector<block*> place(int n, int kind = kindCode(BlockKind::Grey)) {
        std::vector<block*> out;
        for (int i = 0; i < n; ++i) {
            block* b = test::run().pool->getSpriteAs<block>();
            if (!b) break;
            stage->addChild(b);
            b->setPivot(0, 0);
            b->setPosition(6 + 65.7 * (i % 12), 95.3 + 31.6 * (i / 12));
            b->setWidth(65.7);
            b->setHeight(31.6);
            b->changeTexture(kind);
            test::run().blocks.push_back(b);
            out.push_back(b);
        }
        return out;
    }

    int sent(const std::string& id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }

    void frames(int n) { loop.run(n); }

    eng::Loop loop;
    std::unique_ptr<eng::Stage> stage;
    // The close button is off the stage (it has no button) until a case puts it there.
    eng::Button* closeOnStage() {
        stage->addChild(closer.get());
        auto* b = closer->button();
        b->setVisible(true);
        b->setAlpha(1);
        return b;
    }

    std::unique_ptr<closebtn> closer;
    std::unique_ptr<InGame> field;
    std::unique_ptr<ingamemenuscreens> overlay;
    std::vector<std::string> ids;

private:
    std::unique_ptr<svc::Services> services_;
    std::filesystem::path dir_;
};

}  // namespace orv::test
