#pragma once
// The main menu: the screen between the levels. The main menu itself, the world select, the
// level select of a world, the settings panel and the dimmed menu under the heart screen or the
// shop are states of this one sprite; every piece is built up front (drawScreen, drawScreen2)
// and each change of state only moves, shows, hides, dims or enables pieces.
//
// The class also keeps state the whole game shares: the storage behind most properties of the
// save record, the three audio settings, the two world numbers that choose the music, and the
// flag that tells Game whether the play field has been set up. It owns the four world tunes.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/ParticleSystem.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/display/TouchEvent.h"
#include "engine/runtime/LocalStore.h"
#include "engine/sound/Audio.h"
#include "game/ClassState.h"
#include "game/screens/CloseButton.h"

namespace orv {

class mainMenu : public eng::Sprite {
public:
    struct Fields {
        // Audio settings: 0 on, 1 off (kept in local storage).
        double togglemusic = 0;
        double togglesfx = 0;
        double togglevibration = 0;
        double levelinitialize = 0;
        // The world whose level select was opened last (100 until the first slide-in, then 0).
        double worldnumber = 100;
        // The world of the level select entered last, as the world cards set it.
        double wworldnumber = 100;
    };
    static Fields state;

    // Local records of the audio settings.
    static constexpr const char* kMusicRecord = "togglemusic0000.1";
    static constexpr const char* kSfxRecord = "togglesfx0000.1";
    static constexpr const char* kVibrationRecord = "togglevibration0000.1";

    // ---- rules of the grid and the cards (pure) ----
    // The cell (1-15) whose hit rectangle holds the stage point strictly inside, else 0.
    static int cellAt(double x, double y);
    // Level number of cell i of world w.
    static int levelOf(int world, int cell) { return 15 * (world - 1) + cell; }
    // Whether cell i of world w is open for the highest level reached.
    static bool cellOpen(int world, int cell, double thelevel);
    // Whether world card k takes touches for the highest world opened.
    static bool cardOpen(int world, double theworld);
    // The label of a settings toggle for its value ("Turn Off", "Turn On"), none for others.
    static std::optional<std::string> toggleLabel(double setting);

    // The menu under the shared close button; `diamondAwards` is told whether an award of
    // diamonds may come (not while the menu is in view).
    mainMenu(CloseButton& close, std::function<void(bool)> diamondAwards);
    ~mainMenu() override;

    void onAddedToStage() override;
    // The level select, the world cards and the settings (the second loading step).
    void drawScreen2();
    // A route of the loading steps; nothing is left to build by then.
    void drawScreen3() {}

    // In and out.
    void initialize();
    void disposeTemporarily();
    void loadedd();
    void loaded1();
    void worldnumber0();
    void Home();
    // The dimmer fades in (blackscreenonchange: then the button number changes; blackscreenonp:
    // the main-menu group slides out too, for a panel).
    void blackscreenon();
    void blackscreenonchange();
    void changebuttonnumber();
    void blackscreenoff();
    void blackscreenonp();
    void backbtnin();
    void backbtnout();
    void particlevisoff();
    void backBtntouchabletrue();
    void backBtntouchablefalse();
    void bgon();
    void bgoff();

    // World music.
    void startworld1() { startworld(1); }
    void startworld2() { startworld(2); }
    void startworld3() { startworld(3); }
    void startworld4() { startworld(4); }
    void stopworld1() { stopworld(1); }
    void stopworld2() { stopworld(2); }
    void stopworld3() { stopworld(3); }
    void stopworld4() { stopworld(4); }
    void startworld(int world);
    void stopworld(int world);

    // Slide-end hide callbacks.
    void rocketvisible();
    void playBtnvisible();
    void achievementsBtnvisible();
    void multiplayerBtnvisible();
    void leaderboardBtnvisible();
    void settingsBtnvisible();
    void communityBtnvisible();
    void purpleplanetvisible();
    void redplanetvisible();
    void blueplanetvisible();
    void greenplanetvisible();
    void orangevisible();
    void VibrationBtnvisible();
    void MusicBtnvisible() {}
    void SfxBtnvisible() {}
    void backBtnvisible();
    void worldBtnvisible(int world);
    void levelBtnvisible();

    // Level start.
    void beginlevel();
    void startlevel();

    // ---- the pieces (built by drawScreen and drawScreen2) ----
    std::unique_ptr<eng::Image> bg;
    std::unique_ptr<eng::ParticleSystem> starsmain;
    std::unique_ptr<eng::Image> rocket, purpleplanet, blueplanet, greenplanet, redplanet;
    std::unique_ptr<eng::ParticleSystem> particle;
    std::unique_ptr<eng::Image> orange;
    std::unique_ptr<eng::Button> playBtn;
    std::unique_ptr<eng::Image> settingsMenu, settingsMenudent;
    std::unique_ptr<eng::TextField> settingstext;
    std::unique_ptr<eng::Button> multiplayerBtn, leaderboardBtn, achievementsBtn, settingsBtn, communityBtn;
    std::unique_ptr<eng::Button> levelcreatorBtn, mylevelsBtn, friendslevelsBtn, downloadlevelsBtn;
    std::unique_ptr<eng::Button> quickmatchBtn, localmatchBtn, coopBtn, competitiveBtn;
    std::unique_ptr<eng::Image> square;
    std::unique_ptr<eng::TextField> worldselecttext, levelselecttext;
    std::unique_ptr<eng::Button> backBtn;

    // Level grid: cell i at i - 1 (level1Btn … level15Btn, levelnum … levelnum15,
    // level1stars … level15stars).
    std::array<std::unique_ptr<eng::MovieClip>, 15> levelBtn;
    std::array<std::unique_ptr<eng::TextField>, 15> levelnum;
    std::array<std::unique_ptr<eng::MovieClip>, 15> levelstars;

    // World cards 1-5 at 0-4 with their texts.
    std::array<std::unique_ptr<eng::Button>, 5> worldBtn;
    std::array<std::unique_ptr<eng::TextField>, 5> worldnum, worldscore, worldscorenum, worldlevel, worldlevelnum,
        worldstarnum;

    // Settings rows, connect rows, world arrows.
    std::unique_ptr<eng::Button> MusicBtn, VibrationBtn, SfxBtn;
    std::unique_ptr<eng::TextField> togglemusictext, togglevibrationtext, togglesfxtext;
    std::unique_ptr<eng::TextField> musictext, vibrationtext, sfxtext;
    std::unique_ptr<eng::Button> GoogleplayBtn, GamecenterBtn, FacebookBtn;
    std::unique_ptr<eng::TextField> googleplaytext, gamecentertext, facebooktext;
    std::unique_ptr<eng::Button> leftworldselectBtn, rightworldselectBtn;

    // World music: world w at w - 1.
    std::array<eng::SoundChannel, 4> myChannel;
    std::array<double, 4> worldmusicon{};

    // The audio settings' records.
    eng::LocalRecord levelmusicsave, levelsfxsave, levelvibrationsave;

    double touchX = 0, touchY = 0;
    std::optional<double> thelvlnum;

    // State code and keep flags.
    int buttonnumber = 0;
    double MainMenuCheck = 0;
    double SettingCheck = 0;
    double BackCheck = 0;
    double WorldCheck = 0;
    double LevelCheck = 0;
    double levelselectactive = 0;
    double worldpositionnumber = 4;
    double mainmenuvis = 0;

    // Whether drawScreen2 has run (taps reach `buttons` only afterwards).
    bool built2() const { return built2_; }

private:
    CloseButton& close_;
    std::function<void(bool)> diamondAwards_;
    void drawScreen();
    void buttons(eng::Event& e);
    void onTouch(eng::TouchEvent& e);
    void onButtonHold();
    void planetAnimation();
    void loadSettings();

    // Branches of the tap handler.
    void playTapped();
    void worldTapped(int world);
    void backTapped();
    void leaderboardTapped();
    void achievementsTapped();
    void settingsTapped();
    void musicToggled();
    void sfxToggled();
    void vibrationToggled();

    // Shared steps.
    void writeCardTexts();
    void applyCardUnlock();
    void slideGroupOut();
    void slideGroupHome(bool afterLevel);
    void slidePlanetsOut();
    void slidePlanetsHome(bool afterLevel);
    void setGridRowsY();
    void mainMenuTouches();
    void backToMainMenu(bool fromSettings);
    void backToWorldSelect();
    void sendNav(const std::string& id);

    std::array<std::unique_ptr<eng::TextField>, 3> connectLabels_;
    bool built_ = false;
    bool built2_ = false;
};

inline mainMenu::Fields mainMenu::state;
inline const ClassStateReset kMainMenuStateReset{[] { mainMenu::state = {}; }};

}  // namespace orv
