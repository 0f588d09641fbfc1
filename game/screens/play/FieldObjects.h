#pragma once
// The pieces of play that the play field moves and changes frame by frame: the main ball, the
// Multi Ball balls, the skull balls, every trail and burst, the field's edge emitters, the score
// pops and the key and switch signs. One play field owns them; they draw in the overlay's layer,
// which asks the play field to build them there (InGame::buildPiecesIn).

#include <array>
#include <memory>

#include "engine/display/Image.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "game/screens/play/BallLooks.h"

namespace orv {

// The main ball's two sizes: at rest (hidden at its home, and the size the HUD life balls and
// the skull balls are drawn at) and in play.
inline constexpr double kBallRestSize = 13.7;
inline constexpr double kBallPlaySize = 18.7;

struct FieldObjects {
    // The main ball, the four Multi Ball balls and the three skull balls.
    std::unique_ptr<eng::MovieClip> ball_mc;
    std::unique_ptr<eng::Image> blueball, greenball, yellowball, purpleball;
    std::unique_ptr<eng::Image> deathball, deathball1, deathball2;

    // The main ball's trail of each look, the Multi Ball balls' small trails, the skull balls'.
    std::unique_ptr<eng::ParticleSystem> Bluetrail, Greentrail, Yellowtrail, Purpletrail, Redtrail, Diamondtrail,
        Silvertrail, Fireball;
    std::unique_ptr<eng::ParticleSystem> littleBluetrail, littleGreentrail, littleYellowtrail, littlePurpletrail;
    std::unique_ptr<eng::ParticleSystem> Deathtrail, Deathtrail1, Deathtrail2;
    // The field's bottom and side edge emitters (the top one is the HUD's).
    std::unique_ptr<eng::ParticleSystem> bottomparticle, leftparticle, rightparticle;

    // Bursts: three of each block colour, and one for each ball colour.
    std::unique_ptr<eng::ParticleSystem> blueexplosion, blueexplosion1, blueexplosion2;
    std::unique_ptr<eng::ParticleSystem> greenexplosion, greenexplosion1, greenexplosion2;
    std::unique_ptr<eng::ParticleSystem> yellowexplosion, yellowexplosion1, yellowexplosion2;
    std::unique_ptr<eng::ParticleSystem> purpleexplosion, purpleexplosion1, purpleexplosion2;
    std::unique_ptr<eng::ParticleSystem> diamondexplosion, diamondexplosion1, diamondexplosion2;
    std::unique_ptr<eng::ParticleSystem> blackexplosion, blackexplosion1, blackexplosion2;
    std::unique_ptr<eng::ParticleSystem> redexplosion, multiballexplosion;
    std::unique_ptr<eng::ParticleSystem> blueballexplosion, greenballexplosion, yellowballexplosion,
        purpleballexplosion, redballexplosion;
    std::unique_ptr<eng::ParticleSystem> greyhit;

    // The "+5" score pops, and the key and control-switch signs on the top bar.
    std::unique_ptr<eng::TextField> greenx5, onegreenx5, twogreenx5;
    std::unique_ptr<eng::Image> keyimage, switchimage;

    // The eight main-ball trails, in BallTrail order.
    std::array<eng::ParticleSystem*, BallTrail::kCount> mainTrails() const {
        return {Bluetrail.get(), Greentrail.get(),   Yellowtrail.get(), Purpletrail.get(),
                Redtrail.get(),  Diamondtrail.get(), Silvertrail.get(), Fireball.get()};
    }
    // The ball bursts of the Star Blocks, in rainbow order.
    std::array<eng::ParticleSystem*, 5> ballBursts() const {
        return {blueballexplosion.get(), greenballexplosion.get(), yellowballexplosion.get(), purpleballexplosion.get(),
                redballexplosion.get()};
    }
    // The trail of a look, and its burst (null for the looks outside the rainbow), as the
    // looks' table has them.
    eng::ParticleSystem* trailOf(Look look) const {
        return mainTrails()[static_cast<std::size_t>(ballLook(look).trail)];
    }
    eng::ParticleSystem* burstOf(Look look) const {
        const int r = ballLook(look).rainbow;
        return r < 0 ? nullptr : ballBursts()[static_cast<std::size_t>(r)];
    }
    // The small trails of the blue, green, yellow and purple Multi Ball balls.
    std::array<eng::ParticleSystem*, 4> smallTrails() const {
        return {littleBluetrail.get(), littleGreentrail.get(), littleYellowtrail.get(), littlePurpletrail.get()};
    }
    std::array<eng::Image*, 3> skulls() const { return {deathball.get(), deathball1.get(), deathball2.get()}; }
    std::array<eng::ParticleSystem*, 3> skullTrails() const {
        return {Deathtrail.get(), Deathtrail1.get(), Deathtrail2.get()};
    }
    std::array<eng::TextField*, 3> pops() const { return {greenx5.get(), onegreenx5.get(), twogreenx5.get()}; }

    // Building in `layer`, in three runs that stack between the overlay's own pieces.
    // The edge emitters, placed from the blue border bars (null: the bars' usual places).
    void buildEdges(eng::Sprite& layer, const eng::DisplayObject* top, const eng::DisplayObject* bottom,
                    const eng::DisplayObject* left, const eng::DisplayObject* right);
    // The trails, the bursts, the pops and the balls.
    void buildBallsAndTrails(eng::Sprite& layer);
    // The switch and key signs.
    void buildSigns(eng::Sprite& layer);
    // The pops draw with the game's font, once it is registered.
    void setFonts();
};

}  // namespace orv
