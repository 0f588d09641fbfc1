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

namespace orv::test {

class BoosterField : public PlayField {
protected:
    static constexpr int kSecond = 30;

    void SetUp() override {
        Assets::setRoot(ORV_ASSET_DIR);
        PlayField::SetUp();
        auto& m = ingamemenuscreens::state;
        auto frames = ingame::textureFamily("ball-");
        ASSERT_EQ(frames.size(), 8u);
        m.ball_mc = std::make_unique<eng::MovieClip>(frames);
        m.ball_mc->setQuadSize(18.7, 18.7);
        m.ball_mc->setPosition(400, 300);
        stage->addChild(m.ball_mc.get());
        for (auto* slot : {&m.Bluetrail, &m.Greentrail, &m.Yellowtrail, &m.Purpletrail, &m.Redtrail, &m.Diamondtrail,
                           &m.Silvertrail, &m.Fireball, &m.bottomparticle, &m.leftparticle, &m.rightparticle,
                           &m.littleBluetrail, &m.littleGreentrail, &m.littleYellowtrail, &m.littlePurpletrail})
            *slot = std::make_unique<eng::ParticleSystem>(emitting(), nullptr);
        for (auto* slot : {&m.blueball, &m.greenball, &m.yellowball, &m.purpleball}) {
            *slot = std::make_unique<eng::Image>(nullptr);
            (*slot)->setQuadSize(15.7, 15.7);
            (*slot)->setPosition(-600, -600);
            (*slot)->setAlpha(0);
        }
        so.set_booster1activated(5);
        so.set_booster2activated(5);
        so.set_booster3activated(5);
        so.set_thelevel(20);
        auto& s = InGame::state;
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
        InGame::Borders b = InGame::bordersOf(look);
        for (auto* bar : {b.left, b.bottom, b.right, b.top})
            if (!bar || std::abs(bar->alpha() - a) > 1e-9) return false;
        return true;
    }

    int frame() const { return ingamemenuscreens::state.ball_mc->currentFrame(); }

    Savegame so;
};

}  // namespace orv::test
