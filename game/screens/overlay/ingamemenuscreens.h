#pragma once
// The in-level overlay: the layer the pieces of play draw in, the pause button and the in-play
// booster buttons, the dimmers, "Get Ready!", the level-start panel with Play, the pause menu
// with its quit and restart confirmations, the level-complete buttons, the continues after a
// game over, and the per-level ball start and respawn places.

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/tween/Tween.h"
#include "game/Boosters.h"
#include "game/ClassState.h"
#include "game/levels/LevelDefinition.h"
#include "game/screens/CloseButton.h"
#include "game/screens/Overlay.h"
#include "game/screens/PlayField.h"
#include "game/screens/economy/currencyscreens.h"

namespace orv {

namespace test {
struct OverlayAccess;
}

// One piece for each booster, booster N at N - 1 (the booster table's order).
template <class T>
using PerBooster = std::array<std::unique_ptr<T>, kBoosterCount>;
// The pieces of a PerBooster as they stand (null where one is not made).
template <class T>
std::array<T*, kBoosterCount> piecesOf(const PerBooster<T>& pieces) {
    std::array<T*, kBoosterCount> out{};
    for (std::size_t i = 0; i < pieces.size(); ++i) out[i] = pieces[i].get();
    return out;
}

// One row of the ball-start table: where the ball is placed and launched, and the skull balls.
struct BallStartPlace {
    BallStart ball;
    std::vector<SkullBallStart> skullballs;
};

class ingamemenuscreens : public eng::Sprite, public Overlay {
public:
    // What the play field reports (PlayFieldEvents.h).
    void levelWon(int levelIndex) override;
    void ballLost() override;
    void livesOut() override;
    void boosterStarted(Booster b) override;
    void boosterEnding(Booster b) override;
    void boosterFree(Booster b) override;
    void ballRespawning() override;
    void readyAgain(const std::array<bool, kBoosterCount>& tappable) override;
    void playRuns(bool boostersInReach) override;
    void levelStarting(std::optional<Booster> chosen) override;
    void levelRetried() override;
    void levelLeaving() override;
    // The field put back before leaving: the result's three numbers at 0.
    void resultCleared() override { resultScoresToZero(); }
    struct Fields {
        // The booster count labels, created with the class (see ensureCountLabels), because the
        // save record sets their texts before the overlay is drawn: the level-start panel's
        // slots' and the in-play buttons', booster N at N - 1 as in the setters.
        PerBooster<eng::TextField> boosterquantity;
        PerBooster<eng::TextField> activateboosterquantity;

        double Gamestopped = 0;
        double tutorialcheck = 0;
        double leftside = 0;
        double rightside = 0;
        double pauseallnum = 0;  // 1: a pending deferred freeze pauses everything when it fires
        double boosterz = 0;     // booster of the open in-play booster menu, 0 none
    };
    static Fields state;

    // The overlay over `field`, the play field it steers, under the shared close button.
    ingamemenuscreens(PlayField& field, CloseButton& close);
    ~ingamemenuscreens() override;
    // The result panel's stars, handed over once the currency screens have made them.
    void attachStars(ResultStars& stars) { stars_ = &stars; }
    PlayField& field() { return field_; }
    const PlayField& field() const { return field_; }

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
    // Creates the booster count labels and hooks the save record's setters to them (idempotent).
    static void ensureCountLabels();
    // The count labels of booster k (1-3): its panel slot's and its in-play button's.
    static std::array<std::unique_ptr<eng::TextField>*, 2> countLabels(int k);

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
    // Back from the booster panel: the level-start panel opens again, the close button and the
    // locks by progress.
    void animationin1();
    void animationin3();
    // The close button after the shop: the booster card on top again after one frame.
    void animationpurchase();
    void animationout1();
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
    bool unlockTutorialRuns(int k) const;
    // Price of three of booster k, in diamonds.
    static double priceOf(int k);
    static double stockOf(int k);

    // ---- booster-activation tutorials ----
    // The activation tutorial of booster n that Play starts, or 0.
    int boosterTutorialDue() const;
    void boosterTutorialStart(int n);
    // Its overlay steps before the field dims (the panel goes) and after (the button pulses).
    void boosterTutorialClears(int n);
    void boosterTutorialShown(int n);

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
    // Its overlay steps after the field dims: the HUD and the panel go, the card is due.
    void cardComes(int row);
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

    // The tutorial checks and the steering sides at 0; the level-complete panel's three scores
    // at 0 and the dimmer clear.
    void tutorialBack();
    void panelScoresToZero();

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

    // Its own steps, run when the play field reports (Steps.cpp). The result panel: the
    // next-level button out of reach, the share button by whether sharing is there, and the
    // panel's box, title, score rows and share button landing (0.5 s). The dimmer white and
    // full.
    void resultPanelIn(bool sharing);
    void showTally(double level, double bonus, double total) override;
    void resultScoresToZero();
    void showNextLevelButton() override;
    void hideNextLevelButton() override;
    void nextLevelButtonIn() override;
    void nextLevelButtonPulse();
    bool getReadyFlash(std::function<void()> shown, std::function<void()> gone) override;
    bool pauseButtonUp(std::function<void()> done) override;
    bool dimmerFlashesRed() override;
    bool dimmerWhite() override;
    void dimmerOnForResult();
    void dimmerClears();
    void panelPiecesAtCentres();
    void panelGrowsIn();
    void panelComesBack();
    void panelLocksAndTitlesBack(const double (&lockAlphas)[3]);
    void panelPiecesTopLeft(bool locksToo) override;
    void panelAtLevelStartPlaces();
    void panelParksUp();
    void panelFolded();
    void activateFolded();
    // A timer of `seconds` on the panel (killed with the panel's tweens); false without a panel.
    bool panelTimer(double seconds, std::function<void()> done);
    void setLevelTitle(const std::string& text) override;
    bool levelTitleTimer(double delay, std::function<void()> done, eng::Tween& timer) override;
    void boosterSlotsTakeTaps(bool on);
    void boosterSlotTakesTaps(int k) override;
    void boosterSlotsSpent();
    void boosterSlotPulse(int k, double sx, double sy) override;
    // Back from the booster panel: the pieces the panel turns anchor at their centres,
    // `afterCentres`, the tutorial text shrinking away and the panel growing in (0.1 s) with the
    // booster pictures gone (0.05 s), `afterGrow`, Activate folded away, the panel, its dent and
    // the booster slots back (0.1 s after 0.1 s), `afterBack`, the locks at `lockAlphas`, the
    // title, the best score, "+3" and the booster's name back.
    void panelOpens(const double (&lockAlphas)[3], const std::function<void()>& afterCentres,
                    const std::function<void()>& afterGrow, const std::function<void()>& afterBack);
    void panelLeaves(const std::function<void()>& between) override;
    void panelFolds(const std::function<void()>& between) override;

    // The live overlay: the first one created that is still there (null when none is). For the
    // tests and tools that look at a running game; the game reaches it through the play field.
    static ingamemenuscreens* live();

    // The overlay's own pieces that no other screen touches.
    struct Parts {
        // The result panel, its score rows, the next-level and share buttons; "Get Ready!".
        std::unique_ptr<eng::Image> levelcompletescreen, levelcompletescreentext;
        std::unique_ptr<eng::TextField> levelscore, bonusscore, totalscore;
        std::unique_ptr<eng::TextField> levelscorenum, bonusscorenum, totalscorenum;
        std::unique_ptr<eng::Button> nextlevelBtn, shareBtn;
        std::unique_ptr<eng::TextField> getreadytext;
        // The pause button, the in-play booster buttons and the dimmer under the panels.
        std::unique_ptr<eng::Button> pauseBtn;
        PerBooster<eng::Button> activateboosterBtns;
        std::unique_ptr<eng::Image> square;
        std::array<eng::Button*, kBoosterCount> inplayButtons() const { return piecesOf(activateboosterBtns); }
        // The level-start panel: its box and dent, the level's title and best score with its
        // label, the booster slots with their locks, and Play's caption.
        std::unique_ptr<eng::Image> levelstartscreen, levelstartscreendent;
        std::unique_ptr<eng::TextField> leveltext, currentlevelscore, currentlevelscoretext;
        PerBooster<eng::Button> boosterBtns;
        PerBooster<eng::Image> boosterlocks;
        std::unique_ptr<eng::TextField> playbtntext;
        std::array<eng::Button*, kBoosterCount> panelBoosters() const { return piecesOf(boosterBtns); }
        std::array<eng::Image*, kBoosterCount> locks() const { return piecesOf(boosterlocks); }
        // The booster detail panel and the in-play booster menu: each booster's picture, the
        // name and "+3", and Activate.
        PerBooster<eng::Image> boosterimgs;
        std::unique_ptr<eng::TextField> boosttext, plus3text;
        std::unique_ptr<eng::Button> activateBtn;
        std::array<eng::Image*, kBoosterCount> boosterPictures() const { return piecesOf(boosterimgs); }
        // The tutorial and card texts, Continue, and the second dimmer under them.
        std::unique_ptr<eng::TextField> tutorialtext1, tutorialtext2;
        std::unique_ptr<eng::Button> continueBtn;
        std::unique_ptr<eng::Image> square1;
    };

    // Ids sent, in order (for tests and the log).
    void send(const std::string& id);
    const std::vector<std::string>& sentIds() const { return sent_; }
    void clearSentIds() { sent_.clear(); }

private:
    PlayField& field_;
    CloseButton& close_;
    eng::Button* closeButton() { return close_.button(); }
    ResultStars* stars_ = nullptr;
    ResultStars noStars_;  // stands in, empty, until the stars are handed over
    ResultStars& stars() { return stars_ ? *stars_ : noStars_; }
    friend struct test::OverlayAccess;  // the tests build and read the parts
    friend struct OverlayFiles;         // helpers of the overlay's own files
    Parts parts_;
    void registerRoutes();
    // The live overlay's in-play button of booster k (1-3) and all three (null when not there).
    eng::Button* inplayButton(int k);
    std::array<eng::Button*, 3> liveInplayButtons();
    // The in-play booster buttons (booster k, 1-3), answering what the field reports. Spent: at
    // alpha 0.5, taking no taps. Back: at alpha 1, taking taps. Settling: to alpha 0.5 at size 1
    // over 0.1 s. All three: spent; at alpha 0.5 and size 1 at once; taking no taps and easing to
    // alpha 0.5 at size 1 (0.5 s); at alpha 0.5 at once with both scales eased; easing to alpha
    // 0.5 with both scales at 1 over `seconds`; pulsing between size 1 and (sx, sy); up out of
    // sight over 0.3 s after `delay`.
    void inplayButtonSpent(int k);
    void inplayButtonBack(int k);
    void inplayButtonSettles(int k);
    void inplayButtonTakesTaps(int k);
    void inplayButtonsTakeTaps(bool on);
    void inplayButtonsSpent();
    void inplayButtonsAtRest();
    void inplayButtonsDimOut();
    void inplayButtonsDown();
    void inplayButtonsEase(double seconds);
    void inplayButtonsPulse(double sx, double sy);
    void inplayButtonsAtLevelStart(int on);
    void inplayButtonsUp(double delay);
    // Blink step n (0 the first dimming, 1 to 10 the steps) of booster k's button in its ending;
    // a pause stops the blinking at alpha 0.5.
    void blinkStep(int k, int n);
    void pauseButtonTakesTaps(bool on);
    void pauseButtonSlidesIn();
    void drawObjects();
    // The movement tutorial's lines, circles and fingers.
    void drawTutorialGraphics();
    void drawPanels();
    void setFormats();
    void readTutorialCounter();
    void launchBall(Launch how, const BallStartPlace& row);
    void schedulePauseall(double seconds);
    void cancelPendingFreeze();
    void restoreBoosterButtons();
    bool boosterUsable(const BoosterRow& booster) const;
    void levelReset(bool endGame);
    void resultPanelLeaves();
    void worldChange(int levelIndex);
    void panelExit(bool closeFades);
    void playPulse(bool pulse);
    void getReady(double fadeInDelay);
    void boosterButtonsPulse();
    void continueRun(Continue how);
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
    eng::Tween cardStep_;      // the card that Play shows 0.6 s after its tap
    eng::Tween nextButtonIn_;  // the next-level button coming in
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

// A tap that leaves the level for the menu: `out` takes the level away, the world's music back.
void closeLeavesLevel(CloseButton& close, const std::string& out);

inline ingamemenuscreens::Fields ingamemenuscreens::state;
inline const ClassStateReset kIngamemenuscreensStateReset{[] { ingamemenuscreens::state = {}; }};

}  // namespace orv
