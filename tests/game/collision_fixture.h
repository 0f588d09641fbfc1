/*
 * Gives each collision test a ready level in which one collision step can be run and its effects
 * read back. SetUp resets the class-wide state, installs the loop, a silent recording audio and
 * local services, then fills the slots for pieces, HUD and buttons and sets the level's values. A
 * test places blocks, balls and skulls, calls collide(), and reads the outcome from the run state,
 * ids_, the audio record and the service calls. The loop runs only in frames() and seconds(), so
 * tweens and delayed calls started by a step need one of them to advance.
 */
#pragma once
// A small play field for the collision step: a loop, local services, a root sprite that hears
// every navigation id, InGame with its pool, the overlay's balls, texts and emitters as plain
// display objects, and a level's state set by hand. Blocks are placed by hand and the balls set
// at a position; a test runs collision() and steps the loop for the tweens.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/runtime/Loop.h"
#include "engine/sound/Audio.h"
#include "engine/tween/Tween.h"
#include "game/Assets.h"
#include "game/ClassState.h"
#include "game/GameContext.h"
#include "game/Savegame.h"
#include "game/events/NavigationEvent.h"
#include "game/objects/block.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "game/screens/shell/closebtn.h"
#include "services/Services.h"
#include "tests/support/ScreenAccess.h"

namespace colltest {

using orv::InGame;
using orv::ingamemenuscreens;

// mkdtemp overwrites the XXXXXX in place, so it needs the string's own writable buffer. The
// pointer it returns lies in that local buffer and is copied into the returned string before the
// buffer goes.
inline std::string makeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orv-coll-XXXXXX").string();
    char* p = mkdtemp(tmpl.data());
    if (!p) throw std::runtime_error("mkdtemp failed");
    return p;
}

// BlockKind codes, by name; ball frames and colour numbers by their names (F::Red, C::Red).
using orv::BlockKind;
// place() writes this number to currentFrame, so a block's kind and the frame it shows are one
// value.
inline constexpr int code(BlockKind k) { return static_cast<int>(k); }
inline constexpr int blueSwitch = code(BlockKind::BlueSwitch), greenSwitch = code(BlockKind::GreenSwitch),
                     blue = code(BlockKind::Blue), yellowSwitch = code(BlockKind::YellowSwitch),
                     purpleSwitch = code(BlockKind::PurpleSwitch), death = code(BlockKind::Death),
                     diamond = code(BlockKind::Diamond), redSwitch = code(BlockKind::RedSwitch),
                     green = code(BlockKind::Green), grey = code(BlockKind::Grey), key = code(BlockKind::Key),
                     lock = code(BlockKind::Lock), purple = code(BlockKind::Purple),
                     controlSwitch = code(BlockKind::ControlSwitch), yellow = code(BlockKind::Yellow),
                     slock = code(BlockKind::SpecialLock);
namespace F = orv::BallFrame;
using C = orv::BallColour;

// Block corners of the grid.
inline constexpr double kCol[12] = {6, 71.6, 137.25, 202.95, 268.6, 334.3, 400, 465.65, 531.35, 597.05, 662.7, 728.4};
inline constexpr double kRow[12] = {95.3,  126.85, 158.4, 189.95, 221.5,  253.05,
                                    284.6, 316.15, 347.7, 379.25, 410.85, 442.4};

// The base of the collision suites. A derived class may override device() to change the services;
// the helpers below work on state that SetUp has filled, so none of them can be used in a
// constructor.
class CollisionTest : public ::testing::Test {
protected:
    // Which game services the device has: Android (Google Play Games), iOS (Game Center) or none.
    enum class Device { Android, Ios, None };
    // SetUp asks this rather than the constructor, because a virtual call made while the base is
    // being constructed would not reach an override in a derived suite.
    virtual Device device() const { return Device::Android; }

    // The order counts: the state is cleared before anything is put in it, and the loop, audio and
    // services stand before the play field is built. The overlay and HUD slots are filled before
    // startLevel() sets the values a test begins with.
    void SetUp() override {
        orv::resetClassState();
        loop_ = std::make_unique<eng::Loop>();
        orv::Assets::setRoot(ORV_ASSET_DIR);
        audio_ = eng::Audio::makeSilent();
        // played() counts from this record, so recording has to be on before the test makes a
        // sound.
        audio_->setRecording(true);
        eng::Audio::install(audio_);
        dir_ = makeTempDir();
        auto family = device() == Device::Ios ? svc::PlatformFamily::Ios : svc::PlatformFamily::Android;
        auto opts = svc::ServiceOptions::forFamily(family, dir_);
        // None has no family of its own: it takes the Android options and then switches both game
        // services off.
        if (device() == Device::None) opts.supported.playGames = opts.supported.gameCenter = false;
        services_ = svc::makeLocalServices(opts);
        orv::setServices(services_.get());

        root_ = std::make_unique<eng::Sprite>();
        // The ids are kept in the order sent, and events without params are skipped because they
        // carry no id to read.
        root_->addEventListener(orv::NavigationEvent::CHANGE_SCREEN, [this](eng::Event& e) {
            auto& n = static_cast<orv::NavigationEvent&>(e);
            if (n.params) ids_.push_back(n.params->id);
        });
        field_ = std::make_unique<InGame>(closer_);
        root_->addChild(field_.get());
        level_ = std::make_unique<eng::Sprite>();
        root_->addChild(level_.get());
        overlay_ = std::make_unique<eng::Sprite>();
        root_->addChild(overlay_.get());
        // the overlay's own pieces are made by hand on an overlay that is never drawn
        overlayScreen_ = std::make_unique<ingamemenuscreens>(*field_, closer_);
        buildOverlay();
        buildHud();
        startLevel();
    }

    // Takes things down roughly in reverse. The overlay screen goes before the field it was built
    // on, and the temporary directory goes last, once the services that were given it are gone.
    // The class state is reset here too, so that nothing passes to the next test in the same
    // process.
    void TearDown() override {
        overlayScreen_.reset();
        field_.reset();
        orv::resetClassState();
        overlay_.reset();
        level_.reset();
        root_.reset();
        orv::setServices(nullptr);
        services_.reset();
        loop_.reset();
        eng::Audio::install(nullptr);
        // With an error code, remove_all reports a failed removal there instead of throwing, so a
        // leftover directory does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The slot takes ownership first and the overlay is then given the plain pointer. The slot
    // must therefore stay filled for as long as the piece is in use; the returned pointer is the
    // slot's own.
    template <class T>
    T* add(std::unique_ptr<T>& slot, std::unique_ptr<T> made) {
        slot = std::move(made);
        overlay_->addChild(slot.get());
        return slot.get();
    }
    // There is no texture to take a size from, so the width and height are set by hand.
    static std::unique_ptr<eng::Image> image(double w, double h) {
        auto i = std::make_unique<eng::Image>(nullptr);
        i->setWidth(w), i->setHeight(h);
        return i;
    }
    // The config is filled by hand instead of being loaded, which is enough for a test to start an
    // emitter and ask whether it is running.
    static std::unique_ptr<eng::ParticleSystem> emitter() {
        eng::ParticleConfig config;
        config.ok = true;
        config.maxParticles = 10;
        return std::make_unique<eng::ParticleSystem>(config, nullptr);
    }
    // Eight empty textures give the frames 0 to 7, the range the tests use for the ball: frame 0
    // goes with blue and frame 7 with diamond.
    static std::unique_ptr<eng::MovieClip> clip(double size) {
        auto c = std::make_unique<eng::MovieClip>(std::vector<std::shared_ptr<eng::Texture>>(8));
        c->setWidth(size), c->setHeight(size);
        return c;
    }

    void buildOverlay() {
        add(orv::test::pieces().ball_mc, clip(18.7));
        // The four small balls wait off the field at (-600, -600) with their full size, so
        // putMulti() only has to move them and set their count.
        for (auto* b : {&orv::test::pieces().blueball, &orv::test::pieces().greenball, &orv::test::pieces().yellowball,
                        &orv::test::pieces().purpleball}) {
            add(*b, image(15.7, 15.7));
            (*b)->setPosition(-600, -600);
        }
        for (auto* d :
             {&orv::test::pieces().deathball, &orv::test::pieces().deathball1, &orv::test::pieces().deathball2}) {
            add(*d, image(18.7, 18.7));
            parkSkull(d->get());
        }
        for (auto* e : {&orv::test::pieces().Bluetrail,
                        &orv::test::pieces().Greentrail,
                        &orv::test::pieces().Yellowtrail,
                        &orv::test::pieces().Purpletrail,
                        &orv::test::pieces().Redtrail,
                        &orv::test::pieces().Diamondtrail,
                        &orv::test::pieces().Silvertrail,
                        &orv::test::pieces().Fireball,
                        &orv::test::pieces().bottomparticle,
                        &orv::test::pieces().leftparticle,
                        &orv::test::pieces().rightparticle,
                        &orv::test::pieces().littleBluetrail,
                        &orv::test::pieces().littleGreentrail,
                        &orv::test::pieces().littleYellowtrail,
                        &orv::test::pieces().littlePurpletrail,
                        &orv::test::pieces().Deathtrail,
                        &orv::test::pieces().Deathtrail1,
                        &orv::test::pieces().Deathtrail2,
                        &orv::test::pieces().blueexplosion,
                        &orv::test::pieces().blueexplosion1,
                        &orv::test::pieces().blueexplosion2,
                        &orv::test::pieces().greenexplosion,
                        &orv::test::pieces().greenexplosion1,
                        &orv::test::pieces().greenexplosion2,
                        &orv::test::pieces().yellowexplosion,
                        &orv::test::pieces().yellowexplosion1,
                        &orv::test::pieces().yellowexplosion2,
                        &orv::test::pieces().purpleexplosion,
                        &orv::test::pieces().purpleexplosion1,
                        &orv::test::pieces().purpleexplosion2,
                        &orv::test::pieces().diamondexplosion,
                        &orv::test::pieces().diamondexplosion1,
                        &orv::test::pieces().diamondexplosion2,
                        &orv::test::pieces().blackexplosion,
                        &orv::test::pieces().blackexplosion1,
                        &orv::test::pieces().blackexplosion2,
                        &orv::test::pieces().redexplosion,
                        &orv::test::pieces().multiballexplosion,
                        &orv::test::pieces().blueballexplosion,
                        &orv::test::pieces().greenballexplosion,
                        &orv::test::pieces().yellowballexplosion,
                        &orv::test::pieces().purpleballexplosion,
                        &orv::test::pieces().redballexplosion})
            add(*e, emitter());
        // The texts start as an invisible "+5". The penalty tests rely on that: with a score of 99
        // no "-100" may appear, and a starting text equal to an expected one would hide a mistake.
        for (auto* t :
             {&orv::test::pieces().greenx5, &orv::test::pieces().onegreenx5, &orv::test::pieces().twogreenx5}) {
            add(*t, std::make_unique<eng::TextField>(60.45, 50.6, "+5", "font", 15, 0xFF9900));
            (*t)->setAlpha(0);
            (*t)->setPosition(-100, -100);
        }
        // The flash starts invisible, so an alpha of 1 after collide() can only come from the
        // step.
        add(orv::test::overlayParts().square, image(823, 490));
        orv::test::overlayParts().square->setAlpha(0);
        add(orv::test::pieces().keyimage, image(31.7, 13.8));
        orv::test::pieces().keyimage->setVisible(false);
        orv::test::pieces().keyimage->setPosition(593.5, -91.65);
        add(orv::test::pieces().switchimage, image(40, 20));
        orv::test::pieces().switchimage->setVisible(false);
        // The loss of a ball dims and disables these buttons, so the booster and pause buttons
        // need real objects even though nobody presses them.
        for (auto* b :
             {&orv::test::overlayParts().activateboosterBtns[0], &orv::test::overlayParts().activateboosterBtns[1],
              &orv::test::overlayParts().activateboosterBtns[2], &orv::test::overlayParts().boosterBtns[0],
              &orv::test::overlayParts().boosterBtns[1], &orv::test::overlayParts().boosterBtns[2],
              &orv::test::overlayParts().pauseBtn})
            add(*b, std::make_unique<eng::Button>(nullptr));
    }

    // These pieces become children of the play field, not of the overlay as in add(), so they move
    // with it when it shakes.
    void buildHud() {
        auto& h = orv::test::hud();
        // The three places of the life icons, left to right. A lost ball's icon moves one place to
        // the right as it goes up, so life1 ends at 272.15, the second place.
        const double lifeX[3] = {256.25, 272.15, 287.55};
        int i = 0;
        for (auto* l : {&h.life1, &h.life2, &h.life3}) {
            *l = clip(13.7);
            (*l)->setPosition(lifeX[i++], 41.9);
            field_->addChild(l->get());
        }
        h.scorenumber = std::make_unique<eng::TextField>(115.74, 52.8, "0", "font", 15, 0xFFFFFF);
        h.scorenumber->setPosition(142, 22.5);
        field_->addChild(h.scorenumber.get());
        h.topparticle = emitter();
        field_->addChild(h.topparticle.get());
        using Bars = std::unique_ptr<eng::Image>*;
        // All four colours of border start at alpha 0, and the loop below then shows the blue
        // ones, to agree with the blue ball that startLevel() sets.
        const Bars bars[] = {&h.bordertopblue,   &h.borderleftblue,   &h.borderrightblue,   &h.borderbottomblue,
                             &h.bordertopgreen,  &h.borderleftgreen,  &h.borderrightgreen,  &h.borderbottomgreen,
                             &h.bordertopred,    &h.borderleftred,    &h.borderrightred,    &h.borderbottomred,
                             &h.bordertopsilver, &h.borderleftsilver, &h.borderrightsilver, &h.borderbottomsilver};
        for (Bars b : bars) {
            *b = image(6, 420);
            (*b)->setAlpha(0);
            field_->addChild(b->get());
        }
        for (auto* b :
             {h.bordertopblue.get(), h.borderleftblue.get(), h.borderrightblue.get(), h.borderbottomblue.get()})
            b->setAlpha(1);
    }

    // The state a level script and Play leave: blue ball, three balls, blocks counted.
    void startLevel() {
        auto& s = orv::test::run();
        s.Level = 0;
        // These counts are set by hand and place() does not change them. With 10 and 3, breaking
        // one block leaves the level unfinished; a test of the winning frame sets them to 0 and 1
        // and places a single diamond.
        s.colourblocknumber = 10;
        s.diamondblocknumber = 3;
        s.slockblocknumber = 0;
        s.key = 0;
        s.switchnum = 0;
        s.incscore = orv::ScoreCountUp::None;
        s.levelscorecountinc = 0;
        s.scorecount = 0;
        s.livesball = 3;
        s.colour = s.bcolour = C::Blue;
        s.death = orv::BallLossHold::None;
        s.gamerunning = 1;
        s.gamerunningboost = 1;
        // For both toggles 0 means on: the test for vibration off sets togglevibration to 1.
        menu().togglesfx = 0;
        menu().togglevibration = 0;
        // Level 8 is the first at which a Skull Block costs a ball; at 7 the ball is lost from
        // play but livesball stays at 3.
        record().set_thelevel(8);
        field_->yDirection = 3;
    }

    static orv::mainMenu::Fields& menu() { return orv::mainMenu::state; }
    static orv::Savegame::Fields& values() { return orv::Savegame::state; }
    // Each call makes a new Savegame, yet a value set through one is read back through the next,
    // because the fields are static and shared.
    static orv::Savegame record() { return orv::Savegame{}; }
    // Returns a reference, so a test can assign the hearts as well as read them.
    static double& currencyHearts() { return orv::Savegame::state._heartlives; }

    // The zero size matters as much as the place: a ball set at (800, -800) itself must still meet
    // no parked skull. The skull's deathballnum is left as it was.
    static void parkSkull(eng::Image* d) {
        d->setPosition(800, -800);
        d->setWidth(0), d->setHeight(0);
    }

    // Takes a block from the run's pool and sets its whole look, since a pooled block may have
    // been used before. The new block goes to the end of the list, and the pass tests the list
    // from the end: of two blocks, the one placed last is tested first. Tests that depend on the
    // order place their blocks accordingly.
    orv::block* place(int kind, double x, double y) {
        auto* b = orv::test::run().pool->getSpriteAs<orv::block>();
        EXPECT_NE(b, nullptr);
        level_->addChild(b);
        b->setPivot(0, 0);
        b->setPosition(x, y);
        b->setAlpha(1);
        b->setScale(1);
        b->setWidth(65.7), b->setHeight(31.6);
        b->currentFrame = kind;
        orv::test::run().blocks.push_back(b);
        return b;
    }
    // Column and row run from 0 to 11 and are not checked. Cell (5, 6) puts the block's corner at
    // (334.3, 284.6).
    orv::block* placeCell(int kind, int col, int row) { return place(kind, kCol[col], kRow[row]); }

    eng::MovieClip& ball() { return *orv::test::pieces().ball_mc; }
    // The main ball with its frame and vertical step.
    void setBall(double x, double y, int frame = 0, double ystep = 3) {
        // Only the shown frame changes here. The run's colour is separate state, so a test whose
        // rule depends on it sets s.colour as well. A positive ystep moves the ball down.
        ball().setPosition(x, y);
        ball().setCurrentFrame(frame);
        field_->yDirection = ystep;
    }
    // The ball falling onto the top of a block at (bx, by).
    void dropOnto(const orv::block* b, int frame = 0) { setBall(b->x() + 20, b->y() - 10, frame, 3); }

    // Any n other than 0 or 1 gives the third skull.
    eng::Image& skull(int n) {
        return n == 0   ? *orv::test::pieces().deathball
               : n == 1 ? *orv::test::pieces().deathball1
                        : *orv::test::pieces().deathball2;
    }
    // Parking left the skull with no size, so the size is restored as well as the place. The count
    // of 1 marks it as in play.
    void putSkull(int n, double x, double y) {
        auto& d = skull(n);
        d.setWidth(18.7), d.setHeight(18.7);
        d.setPosition(x, y);
        auto& s = orv::test::run();
        (n == 0 ? s.deathballnum[0] : n == 1 ? s.deathballnum[1] : s.deathballnum[2]) = 1;
    }

    eng::Image& multi(int k) {
        return k == 0   ? *orv::test::pieces().blueball
               : k == 1 ? *orv::test::pieces().greenball
               : k == 2 ? *orv::test::pieces().yellowball
                        : *orv::test::pieces().purpleball;
    }
    // Returns a reference to the field's own counter, so putMulti() can bring the ball into play.
    // As in multi(), any k past 2 means purple.
    double& multiCount(int k) {
        return k == 0   ? field_->blueballnum
               : k == 1 ? field_->greenballnum
               : k == 2 ? field_->yellowballnum
                        : field_->purpleballnum;
    }
    void putMulti(int k, double x, double y) {
        multi(k).setPosition(x, y);
        multiCount(k) = 1;
    }

    // Runs one step directly, without the loop, so its immediate effects can be checked at once
    // while fades and shakes have not yet moved.
    void collide() { field_->collision(); }
    void frames(int n) { loop_->run(n); }
    // Counts 30 frames to the second and rounds to the nearest: 0.6 s is 18 frames, and 0.25 s is
    // 7.5, which becomes 8.
    void seconds(double s) { frames(static_cast<int>(s * 30 + 0.5)); }

    // Counts from the start of the test; one that repeats a loss clears ids_ before each round to
    // count only that round.
    int sent(const std::string& id) const { return static_cast<int>(std::count(ids_.begin(), ids_.end(), id)); }
    // Compares addresses only and never reads the block, so it can be asked about a block that the
    // step has already removed.
    bool inList(const orv::block* b) const {
        const auto& v = orv::test::run().blocks;
        return std::find(v.begin(), v.end(), b) != v.end();
    }
    // Achievements reported to either service, by Game Center id.
    int reported(const std::string& id) const {
        int n = 0;
        // The two operation names belong to the two services, and the empty check has to come
        // before args[0] is read.
        for (const auto& c : services_->calls())
            if ((c.op == "unlockAchievement" || c.op == "reportAchievement") && !c.args.empty() && c.args[0] == id) ++n;
        return n;
    }
    int calls(const std::string& service, const std::string& op) const {
        return static_cast<int>(services_->callLog.count(service, op));
    }

    // Sounds played since the last clear, by name.
    int played(const std::string& name) const {
        int n = 0;
        for (const auto& r : audio_->played())
            if (r.name == name) ++n;
        return n;
    }

    std::unique_ptr<eng::Loop> loop_;
    std::shared_ptr<eng::Audio> audio_;
    std::string dir_;
    std::unique_ptr<svc::Services> services_;
    std::unique_ptr<eng::Sprite> root_, level_, overlay_;
    // Declared before the field and the overlay screen, which are both built on a reference to it,
    // so it is destroyed after them.
    orv::closebtn closer_;  // off the stage: no button
    std::unique_ptr<InGame> field_;
    std::unique_ptr<ingamemenuscreens> overlayScreen_;
    std::vector<std::string> ids_;
};

}  // namespace colltest
