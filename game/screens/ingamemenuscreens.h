#pragma once
// The in-level overlay: the balls and every emitter of play, the pause button and the in-play
// booster buttons, the dimmers, "Get Ready!", the level-start panel with Play, the pause menu
// with its quit and restart confirmations, the level-complete buttons, the continues after a
// game over, and the per-level ball start and respawn places.

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/tween/Tween.h"
#include "game/ClassState.h"
#include "game/levels/LevelDefinition.h"

namespace orv {

// One row of the ball-start table: where the ball is placed and launched, and the skull balls.
struct BallStartPlace {
    BallStart ball;
    std::vector<SkullBallStart> skullballs;
};

class ingamemenuscreens : public eng::Sprite {
public:
    struct Fields {
        double _booster1activated = 0;
        double _booster2activated = 0;
        double _booster3activated = 0;
        double _boostertapped = 0;
        double _boosteron = 0;

        // Set the texts of the booster count labels, booster N at N - 1: the in-play button's
        // `activatebooster1quantity` … and the level-start panel's `booster1quantity` ….
        std::array<std::function<void(const std::string&)>, 3> setActivateboosterquantityText;
        std::array<std::function<void(const std::string&)>, 3> setBoosterquantityText;
        std::unique_ptr<eng::MovieClip> ball_mc;
        std::unique_ptr<eng::ParticleSystem> Bluetrail;
        std::unique_ptr<eng::ParticleSystem> Greentrail;
        std::unique_ptr<eng::ParticleSystem> Yellowtrail;
        std::unique_ptr<eng::ParticleSystem> Purpletrail;
        std::unique_ptr<eng::ParticleSystem> Redtrail;
        std::unique_ptr<eng::ParticleSystem> Diamondtrail;
        std::unique_ptr<eng::ParticleSystem> Silvertrail;
        std::unique_ptr<eng::ParticleSystem> Fireball;
        std::unique_ptr<eng::ParticleSystem> bottomparticle;
        std::unique_ptr<eng::ParticleSystem> leftparticle;
        std::unique_ptr<eng::ParticleSystem> rightparticle;
        std::unique_ptr<eng::ParticleSystem> littleBluetrail;
        std::unique_ptr<eng::ParticleSystem> littleGreentrail;
        std::unique_ptr<eng::ParticleSystem> littleYellowtrail;
        std::unique_ptr<eng::ParticleSystem> littlePurpletrail;
        std::unique_ptr<eng::ParticleSystem> Deathtrail;
        std::unique_ptr<eng::ParticleSystem> Deathtrail1;
        std::unique_ptr<eng::ParticleSystem> Deathtrail2;
        std::unique_ptr<eng::Image> blueball;
        std::unique_ptr<eng::Image> greenball;
        std::unique_ptr<eng::Image> yellowball;
        std::unique_ptr<eng::Image> purpleball;
        std::unique_ptr<eng::Image> deathball;
        std::unique_ptr<eng::Image> deathball1;
        std::unique_ptr<eng::Image> deathball2;
        std::unique_ptr<eng::Image> square;
        std::unique_ptr<eng::Image> keyimage;
        std::unique_ptr<eng::Image> levelcompletescreen;
        std::unique_ptr<eng::TextField> greenx5;
        std::unique_ptr<eng::TextField> onegreenx5;
        std::unique_ptr<eng::TextField> twogreenx5;
        std::unique_ptr<eng::TextField> getreadytext;
        std::unique_ptr<eng::TextField> levelscore;
        std::unique_ptr<eng::TextField> bonusscore;
        std::unique_ptr<eng::TextField> totalscore;
        std::unique_ptr<eng::TextField> levelscorenum;
        std::unique_ptr<eng::TextField> bonusscorenum;
        std::unique_ptr<eng::TextField> totalscorenum;
        std::unique_ptr<eng::Image> levelcompletescreentext;
        std::unique_ptr<eng::Button> pauseBtn;
        std::unique_ptr<eng::Button> activatebooster1Btn;
        std::unique_ptr<eng::Button> activatebooster2Btn;
        std::unique_ptr<eng::Button> activatebooster3Btn;
        std::unique_ptr<eng::Button> booster1Btn;
        std::unique_ptr<eng::Button> booster2Btn;
        std::unique_ptr<eng::Button> booster3Btn;
        std::unique_ptr<eng::Button> nextlevelBtn;
        std::unique_ptr<eng::Button> shareBtn;
        double levelstartnumber = 0;
        double Gamestopped = 0;
        double tutorialcheck = 0;
        double leftside = 0;
        double rightside = 0;
        std::unique_ptr<eng::Image> switchimage;
        std::unique_ptr<eng::ParticleSystem> blueexplosion;
        std::unique_ptr<eng::ParticleSystem> blueexplosion1;
        std::unique_ptr<eng::ParticleSystem> blueexplosion2;
        std::unique_ptr<eng::ParticleSystem> greenexplosion;
        std::unique_ptr<eng::ParticleSystem> greenexplosion1;
        std::unique_ptr<eng::ParticleSystem> greenexplosion2;
        std::unique_ptr<eng::ParticleSystem> yellowexplosion;
        std::unique_ptr<eng::ParticleSystem> yellowexplosion1;
        std::unique_ptr<eng::ParticleSystem> yellowexplosion2;
        std::unique_ptr<eng::ParticleSystem> purpleexplosion;
        std::unique_ptr<eng::ParticleSystem> purpleexplosion1;
        std::unique_ptr<eng::ParticleSystem> purpleexplosion2;
        std::unique_ptr<eng::ParticleSystem> diamondexplosion;
        std::unique_ptr<eng::ParticleSystem> diamondexplosion1;
        std::unique_ptr<eng::ParticleSystem> diamondexplosion2;
        std::unique_ptr<eng::ParticleSystem> blackexplosion;
        std::unique_ptr<eng::ParticleSystem> blackexplosion1;
        std::unique_ptr<eng::ParticleSystem> blackexplosion2;
        std::unique_ptr<eng::ParticleSystem> redexplosion;
        std::unique_ptr<eng::ParticleSystem> multiballexplosion;
        std::unique_ptr<eng::ParticleSystem> blueballexplosion;
        std::unique_ptr<eng::ParticleSystem> greenballexplosion;
        std::unique_ptr<eng::ParticleSystem> yellowballexplosion;
        std::unique_ptr<eng::ParticleSystem> purpleballexplosion;
        std::unique_ptr<eng::ParticleSystem> redballexplosion;

        // ---- the overlay's own state (class-level) ----
        // Code of the open panel for the shared close button (0, 1, 3, 5, 7, 8, 10, 33 …).
        // (levelstartnumber, Gamestopped, tutorialcheck, leftside, rightside: above.)
        double pauseallnum = 0;  // 1: a pending deferred freeze pauses everything when it fires
        double boosterz = 0;     // booster of the open in-play booster menu, 0 none

        // The rest of the bursts.
        std::unique_ptr<eng::ParticleSystem> greyhit;
        // The second dimmer, over the level-start panel and under the card texts.
        std::unique_ptr<eng::Image> square1;

        // Level-start panel.
        std::unique_ptr<eng::Image> levelstartscreen;
        std::unique_ptr<eng::Image> levelstartscreendent;
        std::unique_ptr<eng::TextField> playbtntext;
        std::unique_ptr<eng::TextField> leveltext;
        std::unique_ptr<eng::TextField> currentlevelscoretext;
        std::unique_ptr<eng::TextField> currentlevelscore;
        std::unique_ptr<eng::Image> boosterlock1;
        std::unique_ptr<eng::Image> boosterlock2;
        std::unique_ptr<eng::Image> boosterlock3;
        // Booster count labels, created with the class (see ensureCountLabels).
        std::unique_ptr<eng::TextField> booster1quantity;
        std::unique_ptr<eng::TextField> booster2quantity;
        std::unique_ptr<eng::TextField> booster3quantity;
        std::unique_ptr<eng::TextField> activatebooster1quantity;
        std::unique_ptr<eng::TextField> activatebooster2quantity;
        std::unique_ptr<eng::TextField> activatebooster3quantity;

        // Booster detail panel and in-play booster menu.
        std::unique_ptr<eng::Image> silverballimg;
        std::unique_ptr<eng::Image> multiballimg;
        std::unique_ptr<eng::Image> fireballimg;
        std::unique_ptr<eng::TextField> boosttext;
        std::unique_ptr<eng::TextField> plus3text;
        std::unique_ptr<eng::Button> activateBtn;

        // Pause menu and its confirmations.

        // Tutorial texts and the Continue button.
        std::unique_ptr<eng::TextField> tutorialtext1;
        std::unique_ptr<eng::TextField> tutorialtext2;
        std::unique_ptr<eng::Button> continueBtn;
    };
    static Fields state;

    ingamemenuscreens();
    ~ingamemenuscreens() override;

    // ---- the ball-start table (data/levels/ballstart.json) ----
    // The file the table is read from (read once, on first use). Set before the first level.
    static void setBallStartFile(const std::filesystem::path& file);
    static const std::filesystem::path& ballStartFile();
    // The row of a level index (0-60); a level without a row starts at (745.95, 275), no skull balls.
    static const BallStartPlace& ballStartOf(int levelIndex);
    // How many rows the table holds (0 when the file could not be read).
    static int ballStartRows();

    // The tutorial counter as the local record holds it: a whole number 0-7, else 0.
    static int tutorialCounterOf(std::optional<double> stored);
    // The share text of a completed level.
    static std::string shareText(double total, double levelNumber);

    // ---- building, showing, hiding ----
    void onAddedToStage() override;
    // Builds every object once (the first addition to the stage runs it).
    void drawScreen();
    bool drawn() const { return drawn_; }
    void initialize();
    void disposeTemporarily();
    // Creates the six booster count labels and hooks the save record's setters to them (idempotent).
    static void ensureCountLabels();

    // The one tap handler of the overlay's buttons.
    void buttons(eng::Event& e);
    // Runs the flow of one button as its tap would.
    void tap(eng::DisplayObject* button);

    // ---- start of play ----
    void levelpos();
    void tutlevelpos();
    void levelposdeathhit();
    void myFunction();
    void addcontroll();
    void pausevis();
    void timebonusTweenplay() {}
    void timebonusTweenpause() {}

    // ---- level-start panel and Play ----
    void levelobjective1();
    void animationin3();
    void animationout1();
    void Booster1an();
    void Booster2an();
    void Booster3an();
    void levelstartandboostfalse();
    void levelstartandboosttrue();
    void playTapped();
    void nextlevel();

    // ---- pause ----
    void gamepaused();
    void Resume();
    void pauseall();
    void pauseallfromseven();
    void homeTapped();
    void restartTapped();
    void playonTapped();

    // ---- quit, restart, level complete, continues ----
    void endGameTapped();
    void restartConfirmed();
    void nextlevelTapped();
    void shareTapped();
    void activatelevel();
    void gamecomplete();
    void starvisibleoff();
    void resetscore();
    void Rewardedone();
    void Rewardedthree();

    // ---- boosters and tutorials ----
    // A panel booster button: opens that booster's detail panel ("FREE!" during its unlock card).
    void boosterSlotTapped(int booster);
    // An in-play booster button: fires the booster, opens the in-play booster menu without stock,
    // or is the tap of its activation tutorial.
    void activateboosterTapped(int booster);
    // Sizes the six stock texts by the stock.
    static void sizeStockTexts();
    void buyandactivetrue();
    void buyboostalphaandwidth0();
    void buyboostwidth0();
    void buyboostxy();
    void tutAni();
    void removeleftsidetut();
    void removerightsidetut();
    void deathblocktut();
    void diamondblocktut();
    void speciallockblocktut();
    void deathballtut();

    // ---- booster detail panel, purchase, in-play booster menu ----
    void buyTapped();
    void activateTapped();
    void Boosterbuymenu();
    // The booster-unlock card of booster k (1-3) is up on this level-start panel.
    static bool unlockTutorialRuns(int k);
    // Price of three of booster k, in diamonds.
    static double priceOf(int k);
    static double stockOf(int k);

    // ---- booster-activation tutorials ----
    // The activation tutorial of booster n that Play starts, or 0.
    static int boosterTutorialDue();
    void boosterTutorialStart(int n);

    // ---- movement tutorial ----
    void starttutorial();
    void Tutorial();
    void Tutorialrepeat();
    void tutpart2();
    void linevisible();

    // ---- block cards ----
    void colorswitchblocktut();
    void colorblocktut();
    void redswitchblocktut();
    void keyblocktut();
    void lockblocktut();
    void switchblocktut();
    void continueTapped();
    // Play's card prelude, then the card of the row after 0.6 s (4 level 7, 5 level 5, 6 level 1).
    void cardPrelude(int row);
    // "Continue" fades in, pulses and takes touches.
    void continueIn();
    // The sixteen dim ids, in Play's order.
    void dimAll();

    // Working state of the overlay.
    double rewarded = 0;      // 1 after a continue until the next level-start panel, End Game, Restart
    double tapleftright = 0;  // which movement-tutorial circles pulse
    double levelstartBtnwidthnewScaleX = 0.9713450292397661;
    double levelstartBtnheightnewScaleY = 0.9206349206349206;
    double newScaleX = 0.9384146341463415;
    double newScaleY = 0.9476470588235294;

    // The Play button and the buy button (private to the overlay's flows; tests read them).
    eng::Button* levelstartBtn() const { return levelstartBtn_.get(); }
    eng::Button* buyboostBtn() const { return buyboostBtn_.get(); }
    eng::Image* heart() const { return heart_.get(); }
    // True while a deferred freeze is pending.
    bool freezePending() const { return pendingFreeze_.active(); }

    // The key sign's parked height (above the stage) and the skull balls' place off the stage.
    static constexpr double kKeyParkedY = -91.65;
    static constexpr eng::Point kSkullParked{-500, -500};

    // Steps the other screens take on the overlay's class-level state.
    // The tutorial checks and the steering sides at 0, the key sign parked.
    static void tutorialAndKeyBack();
    // The level-complete panel's three scores at 0 and the dimmer clear.
    static void panelScoresToZero();
    // The eight ball trails and the field's four edge emitters stopped and cleared.
    static void stopEveryTrail();
    // The switch sign and the skull balls hidden, the skull balls off the stage, their trails
    // stopped and cleared. Unlike parkSkullBalls, tweens of the skull balls run on and their
    // counters are left to their owner.
    static void clearSkullBalls();

    // The pause menu and its two confirmations: only the overlay touches them.
    struct PauseMenu {
        std::unique_ptr<eng::Image> pauseMenu, pauseMenudent;
        std::unique_ptr<eng::TextField> pausetext;
        std::unique_ptr<eng::Button> resumeBtn, homeBtn, restartBtn;
        std::unique_ptr<eng::TextField> quit, quitinfo, restart;
        std::unique_ptr<eng::Button> homeBtn1, playonBtn, restartBtn1;
    };
    // Read by the tests, the layout check and the autopilot (null before the set-up).
    const PauseMenu& pause() const { return pause_; }

    // Ids sent, in order (for tests and the log).
    void send(const std::string& id);
    const std::vector<std::string>& sentIds() const { return sent_; }
    void clearSentIds() { sent_.clear(); }

private:
    void registerRoutes();
    void drawObjects();
    void drawPanels();
    void setFormats();
    void readTutorialCounter();
    void startBar(double seconds, double delay, bool fromStart);
    void placeSkullBall(const SkullBallStart& sb);
    void launchBall(const BallStart& b, double delay);
    void schedulePauseall(double seconds);
    void cancelPendingFreeze();
    void restoreBoosters();
    bool boosterUsable(int booster) const;
    void moveTrailsAway();
    void placeTrailsInPlay();
    void placeTrails(double dx);
    void clearBallColour();
    void stopTrails();
    void parkSkullBalls();
    void levelReset(bool endGame);
    void panelExit(bool closeFades);
    void playPulse(bool pulse);
    void threeBalls();
    void getReady(double fadeInDelay);
    void boosterButtonsPulse();
    void continueRun(bool three);
    void hidePauseMenu();
    void showProgressRow();
    void showInplayInSlot(int k);
    void openDetailPanel(int k);
    void openShop();
    void boosterTutorialTap(int n);
    void boosterTutorialContinue(int n);
    void resumeFromCard();

    // A one-shot step that the end of a booster (which drops every delayed call) cannot cancel.
    void afterTween(double seconds, std::function<void()> fn);
    double stepClock_ = 0;
    bool drawn_ = false;
    std::vector<std::string> sent_;
    eng::Tween pendingFreeze_;
    eng::Tween cardStep_;  // the card that Play shows 0.6 s after its tap
    eng::Tween barRun_;
    std::unique_ptr<eng::Button> levelstartBtn_;
    std::unique_ptr<eng::Image> heart_;
    std::unique_ptr<eng::TextField> playhearttext_;
    std::unique_ptr<eng::Button> buyboostBtn_;
    std::unique_ptr<eng::Image> buydiamond1_;
    std::array<std::unique_ptr<eng::Image>, 9> lines_;
    std::unique_ptr<eng::Image> leftcircle_, rightcircle_, fingerleft_, fingerright_;
    std::unique_ptr<eng::TextField> resumetext_, hometext_, restarttext_;
    PauseMenu pause_;
};

inline ingamemenuscreens::Fields ingamemenuscreens::state;
inline const ClassStateReset kIngamemenuscreensStateReset{[] { ingamemenuscreens::state = {}; }};

}  // namespace orv
