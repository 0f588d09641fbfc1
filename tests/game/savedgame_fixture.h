#pragma once
// One run of the game's saved-progress side at a time: the local services on a data folder of
// the test's own, SavedGame over them, and the next run on the same folder (as a restart of the
// app). Shared by the sign-in, load and save tests and the storage tests.

#include "game/ClassState.h"
#include "game/CustomPlayer.h"
#include "game/GameContext.h"
#include "game/Router.h"
#include "game/Savegame.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/shell/SavedGame.h"

#include "engine/runtime/LocalStore.h"
#include "engine/runtime/Loop.h"
#include "services/LocalGameBackend.h"
#include "services/LocalGameServices.h"
#include "services/Services.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace savedgametest {

using orv::SavedGame;
using orv::Savegame;
using svc::BackendMode;
using svc::Json;

inline std::string makeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orv-savedgame-XXXXXX").string();
    char* p = mkdtemp(tmpl.data());
    if (!p) throw std::runtime_error("mkdtemp failed");
    return p;
}

using orv::test::LogCapture;

enum class Service { None, PlayGames, GameCenter, GameCenterOff };

struct Boot {
    Service service = Service::PlayGames;
    BackendMode mode = BackendMode::Reachable;
    bool signInSucceeds = true;
};

// One run of the game's saved-progress side: services on a data folder, and SavedGame.
class SavedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = makeTempDir();
        orv::resetClassState();
        orv::resetRouter();
        orv::Savegame::state.setCurrencyText = [this](const std::string& t) { hud = t; };
    }
    void TearDown() override {
        endRun();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The services of a run, as the entry sets them up; SavedGame is not made yet.
    void startServices(const Boot& b) {
        svc::ServiceOptions o = svc::ServiceOptions::forFamily(
            b.service == Service::PlayGames ? svc::PlatformFamily::Android : svc::PlatformFamily::Ios, dir);
        o.backendMode = b.mode;
        o.slowFrames = 30;
        if (b.service == Service::None) o.supported.playGames = o.supported.gameCenter = false;
        o.gameCenterEnabled = b.service != Service::GameCenterOff;
        services = svc::makeLocalServices(o);
        services->backend->setup("GAMEID0123456789", "GAMEKEY012345678", "0.01");
        orv::CustomPlayer::registerWith(*services->backend);
        services->localPlayGames()->script.signInSucceeds = b.signInSucceeds;
        services->localGameCenter()->script.signInSucceeds = b.signInSucceeds;
        orv::setServices(services.get());
    }
    void startGame() {
        saved = std::make_unique<SavedGame>([this] { return countSpent != 0 || countRewarded != 0; });
        saved->drawScreen();
    }
    void boot(const Boot& b) {
        startServices(b);
        startGame();
    }
    // The run ends: everything goes, as when the app is killed after its last frame.
    void endRun() {
        saved.reset();
        orv::setServices(nullptr);
        services.reset();
        eng::LocalStore::close();  // the next run reads what is on the disk
    }
    // The next run: fresh services on the same folder, every class back to its start.
    void nextRun(const Boot& b) {
        endRun();
        orv::resetClassState();
        orv::resetRouter();
        orv::Savegame::state.setCurrencyText = [this](const std::string& t) { hud = t; };
        boot(b);
    }

    void step(int frames = 1) { loop.run(frames); }
    // Steps until a record is in hand (at most `limit` frames); false if none came.
    bool stepUntilLoaded(int limit = 200) {
        for (int i = 0; i < limit && SavedGame::live()->gload == 0; ++i) step();
        return SavedGame::live()->gload != 0;
    }

    svc::LocalGameBackend& backend() { return *services->localBackend(); }
    std::size_t uploads() const { return services->callLog.count("backend", "queueUpload"); }
    std::size_t loads() const { return services->callLog.count("backend", "load"); }
    std::size_t logins() const { return services->callLog.count("backend", "login"); }
    std::string servicePlayerId() { return services->localPlayGames()->store().playerId(); }
    std::string currentId() { return services->backend->currentPlayerId(); }
    std::optional<Json> cached() { return backend().cachedRecord("Savegame", currentId()); }
    std::optional<Json> stored() { return backend().serverRecord("Savegame", currentId()); }

    // A record as another device would have stored it: the initial values, with `values` over them.
    static Json recordOf(std::initializer_list<std::pair<const char*, Json>> values) {
        Json j = Json::object();
        for (const auto& p : Savegame::properties()) {
            if (p.type == Savegame::Type::Text) j[p.key] = nullptr;
            else if (p.type == Savegame::Type::List) j[p.key] = Json::array();
            else if (p.type == Savegame::Type::Integer) j[p.key] = static_cast<int>(p.initial);
            else j[p.key] = p.initial;
        }
        for (const auto& [k, v] : values) j[k] = v;
        return j;
    }
    // The backend player id that this run's player loads with, found by logging in with the
    // services alone (no record is loaded or made). The services stay up.
    std::string loggedInId(const Boot& b) {
        startServices(b);
        if (b.service == Service::None) return currentId();
        std::optional<svc::LoginAnswer> got;
        services->backend->login(servicePlayerId(), [&](const svc::LoginAnswer& a) { got = a; });
        for (int i = 0; i < 10 && !got; ++i) step();
        EXPECT_TRUE(got && got->ok);
        return currentId();
    }

    std::string dir;
    eng::Loop loop;
    std::unique_ptr<svc::Services> services;
    std::unique_ptr<SavedGame> saved;
    // The diamond count on show, as the currency screens would tell the saver.
    double countSpent = 0, countRewarded = 0;
    std::string hud;
};

}  // namespace savedgametest
