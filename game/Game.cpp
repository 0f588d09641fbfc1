/*
 * Runs the game as an event-driven chain rather than from one start-up call. The constructor
 * installs the routes, registers Game's own methods and calls the start-up, which leaves behind
 * listeners, a delayed main menu and a per-frame read-ahead. From then on, navigation events
 * arrive in onChangeScreen1 and go to the router, which calls the registered stage methods. Later
 * stages use screens made by earlier ones, and the counters in the static state make each stage do
 * its work once. Because the callbacks hold a raw pointer to Game, the destructor has to detach
 * them.
 */
#include "game/Game.h"

#include "engine/runtime/DeviceClock.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/LocalStore.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Loop.h"
#include "engine/tween/Tween.h"
#include "game/Assets.h"
#include "game/ClassState.h"
#include "game/GameContext.h"
#include "game/Router.h"
#include "game/Routes.h"
#include "game/levels/Level.h"
#include "game/levels/LevelScript.h"
#include "game/objects/deathblock.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "game/screens/play/touch.h"
#include "game/screens/shell/Logo.h"
#include "game/screens/shell/SavedGame.h"
#include "game/screens/shell/backgrounds.h"
#include "game/screens/shell/closebtn.h"
#include "game/screens/shell/emptyLogo.h"
#include "game/screens/shell/gameLogo.h"
#include "services/Services.h"
#include "services/Settings.h"

namespace orv {

namespace {

// Adds a screen as Game's next child, named by its class (the drawing order reads by name).
void addScreen(Game& g, eng::DisplayObject* screen, const char* name) {
    // A screen that has already set its own name keeps it; the given name is only the fallback.
    if (screen->name().empty()) screen->setName(name);
    g.addChild(screen);
}

bool mobileCoreSupported() {
    auto& s = services();
    return s.mobileCore && s.mobileCore->isSupported();
}

}  // namespace

// The order matters. The router is replaced before routes and methods go into it, and setGame
// comes before the start-up so that code run by the new screens can already reach game(). Calling
// resetRouter any later would throw away registrations the screens had made.
Game::Game() {
    setName("Game");
    resetClassState();
    state = {};
    resetRouter();
    installRoutes(router());
    registerMethods();
    setGame(this);
    // Called directly, so the start-up runs during construction. Inside a constructor the virtual
    // call resolves to Game's own version, not to an override in a derived class.
    onAddedToStage();
    if (mobileCoreSupported()) {
        services().mobileCore->cancelNotification(ONE_DAY_NOTIFICATION_ID);
        services().mobileCore->cancelNotification(TWO_HOUR_HALF_HOUR_NOTIFICATION_ID);
    }
}

// Runs while the screens still exist, since members are destroyed only after this body. Everything
// that captured `this` is cut off first: frame handlers, input listeners, the delayed call, the
// service events and the router's methods.
Game::~Game() {
    // The loop and the services may already be gone at shutdown, so each is checked before it is
    // used.
    if (eng::Loop::exists()) {
        auto& loop = eng::Loop::current();
        loop.removeFrameHandlersOf(this);
        if (auto* in = loop.findPart<eng::Input>()) in->removeListenersOf(this);
    }
    eng::killDelayedCallsOf(this);
    if (hasServices()) {
        auto& s = services();
        if (s.mobileCore) s.mobileCore->events = {};
        if (s.push) s.push->events = {};
    }
    // No route may reach a screen that is going away.
    resetRouter();
    // Cleared only if the shared pointer still names this object, so that another Game set in the
    // meantime stays reachable.
    if (game() == this) setGame(nullptr);
}

void Game::registerMethods() {
    auto& r = router();
    // Wraps a member function in a closure the router can call without arguments. The closure
    // holds `this`, which is why the destructor resets the router. The name strings are lookup
    // keys, so changing one means changing the routes that use it. addothers1 is absent because
    // the delayed call starts it, not a route.
    auto reg = [&](const char* name, void (Game::*fn)()) {
        r.registerMethod("Game", name, [this, fn] { (this->*fn)(); });
    };
    reg("addothers2", &Game::addothers2);
    reg("addothers3", &Game::addothers3);
    reg("addothersg", &Game::addothersg);
    reg("addothers4", &Game::addothers4);
    reg("addothers5", &Game::addothers5);
    reg("addothers6", &Game::addothers6);
    reg("addothers7", &Game::addothers7);
    reg("MainMenu", &Game::MainMenu);
    reg("levelsetup", &Game::levelsetup);
    reg("levelinitialize0", &Game::levelinitialize0);
}

// ---- start-up ----

void Game::onAddedToStage() {
    // The guard makes a second call harmless: without it, listeners would be added twice and the
    // screens built again over the old ones.
    if (started_) return;
    started_ = true;

    setUpPush();
    addEventListener(NavigationEvent::CHANGE_SCREEN, this, &Game::onChangeScreen1);
    auto& input = eng::Loop::current().part<eng::Input>();
    input.addDeactivateListener(this, &Game::onDeactivate);
    input.addActivateListener(this, &Game::onActivate);
    if (mobileCoreSupported()) {
        auto& ev = services().mobileCore->events;
        // Both events end in the same handler, and both closures hold `this` until the destructor
        // empties the events.
        ev.notificationReceived = [this](const svc::LocalNotification& n) { onnNotification(n); };
        ev.resumedFromNotification = [this](const svc::LocalNotification& n) { onnNotification(n); };
    }

    // Made before any screen because the main menu, the play field, the in-game menu and the
    // currency screens all take a reference to it. It joins the display tree only in addothers7.
    closeButton_ = std::make_unique<closebtn>();
    // The closure is evaluated when SavedGame calls it, not now. screencurrency is null until
    // addothers7, so the answer is false up to that point.
    savedgame = std::make_unique<SavedGame>([this] { return screencurrency && screencurrency->countRunning(); });
    addScreen(*this, savedgame.get(), "SavedGame");
    savedgame->drawScreen();

    backgroundselect = std::make_unique<backgrounds>();
    backgroundselect->disposeTemporarily();
    addScreen(*this, backgroundselect.get(), "backgrounds");

    screenlogo = std::make_unique<Logo>();
    addScreen(*this, screenlogo.get(), "Logo");
    screenlogo->initialize();

    // The callback puts levelinitialize back to 0, the value levelsetup requires before it will
    // act.
    gamelogo = std::make_unique<gameLogo>([] { mainMenu::state.levelinitialize = 0; });
    gamelogo->disposeTemporarily();
    addScreen(*this, gamelogo.get(), "gameLogo");

    dd = std::make_unique<deathblock>(Assets::atlasTexture("death-block"), Assets::atlasTexture("red-eye"));

    // Passing `this` as the owner lets killDelayedCallsOf cancel the call if Game goes away before
    // the delay is over.
    eng::delayedCall(
        kMainMenuDelay, [this] { addothers1(); }, this);
    // The backdrops and the level files are first needed after the splash: read them a part a
    // frame behind it, so that no frame of the loading carries them whole.
    eng::Loop::current().addFrameHandler(this, &Game::readAhead);
}

void Game::readAhead() {
    // Level files wait until loadAhead returns false, so one frame never does both kinds of work.
    // The picture budget is 1600 * 960 / 8 = 192000 pixels a frame. Once readLevelsAhead returns
    // true, the handler removes itself and the reading ends.
    if (Assets::loadAhead(kReadAheadPixels)) return;
    if (readLevelsAhead(kReadAheadLevelFiles)) eng::Loop::current().removeFrameHandler(this, &Game::readAhead);
}

void Game::setUpPush() {
    auto& s = services();
    // The tests run left to right, so a null push service is never dereferenced.
    if (!s.push || !s.push->isSupported() || !s.push->notificationsAvailable()) {
        eng::log::debug("push notifications are not available on this device; push set-up skipped");
        return;
    }
    s.push->setup(svc::settings::kPushAppId, svc::settings::kPushSenderNumber, true);
    auto& ev = s.push->events;
    ev.alertDismissed = [](const std::string& payload) { eng::log::debug("push: alert dismissed ({})", payload); };
    ev.notification = [](const std::string& payload, int badge, const std::string& title) {
        eng::log::debug("push: notification \"{}\" badge {} payload {}", title, badge, payload);
    };
    ev.resumedFromNotification = [](const std::string& payload, int badge, const std::string& title) {
        eng::log::debug("push: resumed from notification \"{}\" badge {} payload {}", title, badge, payload);
    };
    ev.tokenRegistered = [](const std::string& token) {
        // Logs the token's length only, which keeps the token itself out of the log.
        eng::log::debug("push: token registered ({} characters)", token.size());
    };
    ev.registrationFailed = [](const std::string& errorId, const std::string& message) {
        eng::log::debug("push: registration failed: {} {}", errorId, message);
    };
}

// ---- the stages ----

void Game::addothers1() {
    if (state.addothersnum1 == 0) {
        // The callback turns the menu's yes or no into awardnum 1 or 0 on the currency screens'
        // static state, which can be written before those screens are created.
        screenmainMenu =
            std::make_unique<mainMenu>(*closeButton_, [](bool may) { currencyscreens::state.awardnum = may ? 1 : 0; });
        addScreen(*this, screenmainMenu.get(), "mainMenu");
    }
    state.addothersnum1 += 1;
}

void Game::addothers2() {
    // Needs the main menu: before it exists the stage waits for a later message.
    if (state.addothersnum2 == 0 && !screenmainMenu) return;
    if (state.addothersnum2 == 0) screenmainMenu->drawScreen2();
    state.addothersnum2 += 1;
}

// Both ends are inclusive, and level n goes to slot n - 1: createLevels(31, 61) fills slots 30 to
// 60. The play field is dereferenced for each level, so addothers3 must have made it. The slot
// owns the level; the display tree gets a plain pointer.
void Game::createLevels(int from, int to) {
    for (int n = from; n <= to; ++n) {
        auto& slot = levelselect[static_cast<std::size_t>(n - 1)];
        slot = std::make_unique<Level>(n, *screenInGame);
        addChild(slot.get());
    }
}

void Game::addothers3() {
    if (state.addothersnum3 == 0) {
        screenInGame = std::make_unique<InGame>(*closeButton_);
        // Hidden before it joins the tree, so that building it early does not put it in front of
        // the player.
        screenInGame->setVisible(false);
        addScreen(*this, screenInGame.get(), "InGame");
        // The levels are split over two stages, 30 here and 31 in addothers4, which spreads the
        // cost of creating them.
        createLevels(1, 30);
    }
    state.addothersnum3 += 1;
}

void Game::addothersg() {
    if (state.addothersgnum == 0 && screenInGame) screenInGame->drawGame2();
    state.addothersgnum += 1;
}

void Game::addothers4() {
    if (state.addothersnum4 == 0) createLevels(31, 61);
    state.addothersnum4 += 1;
}

bool Game::fieldMade(const char* stage) const {
    if (screenInGame) return true;
    eng::log::error("{}: the play field is not made yet; the screens handed it wait", stage);
    return false;
}

void Game::addothers5() {
    if (state.addothersnum5 == 0) {
        // Leaves with the counter still at 0, so the stage can be tried again once the play field
        // exists.
        if (!fieldMade("addothers5")) return;
        control = std::make_unique<touch>(*screenInGame);
        control->disposeTemporarily();
        addScreen(*this, control.get(), "touch");
        ingamemenu = std::make_unique<ingamemenuscreens>(*screenInGame, *closeButton_);
        ingamemenu->disposeTemporarily();
        addScreen(*this, ingamemenu.get(), "ingamemenuscreens");
    }
    state.addothersnum5 += 1;
}

void Game::addothers6() { state.addothersnum6 += 1; }

void Game::addothers7() {
    if (state.addothersnum7 == 0) {
        if (!fieldMade("addothers7")) return;
        emptylogo = std::make_unique<emptyLogo>();
        emptylogo->disposeTemporarily();
        addScreen(*this, emptylogo.get(), "emptyLogo");
        screencurrency = std::make_unique<currencyscreens>(*screenInGame, *closeButton_, *savedgame,
                                                           [] { ingamemenuscreens::state.pauseallnum = 0; });
        addScreen(*this, screencurrency.get(), "currencyscreens");
        // The in-game menu exists only if addothers5 has run, and the stars it is given belong to
        // the currency screen, so that screen has to be created first.
        if (ingamemenu) ingamemenu->attachStars(screencurrency->stars);
        // A non-owning pointer; closeButton_ remains the owner. Being non-null marks that the
        // button is on the stage.
        screenclosebtn = closeButton_.get();
        addScreen(*this, screenclosebtn, "closebtn");
        // Comes last so that the second switch starts listening only when the screens of this
        // stage are in place.
        router().listenSecond();
    }
    state.addothersnum7 += 1;
}

// ---- routed cases ----

void Game::MainMenu() {
    // Only the first arrival changes the screens: the splash logo goes, then the backdrop fades in
    // and the game logo starts. Repeats are just counted.
    if (state.mainmenunum == 0) {
        auto& r = router();
        r.call("Logo", "disposeTemporarily");
        r.call("backgrounds", "initializefade");
        r.call("gameLogo", "initialize");
    }
    state.mainmenunum += 1;
}

void Game::levelsetup() {
    // Nothing happens unless levelinitialize is 0. The game logo's callback and levelinitialize0
    // are what set it back to 0 here.
    if (mainMenu::state.levelinitialize != 0) return;
    auto& r = router();
    r.call("InGame", "initialize");
    r.call("touch", "initialize");
}

void Game::levelinitialize0() { mainMenu::state.levelinitialize = 0; }

void Game::onChangeScreen1(NavigationEvent& e) {
    if (!e.params) return;
    // Runs before delivery, so it also sees ids that no route handles. An event without params has
    // no id and is dropped above.
    if (watch) watch(e.params->id);
    router().deliver(e.params->id);
}

bool Game::secondSwitchListening() const { return router().secondListening(); }

// ---- activation ----

void Game::onDeactivate() {
    eng::log::debug("app deactivated");
    for (int w = 1; w <= 4; ++w) navigate(this, "stopworld" + std::to_string(w));
    // Read once, so that the notification and the date records below are decided on the same
    // number of hearts.
    const double hearts = SavedGame::so().heartlives();
    if (mobileCoreSupported()) {
        auto& core = *services().mobileCore;
        if (hearts == 0)
            core.scheduleNotification(TWO_HOUR_HALF_HOUR_NOTIFICATION_ID, kHeartsNotificationSeconds,
                                      "Hearts Regenerated!", "Hearts \u2764\uFE0F\uFE0F Refilled, come back and play!",
                                      "Play now");
        core.scheduleNotification(ONE_DAY_NOTIFICATION_ID, kOneDaySeconds, "Come back!",
                                  "Hey, you should come play some more!", "Play now");
    }
    navigate(this, "gamepausedd");
    // Below five hearts the date records are written here, and onActivate reads them back under
    // the same condition.
    if (hearts < 5) currencyscreens::writeDateRecords();
    // The record is queued on every deactivation (SavedGame decides what it holds).
    SavedGame::onDeactivateSave();
}

void Game::onActivate() {
    eng::log::debug("app activated");
    const double world = mainMenu::state.worldnumber;
    // Maps the world number to the one whose music plays: 0, 1 and 100 give 1, while 2 to 4 give
    // themselves. Any other value leaves 0, and no message is sent. For world 3 the loop sends
    // stopworld1, stopworld2, startworld3, stopworld4.
    int playing = 0;
    if (world == 0 || world == 1 || world == 100) playing = 1;
    else if (world == 2 || world == 3 || world == 4) playing = static_cast<int>(world);
    if (playing != 0)
        for (int w = 1; w <= 4; ++w) navigate(this, (w == playing ? "startworld" : "stopworld") + std::to_string(w));
    if (mobileCoreSupported()) {
        services().mobileCore->cancelNotification(ONE_DAY_NOTIFICATION_ID);
        services().mobileCore->cancelNotification(TWO_HOUR_HALF_HOUR_NOTIFICATION_ID);
    }
    if (SavedGame::so().heartlives() < 5) {
        // The method is routed only once the currency screen exists; before addothers7 there would
        // be nothing registered to call.
        if (screencurrency) router().call("currencyscreens", "checkdateandheart");
        currencyscreens::readDateRecords();
    }
}

void Game::onnNotification(const svc::LocalNotification& n) {
    eng::log::debug("local notification {}: \"{}\" \"{}\"", n.number, n.title, n.message);
}

}  // namespace orv
