// The asset registries over the generated asset folder.

#include <gtest/gtest.h>

#include <string>

#include "engine/display/BitmapFont.h"
#include "engine/runtime/Loop.h"
#include "engine/sound/Audio.h"
#include "game/Assets.h"
#include "game/AssetsParticles.h"

namespace orv {
namespace {

class ShellAssets : public ::testing::Test {
protected:
    void SetUp() override {
        audio = eng::Audio::makeSilent();
        audio->setRecording(true);
        eng::Audio::install(audio);
        Assets::clear();
    }
    void TearDown() override {
        Assets::clear();
        eng::Audio::install(nullptr);
    }
    eng::Loop loop;
    std::shared_ptr<eng::Audio> audio;
};

TEST_F(ShellAssets, APictureOrSoundIsMadeOnceAndSharedByEveryCaller) {
    auto box1 = Assets::getTexture("box");
    auto box2 = Assets::getTexture("box");
    EXPECT_EQ(box1.get(), box2.get());
    EXPECT_FALSE(box1->isPlaceholder());
    auto hits1 = Assets::getSound("hits");
    auto hits2 = Assets::getSound("hits");
    EXPECT_TRUE(hits1.loaded());
    EXPECT_EQ(Assets::cachedSounds(), 1u);
    hits2.play(0.1f, -1);
    ASSERT_EQ(audio->played().size(), 1u);
    EXPECT_EQ(audio->played()[0].name, "hits");
    EXPECT_FALSE(audio->played()[0].missing);
}

TEST_F(ShellAssets, EveryPictureAndSoundOfTheGameIsThere) {
    for (const char* name : {"mainmenubackground", "firstbackground", "firstbackgroundplanets", "greenskybackground",
                             "greenplanet", "orangeskybackground", "orangebackgroundplanets", "PurplePlanet1",
                             "PurplePlanet2", "world5", "world5planets", "box", "mySpritesheet"}) {
        auto t = Assets::getTexture(name);
        EXPECT_FALSE(t->isPlaceholder()) << name;
    }
    // The full-stage pictures cover the 800 x 480 stage.
    EXPECT_NEAR(Assets::getTexture("firstbackground")->width(), 800, 1e-9);
    EXPECT_NEAR(Assets::getTexture("firstbackground")->height(), 480, 1e-9);
    for (const char* name : {"hits", "colourswitchs", "deathhits", "destroys", "lockblocks", "keysounds", "star1s",
                             "menuins", "menuouts", "boostboughts", "boostactivates", "heartgaineds", "menubuttons",
                             "plusbuttons", "currencybuttons", "closebuttons", "failsounds", "world1s", "world2s",
                             "world3s", "world4s"})
        EXPECT_TRUE(Assets::getSound(name).loaded()) << name;
}

TEST_F(ShellAssets, AnUnknownNameGivesThePlaceholderOrSilenceAndIsNotCached) {
    auto t = Assets::getTexture("no-such-picture");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isPlaceholder());
    EXPECT_EQ(Assets::cachedTextures(), 0u);
    EXPECT_TRUE(Assets::getTexture("no-such-picture")->isPlaceholder());
    // An atlas-only name is not a picture of its own.
    EXPECT_TRUE(Assets::getTexture("ovlogo")->isPlaceholder());

    auto s = Assets::getSound("no-such-sound");
    EXPECT_FALSE(s.loaded());
    s.play();
    EXPECT_TRUE(audio->played().empty());
    EXPECT_EQ(Assets::cachedSounds(), 0u);
    // Picture and sound names are separate: "box" is no sound.
    EXPECT_FALSE(Assets::getSound("box").loaded());
}

TEST_F(ShellAssets, TheAtlasHoldsTheShellsPicturesAndTheFamiliesInFrameOrder) {
    auto atlas = Assets::getAtlas();
    EXPECT_EQ(Assets::cachedTextures(), 1u);  // the sheet, under its own name
    EXPECT_EQ(Assets::getTexture("mySpritesheet").get(), atlas->sheet().get());
    EXPECT_EQ(Assets::getAtlas().get(), atlas.get());
    for (const char* name : {"quelmarsh", "legal", "ovlogo", "time-bonus", "loading-1", "loading", "world5"})
        EXPECT_NE(atlas->getTexture(name), nullptr) << name;
    EXPECT_NE(atlas->getTexture("world5").get(), Assets::getTexture("world5").get());
    EXPECT_EQ(atlas->getTextures("block-").size(), 16u);
    EXPECT_EQ(atlas->getTextures("unlock-").size(), 6u);
    EXPECT_EQ(atlas->getTextures("tstars-").size(), 3u);
    const auto balls = atlas->getNames("ball-");
    ASSERT_EQ(balls.size(), 8u);
    EXPECT_EQ(balls[0], "ball-blue");  // BallFrame 0 is also asked for alone
    EXPECT_EQ(balls[1], "ball-green");
    EXPECT_EQ(balls[2], "ball-purple");
    EXPECT_EQ(balls[3], "ball-red");
    EXPECT_EQ(balls[4], "ball-silver");
    EXPECT_EQ(balls[5], "ball-yellow");
    EXPECT_TRUE(Assets::atlasTexture("no-such-sub-picture")->isPlaceholder());
}

TEST_F(ShellAssets, TheFontIsBuiltOnEveryCallAndRegisteredUnderItsFace) {
    auto a = Assets::getFont();
    auto b = Assets::getFont();
    ASSERT_TRUE(a->ok());
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->name(), Assets::kFontName);
    EXPECT_EQ(b->name(), a->name());
    EXPECT_EQ(eng::BitmapFont::getFont(Assets::kFontName).get(), b.get());
    EXPECT_NE(a->glyph('%'), nullptr);
}

TEST_F(ShellAssets, EveryParticleConfigurationParsesAndHasItsPicture) {
    ASSERT_EQ(AssetsParticles::pairs().size(), 37u);
    int common = 0;
    for (const auto& p : AssetsParticles::pairs()) {
        EXPECT_TRUE(AssetsParticles::config(p.config).ok) << p.config;
        EXPECT_FALSE(AssetsParticles::texture(p.texture)->isPlaceholder()) << p.texture;
        common += std::string(p.texture) == "ParticleTexture2";
    }
    EXPECT_EQ(common, 28);
    EXPECT_EQ(AssetsParticles::textureOf("starsXML"), "starsTexture");
    EXPECT_EQ(AssetsParticles::textureOf("diamondtrailXML"), "DiamondTexture");
    auto stars = AssetsParticles::makeSystem("starsXML");
    stars->start();
    stars->advanceTime(1.0);
    EXPECT_GT(stars->numParticles(), 0);
}

TEST_F(ShellAssets, AnUnknownParticleConfigurationEmitsNothing) {
    EXPECT_FALSE(AssetsParticles::config("noSuchXML").ok);
    EXPECT_TRUE(AssetsParticles::xml("noSuchXML").empty());
    EXPECT_TRUE(AssetsParticles::texture("noSuchTexture")->isPlaceholder());
    auto ps = AssetsParticles::makeSystem("noSuchXML");
    ps->start();
    ps->advanceTime(1.0);
    EXPECT_EQ(ps->numParticles(), 0);
}

}  // namespace
}  // namespace orv
