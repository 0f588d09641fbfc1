#pragma once
// The play field: borders, HUD, the per-frame loop, steering by keys, completion, the score
// tally, the respawn after a lost ball, the sound effects; it owns the run (Run.h). The other
// screens see it as a PlayField (PlayField.h).

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/display/Texture.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Timer.h"
#include "engine/sound/Audio.h"
#include "engine/tween/Tween.h"
#include "game/objectpool/SpritePool.h"
#include "game/objects/block.h"
#include "game/screens/CloseButton.h"
#include "game/screens/HudPlaces.h"
#include "game/screens/Overlay.h"
#include "game/screens/PlayField.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/play/BallLooks.h"
#include "game/screens/play/FieldObjects.h"
#include "game/screens/play/Run.h"
#include "services/AdNetwork.h"

namespace orv {

struct BallStart;
struct SkullBallStart;
namespace test {
struct FieldAccess;
}

// How the play field puts a look on (InGame::showLook).
struct LookShow {
    bool fade = true;             // the bars fade over 0.3 s, else they change at once
    bool keepSilverBars = false;  // the silver set stays as it stands
    bool clearTrails = false;     // the trails put out lose their particles at once
    bool keepFireTrail = false;   // the Fire Ball's trail emits on, unseen
    bool frame = true;            // the ball, the life balls and the colours follow
};

class InGame : public eng::Sprite, public PlayField {
public:
    // The looks of the field (BallLooks.h): each has four border bars, a trail and a ball frame.
    using Look = orv::Look;
    static constexpr int kLooks = orv::kLooks;
    struct Borders {
        eng::Image* left;
        eng::Image* bottom;
        eng::Image* right;
        eng::Image* top;
    };

    // The field's frame and its HUD (built by drawGame / drawGame2; null before): the four border
    // bars of each look, the top edge emitter, the time-bonus bar, the three stars and life balls,
    // the field's dimmer and the level and score texts. Other screens change them only through
    // the steps below.
    struct Hud {
        std::unique_ptr<eng::Image> bordertopblue, borderleftblue, borderrightblue, borderbottomblue;
        std::unique_ptr<eng::Image> bordertoppurple, borderleftpurple, borderrightpurple, borderbottompurple;
        std::unique_ptr<eng::Image> bordertopyellow, borderleftyellow, borderrightyellow, borderbottomyellow;
        std::unique_ptr<eng::Image> bordertopgreen, borderleftgreen, borderrightgreen, borderbottomgreen;
        std::unique_ptr<eng::Image> bordertopdiamond, borderleftdiamond, borderrightdiamond, borderbottomdiamond;
        std::unique_ptr<eng::Image> bordertopred, borderleftred, borderrightred, borderbottomred;
        std::unique_ptr<eng::Image> bordertopsilver, borderleftsilver, borderrightsilver, borderbottomsilver;
        std::unique_ptr<eng::ParticleSystem> topparticle;
        std::unique_ptr<eng::Image> timebonustimer;
        std::unique_ptr<eng::Image> firststar, secondstar, thirdstar;
        std::unique_ptr<eng::MovieClip> life1, life2, life3;
        std::unique_ptr<eng::Image> square;
        // The two texts exist from the start: level scripts write the level number.
        std::unique_ptr<eng::TextField> levelnum;
        std::unique_ptr<eng::TextField> scorenumber;

        std::array<eng::MovieClip*, 3> lifeBalls() const { return {life1.get(), life2.get(), life3.get()}; }
        std::array<eng::Image*, 3> stars() const { return {firststar.get(), secondstar.get(), thirdstar.get()}; }
        // The four bars of a look (null before they are built), and their slots.
        Borders bars(Look look);
        std::array<std::unique_ptr<eng::Image>*, 4> barSlots(Look look);  // left, bottom, right, top
        // The field's four edge emitters: bottom, top, left, right.
        std::array<eng::ParticleSystem*, 4> edgeEmitters(const FieldObjects& pieces) const {
            return {pieces.bottomparticle.get(), topparticle.get(), pieces.leftparticle.get(),
                    pieces.rightparticle.get()};
        }
    };

    // The queries, verbs and steps of a play field (PlayField.h).
    int levelIndex() const override { return run_.Level.index; }
    bool levelIndexValid() const override { return run_.Level.valid(); }
    int levelNumberShown() const override { return run_.thislevel; }
    int ballsLeft() const override { return run_.livesball; }
    int diamondsLeft() const override { return run_.diamondblocknumber; }
    int specialLocksLeft() const override { return run_.slockblocknumber; }
    bool isPlaying() const override { return run_.gamerunning; }
    bool nextLevelReady() const override { return run_.nxtlvl; }
    double totalScore() const override { return run_.totalscorenumcount; }
    bool hasKey() const override { return run_.key; }
    bool lastChanceTaken() const override { return run_.lastchance; }
    bool boosterInAction(int k) const override;
    bool skullBallOut(int slot) const override;
    bool skullBallGone(int slot) const override;
    void startLevel(const LevelDefinition& def, LevelOpening how = LevelOpening::Play) override;
    FieldBlocks& blocks() override { return blocks_; }
    void continueRun(Continue how) override;
    void leaveLevel(bool restart, const LeavingSteps& steps = {}) override;
    void nextLevel(const NextLevelSteps& steps) override;
    void buildPiecesIn(eng::Sprite& layer, const std::function<void()>& afterEdges,
                       const std::function<void()>& afterBalls) override;
    void launch(Launch how, const BallStart& ball, const std::vector<SkullBallStart>& skulls,
                std::function<void()> onLanded) override;
    void playTapped(PlayTap how, const std::function<void()>& first = {},
                    const std::function<void()>& second = {}) override;
    void cardOpens(const CardOpening& how, const CardSteps& steps) override;
    void cardContinued() override;
    void cardCloses(CardClose how, const std::function<void()>& between) override;
    void movementTutorialEnds(const std::function<void()>& afterTrails,
                              const std::function<void()>& afterSmallTrails) override;
    void playHalts(Halt why, const std::function<void()>& first, const std::function<void()>& second = {}) override;
    void playResumes(bool trailsBack, const std::function<void()>& afterTrails,
                     const std::function<void()>& beforeClocks) override;
    // The field's own steps, the verbs run them (and the tests take them one by one).
    void ballToBlue();
    // A run's three balls to play, the HUD life balls in their places (0.3 s).
    void threeBalls();
    // The field's dimmer off at once.
    void fieldInView() { dimField(0, 0); }
    // Every score counter and the HUD score at 0 (with `keySign` after the key sign is parked,
    // as leaving a level does).
    void scoresBack(bool keySign);
    void ballWithoutColour();
    // Play stops (a panel or a pause holds it) and runs again.
    void stopPlay();
    void resumePlay();
    // The ball's and the skull balls' trails far off the stage (play stopped) or beside them.
    void trailsAway(bool away) { placeTrails(away ? 200072 : 572); }
    // The score pops fade out (after `popsDelay`), `between`, the score text white and to
    // `scoreSize` (0.2 s).
    void popsAndScoreBack(double popsDelay, double scoreSize, const std::function<void()>& between = {});
    // `n` balls to play (none when the level is left).
    void setBalls(int n);
    void stopBoosterClocks();
    void resumeBoosterClocks();
    void holdBallLoss(BallLossHold hold);
    // Play cleared: the ball blue without colour, the small trails hidden, the trails away and
    // stopped with the edge emitters; with `levelLeft` the small trails stopped and no ball to play.
    void playCleared(bool levelLeft);
    // The level left behind (quit or restart): no lock block counts on, the switch sign hidden
    // and every skull ball parked; for a restart no diamond block either and the ball see-through.
    void levelLeftBehind(bool restart);
    void continuesBack();
    void scoresToZero();
    void timeBarAndStarsBack(double barSeconds);
    void runTimeBar(double seconds, double delay, bool fromStart);
    void timeBarFull();
    void dimField(double alpha, double seconds);
    void showLevelNumber(int n);
    void scoreTextWhite();
    void scoreTextBack(double fontSize);
    void buildEdgePiecesIn(eng::Sprite& layer);
    void buildBallsAndTrailsIn(eng::Sprite& layer);
    void buildSignsIn(eng::Sprite& layer);
    void launchBall(const BallStart& b, double delay, std::function<void()> onLanded);
    void placeSkullBall(const SkullBallStart& sb);
    void placeTrails(double dx);
    void stopEveryTrail();
    void hideSmallTrails();
    void stopSmallTrails();
    void parkKeySign();
    void dimKeySign();
    void keySignBack();
    void showBall();
    void ballWaitsAtHome();
    void ballShrinksAway();
    void ballBackInView();
    void popsOut(double delay);
    void steerBall(int side) override;
    void retry(const std::function<void()>& beforeReset = {}) override;
    // The field's own steps (the verbs above run them).
    // The three HUD life balls up out of view (0.3 s); the first `count` to their places at
    // height y (0.3 s).
    void lifeBallsUp();
    void lifeBallsTo(int count, double y);
    // The skull balls' counters and directions at 0.
    void skullBallsStill();
    // The switch sign and the skull balls hidden, the skull balls off the stage, their trails
    // stopped and cleared. Unlike parkEverySkullBall, tweens of the skull balls run on and their
    // counters are left as they are.
    void clearSkullBalls();
    // Every skull ball parked off the stage with its tweens killed and its trail hidden, and the
    // skull balls' counters and directions at 0.
    void parkEverySkullBall();
    void hideSwitchSign();
    // The main ball see-through.
    void hideBall();
    // The key sign's parked height (above the stage) and the skull balls' place off the stage.
    static constexpr double kKeyParkedY = -91.65;
    static constexpr eng::Point kSkullParked{-500, -500};

    // The play field under the shared close button.
    explicit InGame(CloseButton& close);
    ~InGame() override;
    CloseButton& closeButton() { return close_; }

    Overlay* attachedOverlay() override { return overlay_; }
    void attachOverlay(Overlay& overlay) override {
        if (!overlay_) overlay_ = &overlay;
    }
    void detachOverlay(Overlay& overlay) override {
        if (overlay_ == &overlay) overlay_ = nullptr;
    }
    void listen(PlayFieldListener& listener) override;
    void stopListening(PlayFieldListener& listener) override;
    // Tells the attached overlay, then every listener, what happened.
    template <class... Params, class... Args>
    void report(void (PlayFieldListener::*event)(Params...), const Args&... args) {
        reportTo([&](PlayFieldListener& l) { (l.*event)(args...); });
    }

    // The run, to change: the play field's own files (and the tests).
    Run& run() { return run_; }
    const Run& run() const { return run_; }

    // Working fields of the screen object.
    double yDirection = 3;
    int count = 0;
    int boosterseconds = 0;
    // The clearing of the Multi Ball balls, 0.21 s after Multi Ball's end.
    eng::Tween multiClearing;
    double blueballnum = 0, greenballnum = 0, yellowballnum = 0, purpleballnum = 0;
    double bluexDirection = 4, blueyDirection = 4;
    double greenxDirection = 3, greenyDirection = 3;
    double yellowxDirection = 3, yellowyDirection = 4;
    double purplexDirection = 4, purpleyDirection = 3;
    int hitnumber = 0;
    double greyhitz = std::numeric_limits<double>::quiet_NaN();
    double bluecolorswitch = 0, greencolorswitch = 0, yellowcolorswitch = 0, purplecolorswitch = 0, redcolorswitch = 0,
           totalcolorswitch = 0;
    double totallevelstarsnum = 0, world1starsnum = 0, world2starsnum = 0, world3starsnum = 0, world4starsnum = 0;
    double incscores = 0;
    bool leftKeyDown = false, rightKeyDown = false;
    eng::SoundChannel myChannel;
    struct SoundTransform {
        float volume = 0.1f;
        float pan = 0.0f;  // centred: on the left channel alone the effects were lost to one side
    } myTransform;
    double newScaleX = 0.9384146341463415, newScaleY = 0.9476470588235294;
    // The star count judged at the last win (the awards use it).
    int wonStars = 0;
    // 1 from a win until the next launch: the loop stays off and Resume does not restart it.
    bool levelWon = false;

    // Building: the borders when the screen is first added to the stage, the HUD at the next
    // loading step.
    void drawGame2();
    void onDidRate();

    // Level start and launch.
    void initialize();
    void levelobjective();
    void myFunction();
    void balltrailvisible();
    void Booster1an();
    void Booster2an();
    void Booster3an();
    void levelcreator();

    // The per-frame loop.
    void game();
    void removetings();
    void addtings();

    // Completion and the tally.
    void completeLevel();
    void incrementlevelcountScore();
    void scoretweenlevelcount();
    void nextl();
    void nextlevelbutton();
    void resultLeft();

    // Close-button placement and shake reset.
    void heartcloseposition();
    // Both put the close button beside the shop: two routes, one place.
    void purchaseclosebtnposition();
    void purchaseclosebtnposition1();
    void endShake();

    // Steering by keys.
    void checkKeysDown(const eng::KeyEvent& e);
    void checkKeysUp(const eng::KeyEvent& e);
    void moveChar();
    void addcontrolls();
    // Key steering off (moveChar and key-down; key-up stays) and the key flags cleared.
    void removeKeySteering(bool alsoKeyUp = false);

    // Loss of a ball, respawn and clearing the field.
    void hitdeath();
    void deathzero();
    void animateboosters();
    void returnSprite();
    void returnSpritefinish();
    void blockout();
    void blocktopleft();
    void ballsmall();
    void ballnormal();
    // True while a clearing of the field has blocks still shrinking.
    bool clearing() const { return clearingBlocks_ > 0; }
    // Ends a clearing still running at once: every block it shrinks goes back to the pool.
    // The pool runs it before it hands out a block, so a new level never meets the old one.
    void finishClearing();
    // How often the tally asked for the next-level button.
    int nextButtonCalls() const { return nextButtonCalls_; }

    // Block dimming: by BlockKind code.
    void dimKind(int code, bool out);

    // Shows `look`, as the looks' table has it: its border bars in and the other sets out, its
    // trail emitting and the other trails out, and with `frame` the ball and the HUD life balls
    // in its frame, `colour` at its number and, but for the silver look, `bcolour` too.
    void showLook(Look look, const LookShow& how = {});
    // Its two halves. The bars of `look` in and the other sets out. `on` emitting at alpha 1 and
    // every other main trail at alpha 0 and stopped (with `clear` its particles go at once; the
    // diamond trail's always do), except `keep`, which emits on.
    void showBars(Look look, bool fade, bool keepSilver);
    void showTrail(eng::ParticleSystem* on, bool clear, eng::ParticleSystem* keep);
    // The bars of one look fade in and the other 24 out (0.3 s).
    void applyLookBars(Look look);
    void blueBarsBack() { applyLookBars(Look::Blue); }
    static Look lookOfColour(BallColour colour) { return orv::lookOfColour(colour); }

    // Sound effects.
    void playEffect(const std::string& sound);
    void hitsound();
    void destroysound();
    void colourswitchsound();
    void lockhitsound();
    void deathhitsound();
    void keysound();
    void star01();
    void menuin();
    void menuout();
    void menubutton();
    void boostbought();
    void boostactivate();
    void heartgained();
    void failsound();
    void currencybutton();
    void plusbutton();
    void closebutton();

    // Boosters, their timers, panels, leaving the level and the star awards (second half).
    // Each second of a booster's run; at 0 the 2 s ending starts.
    void clock();
    // Each second of a booster's ending; at 0 the booster ends (clock's second timer).
    void clock1();
    // The routes that start and end each booster (startBooster, endBooster); the Multi Ball's
    // balls cleared; its end once all four balls are spent.
    void silverball();
    void endsilverball();
    void fireball();
    void endfireball();
    void multiball();
    void endmultiball();
    void completelyendmultiball();
    void colourballnumzero();
    void startleftstar();
    void startmiddlestar();
    void startrightstar();
    // Star awards (StarAwards.cpp)
    // The four world star totals from the save record, then each world's all-stars achievement,
    // once: the flag is set with the report.
    void checkworldcomplete();
    // End of star awards block
    // Leaving the level: the trails, boosters and HUD go; then disposeTemporaril.
    void disposet();
    // The end of the leaving slides: the blocks stop, the loop is off, the root goes home (a route).
    void disposeTemporaril();
    // Only hides the play field (the root's "..home", and once when it is created).
    void disposeTemporarily() { setVisible(false); }
    void onRewardedVideoStatus(svc::VideoStatus status);
    // The ad network's video reports reach onRewardedVideoStatus (once, when the HUD is built).
    void listenRewardedVideo();
    void animationin2();
    // The resets before leaving; the level-start panel's pieces go back to their places.
    void animationout();
    // The same resets; the booster locks too, and the close button goes up out of sight.
    void animationout01();
    void closeout();
    void requestvideo();
    void showvideo();
    void gamepausedd();

    // What every booster does, over its row: it starts (none in stock: logged, not started);
    // its main period is over and its 2 s ending with the blinking button begins; it ends (and
    // may be started again while the level goes on). Every booster called off at once (a level
    // won, the lives out, the level left).
    void startBooster(Booster b);
    void beginEnding(Booster b);
    void endBooster(Booster b);
    // The booster's flags off: not started, not in its main period, in no ending.
    void boosterFlagsOff(Booster b);
    void boostersCalledOff();
    // A booster with a look of its own (the Steel Ball's, the Fire Ball's) is on the ball.
    bool boosterLookOn() const;
    // What a booster does of its own when it starts and when it ends, at its row.
    struct BoosterRules {
        void (InGame::*starts)();
        void (InGame::*ends)();
    };
    static const std::array<BoosterRules, kBoosterCount> kBoosterRules;
    // The Steel Ball: its look on, and off. The Multi Ball: the ball bumps and the four extra
    // balls fly with their trails; at its end they fade and are cleared 0.21 s later. The Fire
    // Ball: it burns (faster, holding a lost ball, the edge emitters on, its frame, trail and the
    // yellow bars), and stops.
    void steelBallStarts();
    void steelBallEnds();
    void multiBallStarts();
    void multiBallEnds();
    void fireBallStarts();
    void fireBallEnds();
    // The Steel Ball and Fire Ball ends put the look of `bcolour` back.
    void restoreLook();
    // Owner tag of the boosters' own delayed calls: a booster end cancels only these.
    static const void* boosterCalls();
    // 1 while a rewarded video of the current offer is showing.
    bool videoShowing() const { return videoOffer_ == VideoOffer::Showing; }
    // True while the app went away during a launch or respawn and play is to pause on start.
    bool pauseOnPlay() const { return pauseOnPlay_; }

    // Collision step (Collision.cpp)
    void collision();
    // The score count-up that `incscore` selects, its ticks and the score text's colour reset.
    void scoretween();
    void incrementScore();
    void decrementScore();
    void defaultFont();
    // Locks and special locks opened and still shrinking: each opens once.
    std::vector<const eng::DisplayObject*> openingLocks;
    // End of collision step block

    // Sends a navigation id from the play field.
    void send(const std::string& id);

    // The live play field: the first one created that is still there (null when none is). For the
    // tests and tools that look at a running game; the game hands the field to whoever needs it.
    static InGame* live();

private:
    CloseButton& close_;
    Overlay* overlay_ = nullptr;
    std::vector<PlayFieldListener*> listeners_;
    template <class Event>
    void reportTo(const Event& event) {
        if (overlay_) event(*overlay_);
        // a listener may stop listening while it hears
        for (PlayFieldListener* l : std::vector<PlayFieldListener*>(listeners_))
            if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) event(*l);
    }
    friend struct test::FieldAccess;  // the tests build and read the pieces
    Run run_;
    // The blocks on the field are the run's pool and its blocks placed.
    class Blocks final : public FieldBlocks {
    public:
        explicit Blocks(Run& run) : run_(run) {}
        SpritePool* pool() override { return run_.pool.get(); }
        bool any() const override { return !run_.blocks.empty(); }
        void place(block* b) override {
            run_.bs = b;
            run_.blocks.push_back(b);
        }
        std::vector<block*> takeAll() override { return std::exchange(run_.blocks, {}); }

    private:
        Run& run_;
    };
    Blocks blocks_{run_};
    FieldObjects pieces_;
    Hud hud_;
    eng::Tween timeBarRun_;
    // The ball and the three HUD life balls show this frame.
    void setBallFrame(int frame);
    // The three HUD stars back in their places, in full (0.3 s).
    void starsBack();
    // One offer of the rewarded video: asked for, then one video shown.
    enum class VideoOffer { None, Requested, Showing };
    VideoOffer videoOffer_ = VideoOffer::None;
    bool pauseOnPlay_ = false;
    bool videoListened_ = false;
    void watchForPlay();
    void drawGame();
    void registerRoutes();
    void parkSkullBall(int n);
    void updateTimeClip();
    int clearingBlocks_ = 0;
    std::set<block*> clearSet_;
    int nextButtonCalls_ = 0;
    // Star award `star` (1-3) of the last win, once: at its time, or at a next-level tap before.
    void awardOnce(int star);
    int awardsRun_ = 0;  // awards of the last win that have run
    bool drawn_ = false;
    bool hudBuilt_ = false;
    std::unique_ptr<eng::Image> gamemenu_, timebonus_, timebonusstroke_;
    std::unique_ptr<eng::TextField> level_, score_, lives_, timebonustext_;
    std::unique_ptr<eng::Sprite> timeclip_;
    std::unique_ptr<eng::Quad> timemask_;
};

}  // namespace orv
