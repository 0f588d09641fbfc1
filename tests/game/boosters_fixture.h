#pragma once
// The play field with the menus' pieces that the boosters touch: a ball clip with the eight
// ball pictures, the trails, the border emitters, the four Multi Ball balls and a stock of
// each booster. One second of the booster timers is 30 frames.

#include <memory>
#include <vector>

#include "engine/display/ParticleSystem.h"
#include "game/Assets.h"
#include "game/Savegame.h"
#include "tests/game/ingame_fixture.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {

class BoosterField : public PlayField {
protected:
    static constexpr int kSecond = 30;

    void SetUp() override {
        Assets::setRoot(ORV_ASSET_DIR);
        PlayField::SetUp();
        auto frames = ingame::textureFamily("ball-");
        ASSERT_EQ(frames.size(), 8u);
        pieces().ball_mc = std::make_unique<eng::MovieClip>(frames);
        pieces().ball_mc->setQuadSize(18.7, 18.7);
        pieces().ball_mc->setPosition(400, 300);
        stage->addChild(pieces().ball_mc.get());
        for (auto* slot :
             {&pieces().Bluetrail, &pieces().Greentrail, &pieces().Yellowtrail, &pieces().Purpletrail,
              &pieces().Redtrail, &pieces().Diamondtrail, &pieces().Silvertrail, &pieces().Fireball,
              &pieces().bottomparticle, &pieces().leftparticle, &pieces().rightparticle, &pieces().littleBluetrail,
              &pieces().littleGreentrail, &pieces().littleYellowtrail, &pieces().littlePurpletrail})
            *slot = std::make_unique<eng::ParticleSystem>(emitting(), nullptr);
        for (auto* slot : {&pieces().blueball, &pieces().greenball, &pieces().yellowball, &pieces().purpleball}) {
            *slot = std::make_unique<eng::Image>(nullptr);
            (*slot)->setQuadSize(15.7, 15.7);
            (*slot)->setPosition(-600, -600);
            (*slot)->setAlpha(0);
        }
        so.set_booster1activated(5);
        so.set_booster2activated(5);
        so.set_booster3activated(5);
        so.set_thelevel(20);
        auto& s = test::run();
        s.Level = 9;
        s.livesball = 3;
        s.diamondblocknumber = 4;
        s.colourblocknumber = 6;
        s.slockblocknumber = 0;
    }

    static eng::ParticleConfig emitting() {
        eng::ParticleConfig c;
        c.ok = true;
        return c;
    }

    // The four bars of a look all at alpha a.
    static bool barsAt(InGame::Look look, double a) {
        InGame::Borders b = orv::test::hud().bars(look);
        for (auto* bar : {b.left, b.bottom, b.right, b.top})
            if (!bar || std::abs(bar->alpha() - a) > 1e-9) return false;
        return true;
    }

    int frame() const { return pieces().ball_mc->currentFrame(); }

    Savegame so;
};

}  // namespace orv::test
