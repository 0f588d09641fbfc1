// The game binary: in a window (the default) or headless.
//
//   orvellion [--headless] [--frames N | --seconds S] [--data-dir DIR] [--assets DIR]
//             [--backend-mode MODE] [--platform android|ios] [--screenshot FILE --at SECONDS]
//             [--window WxH] [--levels DIR] [--report-first-frame]

#include <CLI/CLI.hpp>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Orvellion.h"
#include "engine/display/Stage.h"
#include "engine/host/Haptics.h"
#include "engine/host/Host.h"
#include "engine/runtime/DataHome.h"
#include "engine/runtime/LocalStoreFiles.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Loop.h"
#include "engine/runtime/Storage.h"
#include "game/Assets.h"
#include "game/levels/LevelScript.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "services/LocalServices.h"
#include "services/Services.h"

#ifndef ORV_BUILD_ASSET_DIR
#define ORV_BUILD_ASSET_DIR "assets"
#endif

namespace {

// The exit code of a start refused because another game has the data folder.
constexpr int kFolderInUse = 3;

// The data folder when no option names one: ORV_DATA_DIR, else the user's data home. Nothing
// when no home can be found (no folder relative to wherever the game was started).
std::optional<std::string> defaultDataDir(std::vector<std::string>& notes) {
    if (const char* env = std::getenv("ORV_DATA_DIR"); env && *env) return env;
    if (auto home = eng::userDataFolder("orvellion", notes)) return home->string();
    return std::nullopt;
}

// ORV_NO_FOLDER_LOCK=1 starts the game without the data folder's lock (for tests of what the
// save does when two games share a folder all the same).
bool folderLockOff() {
    const char* v = std::getenv("ORV_NO_FOLDER_LOCK");
    return v && *v && std::string(v) != "0";
}

// A game time on the command line: a finite number of seconds, 0 or more, whose frames a
// 64-bit count holds.
const CLI::Validator kGameSeconds(
    [](std::string& text) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0)
            return "expected a finite number of seconds, 0 or more, not '" + text + "'";
        if (v * eng::kFramesPerSecond >= 9.2e18) return "'" + text + "' seconds are more than the clock can count";
        return {};
    },
    "SECONDS>=0");

// A frame count on the command line: a whole number, 0 or more.
const CLI::Validator kFrameCount(
    [](std::string& text) -> std::string {
        char* end = nullptr;
        errno = 0;
        const long long v = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE || v < 0)
            return "expected a whole number of frames, 0 or more, not '" + text + "'";
        return {};
    },
    "FRAMES>=0");

bool parseWindow(const std::string& text, int& w, int& h) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    try {
        w = std::stoi(text.substr(0, x));
        h = std::stoi(text.substr(x + 1));
    } catch (...) {
        return false;
    }
    return w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Orvellion"};
    bool headless = false;
    long long frames = -1;
    double seconds = -1;
    std::vector<std::string> homeNotes;
    const std::optional<std::string> homeDir = defaultDataDir(homeNotes);
    std::string dataDir = homeDir.value_or("");
    std::string assetDir = ORV_BUILD_ASSET_DIR;
    std::string backendMode;
    std::string platform;
    std::string screenshot;
    double at = 0;
    std::string window = "1200x720";
    std::string levelDir;
    bool reportFirstFrame = false;
    cli.add_flag("--headless", headless, "Run without a window (headless renderer, silent sound)");
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")->check(kFrameCount);
    cli.add_option("--seconds", seconds, "Stop after S seconds of game time")->check(kGameSeconds)->excludes(framesOpt);
    cli.add_option("--data-dir", dataDir, "Where the saves and settings live (env ORV_DATA_DIR)");
    cli.add_option("--assets", assetDir, "The asset folder")->check(CLI::ExistingDirectory);
    cli.add_option("--backend-mode", backendMode,
                   "Local backend: reachable, no-record, offline-cached, offline, slow, login-failing");
    cli.add_option("--platform", platform, "Store and game-service family")->check(CLI::IsMember({"android", "ios"}));
    auto* shotOpt = cli.add_option("--screenshot", screenshot, "Write one frame to this PNG");
    cli.add_option("--at", at, "Game time of the screenshot, in seconds")->check(kGameSeconds)->needs(shotOpt);
    cli.add_option("--window", window, "Window size, WxH");
    cli.add_option("--levels", levelDir, "The folder of the level files (default: the source tree's data/levels)")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--report-first-frame", reportFirstFrame,
                 "Print \"first frame presented\" on stdout once the first frame is drawn");
    CLI11_PARSE(cli, argc, argv);

    int winW = 1200, winH = 720;
    if (!parseWindow(window, winW, winH)) {
        std::fprintf(stderr, "--window: expected WxH, e.g. 1200x720\n");
        return 2;
    }

    if (dataDir.empty()) {
        std::fprintf(stderr,
                     "Orvellion: no data folder: no home folder is known (HOME is not set, nor is one in the user "
                     "database); give one with --data-dir DIR or ORV_DATA_DIR\n");
        return 2;
    }

    // The one owner of the game's storage: the folder's lock, taken before any file of the folder
    // is opened (the log too: a second game adds its line to the first one's log and opens
    // nothing else), then the storage writer and the local store. They go in reverse at the end,
    // the lock last.
    std::string folderProblem;
    if (!eng::storefile::makePrivateFolder(dataDir, folderProblem))
        std::fprintf(stderr, "Orvellion: the data folder %s cannot be made: %s\n", dataDir.c_str(),
                     folderProblem.c_str());
    const bool lockOff = folderLockOff();
    eng::Storage storage({.dataDir = dataDir, .lockFolder = !lockOff});
    const auto locked = storage.locked();
    const auto logFile = std::filesystem::path(dataDir) / "orvellion.log";
    eng::log::init(logFile.string(), false, locked == eng::FolderLock::Outcome::InUse);
    if (locked == eng::FolderLock::Outcome::InUse) {
        eng::log::error("{} ({}); this start ends", eng::FolderLock::kInUse, dataDir);
        if (!headless) eng::showMessageBox("Orvellion", eng::FolderLock::kInUse);
        return kFolderInUse;
    }
    if (homeDir && dataDir == *homeDir)
        for (const auto& note : homeNotes) eng::log::info("data folder: {}", note);
    if (lockOff) eng::log::warn("data folder {}: not locked (ORV_NO_FOLDER_LOCK is set)", dataDir);
    else if (locked == eng::FolderLock::Outcome::Unlocked)
        eng::log::warn("data folder {} cannot be locked ({}); a second game on it would not be stopped", dataDir,
                       storage.lockProblem());
    else if (!storage.lockProblem().empty())
        eng::log::warn("data folder {}: locked as a folder only ({})", dataDir, storage.lockProblem());
    eng::log::info("Orvellion: data in {}, assets in {}", dataDir, assetDir);
    // The data folder and every file in it are the player's alone (the login key is in there).
    eng::storefile::preparePrivateFolder(dataDir);
    orv::Assets::setRoot(assetDir);
    if (!levelDir.empty()) {
        orv::setLevelFolder(levelDir);
        orv::ingamemenuscreens::setBallStartFile(std::filesystem::path(levelDir) / "ballstart.json");
    }

    svc::PlatformFamily family = svc::defaultPlatformFamily();
    if (platform == "android") family = svc::PlatformFamily::Android;
    if (platform == "ios") family = svc::PlatformFamily::Ios;
    auto options = svc::ServiceOptions::forFamily(family, dataDir);
    options.backendMode = svc::resolveBackendMode(backendMode);
    auto services = svc::makeLocalServices(options);
    if (auto* core = services->localMobileCore()) core->vibrator = [](double s) { return eng::vibrate(s); };

    eng::Loop loop;
    eng::Stage stage;
    eng::Host host(loop, stage);
    std::unique_ptr<orv::Orvellion> app;

    const std::int64_t stopFrame =
        frames >= 0 ? frames : (seconds >= 0 ? static_cast<std::int64_t>(seconds * eng::kFramesPerSecond + 0.5) : -1);
    eng::HostCallbacks cb;
    cb.started = [&] {
        app = std::make_unique<orv::Orvellion>(stage, *services);
        // The art at the window's real pixel size; headless (nothing drawn but screenshots of
        // 800 x 480) at 1x.
        const eng::OutputSize out =
            headless || !host.renderer() ? eng::OutputSize{800, 480} : host.renderer()->outputSize();
        app->start(out.width, out.height);
    };
    cb.resized = [&](int w, int h) {
        if (app) app->resizeStage(w, h);
    };
    cb.keepRunning = [&] { return stopFrame < 0 || loop.frame() < stopFrame; };
    // Told after the step that follows the first drawing, or at the end of a one-frame run.
    bool firstFrameTold = false;
    auto tellFirstFrame = [&] {
        if (!reportFirstFrame || firstFrameTold || host.framesRendered() == 0) return;
        firstFrameTold = true;
        std::fputs("first frame presented\n", stdout);
        std::fflush(stdout);
    };
    cb.afterStep = tellFirstFrame;
    cb.stopping = [&] {
        tellFirstFrame();
        // What the game handed over reaches the disk, and its answers the game, before the game
        // goes: within the quit's bound, however slow the disk.
        if (storage.quit()) app.reset();
    };

    int rc = 0;
    if (headless) {
        eng::HeadlessOptions ho;
        ho.frames = stopFrame;
        ho.windowWidth = winW;
        ho.windowHeight = winH;
        if (!screenshot.empty()) ho.screenshot = {screenshot, at};
        rc = host.runHeadless(ho, cb);
    } else {
        eng::WindowOptions wo;
        wo.width = winW;
        wo.height = winH;
        if (!screenshot.empty()) wo.screenshot = {screenshot, at};
        rc = host.runWindowed(wo, cb);
    }
    if (storage.givenUp()) {
        // The writer is still at the disk with what the game handed over: nothing it may touch
        // can be let go, so the process ends here (the system lets go of the folder's lock; every
        // file holds its last transaction whole).
        eng::log::info("Orvellion: ended after {} frames, without waiting longer for the disk", loop.frame());
        std::fflush(nullptr);
        std::_Exit(rc);
    }
    app.reset();
    eng::closeHaptics();
    eng::log::info("Orvellion: ended after {} frames", loop.frame());
    return rc;
}
