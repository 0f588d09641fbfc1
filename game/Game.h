#pragma once
// The root of the display tree. Creates every screen once (a few at start-up, the main menu
// after 3 s, the rest in seven stages that the loading bar triggers), routes every navigation
// message through the router's two switches, and handles the app being sent away and brought
// back (world music, pause, the local notifications and the heart clock's date records).

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/Sprite.h"
#include "game/ClassState.h"
#include "game/events/NavigationEvent.h"

namespace svc {
struct LocalNotification;
}

namespace orv {

class SavedGame;
class backgrounds;
class Logo;
class gameLogo;
class deathblock;
class mainMenu;
class InGame;
class Level;
class touch;
class ingamemenuscreens;
class emptyLogo;
class currencyscreens;
class closebtn;

class Game : public eng::Sprite {
    // The close button, made first and let go last (declared before the screens handed it).
    std::unique_ptr<closebtn> closeButton_;

public:
    // Stage counters: a stage acts while its counter is 0; every arrival adds 1.
    struct Fields {
        double addothersnum1 = 0;
        double addothersnum2 = 0;
        double addothersnum3 = 0;
        double addothersnum4 = 0;
        double addothersnum5 = 0;
        double addothersnum6 = 0;
        double addothersnum7 = 0;
        double addothersgnum = 0;
        double mainmenunum = 0;
    };
    static Fields state;

    // Both local notifications are kept under this one number.
    static constexpr int ONE_DAY_NOTIFICATION_ID = 100;
    static constexpr int TWO_HOUR_HALF_HOUR_NOTIFICATION_ID = 100;
    static constexpr double kMainMenuDelay = 3.0;
    static constexpr double kHeartsNotificationSeconds = 9000;
    static constexpr double kOneDaySeconds = 86400;
    // Read ahead in each frame behind the splash: pixels of the pictures (an eighth of a
    // backdrop), then level files; all within the first 4 of the splash's 6 seconds.
    static constexpr std::size_t kReadAheadPixels = 1600 * 960 / 8;
    static constexpr std::size_t kReadAheadLevelFiles = 4;

    // Resets the class-level fields and the router, runs the start-up, then cancels the local
    // notifications. Services must be set (orv::setServices) before.
    Game();
    ~Game() override;

    // The start-up (runs once, from the constructor).
    void onAddedToStage() override;

    // The stages.
    void addothers1();
    void addothers2();
    void addothers3();
    void addothersg();
    void addothers4();
    void addothers5();
    void addothers6();
    void addothers7();

    // Routed cases of Game itself.
    void MainMenu();
    void levelsetup();
    void levelinitialize0();

    // The message switch: the router's first switch, then its second once it listens.
    void onChangeScreen1(NavigationEvent& e);
    bool secondSwitchListening() const;
    // Told of every navigation id that reaches Game, before it is routed (for tests and tools).
    std::function<void(const std::string& id)> watch;

    // App activation.
    void onDeactivate();
    void onActivate();
    void onnNotification(const svc::LocalNotification& n);

    // The screens (null until created).
    std::unique_ptr<SavedGame> savedgame;
    std::unique_ptr<backgrounds> backgroundselect;
    std::unique_ptr<Logo> screenlogo;
    std::unique_ptr<gameLogo> gamelogo;
    std::unique_ptr<deathblock> dd;
    std::unique_ptr<mainMenu> screenmainMenu;
    std::unique_ptr<InGame> screenInGame;
    std::array<std::unique_ptr<Level>, 61> levelselect;  // level N at N - 1
    std::unique_ptr<touch> control;
    std::unique_ptr<ingamemenuscreens> ingamemenu;
    std::unique_ptr<emptyLogo> emptylogo;
    std::unique_ptr<currencyscreens> screencurrency;
    closebtn* screenclosebtn = nullptr;  // the close button, once on the stage

    Level* level(int n) const {
        return n >= 1 && n <= 61 ? levelselect[static_cast<std::size_t>(n - 1)].get() : nullptr;
    }

private:
    void registerMethods();
    void setUpPush();
    void createLevels(int from, int to);
    // True once the play field is made (the screens made after it are handed it); else logged.
    bool fieldMade(const char* stage) const;
    void readAhead();

    bool started_ = false;
};

inline Game::Fields Game::state;
inline const ClassStateReset kGameStateReset{[] { Game::state = {}; }};

}  // namespace orv
