// The game binary: in a window (the default) or headless.
//
//   orvellion [--headless] [--frames N | --seconds S] [--data-dir DIR] [--assets DIR]
//             [--backend-mode MODE] [--platform android|ios] [--screenshot FILE --at SECONDS]
//             [--window WxH] [--levels DIR] [--report-first-frame]

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Orvellion.h"
#include "engine/display/Stage.h"
#include "engine/host/Haptics.h"
#include "engine/host/Host.h"
#include "engine/runtime/LocalStore.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Loop.h"
#include "game/Assets.h"
#include "game/levels/LevelScript.h"
#include "game/screens/ingamemenuscreens.h"
#include "services/LocalServices.h"
#include "services/Services.h"

#ifndef ORV_BUILD_ASSET_DIR
#define ORV_BUILD_ASSET_DIR "assets"
#endif

namespace {

std::string defaultDataDir() {
    if (const char* env = std::getenv("ORV_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (std::filesystem::path(xdg) / "orvellion").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / ".local" / "share" / "orvellion").string();
    return "orvellion-data";
}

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
    std::string dataDir = defaultDataDir();
    std::string assetDir = ORV_BUILD_ASSET_DIR;
    std::string backendMode;
    std::string platform;
    std::string screenshot;
    double at = 0;
    std::string window = "1200x720";
    std::string levelDir;
    bool reportFirstFrame = false;
    cli.add_flag("--headless", headless, "Run without a window (headless renderer, silent sound)");
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", seconds, "Stop after S seconds of game time")
        ->check(CLI::NonNegativeNumber)
        ->excludes(framesOpt);
    cli.add_option("--data-dir", dataDir, "Where the saves and settings live (env ORV_DATA_DIR)");
    cli.add_option("--assets", assetDir, "The asset folder")->check(CLI::ExistingDirectory);
    cli.add_option("--backend-mode", backendMode,
                   "Local backend: reachable, no-record, offline-cached, offline, slow, login-failing");
    cli.add_option("--platform", platform, "Store and game-service family")->check(CLI::IsMember({"android", "ios"}));
    auto* shotOpt = cli.add_option("--screenshot", screenshot, "Write one frame to this PNG");
    cli.add_option("--at", at, "Game time of the screenshot, in seconds")->check(CLI::NonNegativeNumber)->needs(shotOpt);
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

    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    eng::log::init(ec ? std::string() : (std::filesystem::path(dataDir) / "orvellion.log").string());
    if (ec) eng::log::warn("data folder {} cannot be made ({}); the log stays on the console", dataDir, ec.message());
    eng::log::info("Orvellion: data in {}, assets in {}", dataDir, assetDir);
    eng::LocalStore::setDirectory(dataDir);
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
        const eng::OutputSize out = headless || !host.renderer() ? eng::OutputSize{800, 480} : host.renderer()->outputSize();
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
        app.reset();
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
    app.reset();
    eng::closeHaptics();
    eng::log::info("Orvellion: ended after {} frames", loop.frame());
    return rc;
}
