/*
 * Brings the game up in two steps and takes it down again. Construction publishes the services
 * through setServices, then starts the clients that are present and report support; start() later
 * picks the art scale, builds the Game and overlay and puts both on the stage. Stage and services
 * are borrowed references, while Game and overlay are owned here and reach the stage as raw
 * pointers.
 */
#include "app/Orvellion.h"

#include "engine/runtime/Log.h"
#include "game/Assets.h"
#include "game/CustomPlayer.h"
#include "game/Game.h"
#include "game/GameContext.h"
#include "game/GameServicesPage.h"
#include "services/Services.h"
#include "services/Settings.h"
#include "services/view/OverlayLayer.h"

namespace orv {

Orvellion::Orvellion(eng::Stage& stage, svc::Services& services) : stage_(stage), services_(services) {
    setServices(&services_);
    eng::log::debug("stage: {} x {} points, stretched over the window", stage_.stageWidth(), stage_.stageHeight());
    // Audio: ambient playback (the game's sounds mix with other apps' and follow the mute switch).
    eng::log::debug("audio: ambient playback mode");
    setUpServices();
}

// Tears down in reverse order of start(); the services pointer is cleared last, so code run by the
// Game's destructor can still reach it.
Orvellion::~Orvellion() {
    overlay_.reset();
    game_.reset();
    if (hasServices()) setServices(nullptr);
}

void Orvellion::setUpServices() {
    auto& s = services_;
    namespace st = svc::settings;
    s.describeGame(gameServicesPage());

    if (s.backend) {
        CustomPlayer::registerWith(*s.backend);
        s.backend->setup(st::kBackendGameId, st::kBackendGameKey, st::kBackendVersion);
    }
    if (s.appStore && s.appStore->isSupported()) eng::log::debug("App Store purchases: ready");
    if (s.googleBilling && s.googleBilling->isSupported()) s.googleBilling->start(st::kBillingPublicKey);
    if (s.playGames) {
        if (s.playGames->isSupported()) eng::log::debug("Google Play Games services: supported on this device");
        else eng::log::debug("Google Play Games services: not supported on this device");
    }
    // A null client and an unsupported one share this message, whereas a null playGames above logs
    // nothing.
    if (s.gameCenter && s.gameCenter->isSupported()) eng::log::debug("Game Center: supported");
    else eng::log::debug("Game Center: not supported on this device");
    if (s.social && s.social->isSupported() && s.social->isFacebookSupported())
        s.social->facebookInit(st::kFacebookAppId, "");
    if (s.analytics && s.analytics->isSupported()) {
        s.analytics->start(st::kAnalyticsPropertyId);
        s.analytics->screenView("App-Opened");
    } else {
        eng::log::debug("analytics: not supported on this device");
    }
    // The ad network start is nested here because it needs the device name, so without a supported
    // mobileCore it is never started.
    if (s.mobileCore && s.mobileCore->isSupported()) {
        s.mobileCore->registerForNotifications();
        const std::string device = s.mobileCore->deviceName();
        // The credentials token that the ad network's start returns is not used.
        if (s.adNetwork) (void)s.adNetwork->start(st::kAdAppId, st::kAdSecurityToken, device);
    }
}

void Orvellion::start(int pixelWidth, int pixelHeight) {
    // A repeat call changes nothing, even with another pixel size: the first call's scale stays.
    if (game_) return;
    Assets::setScale(Assets::scaleForOutput(pixelWidth, pixelHeight));
    game_ = std::make_unique<Game>();
    stage_.addChild(game_.get());
    // Called for its effect, before the overlay is given the font by name.
    Assets::getFont();
    overlay_ = std::make_unique<svc::OverlayLayer>(services_.overlay, Assets::kFontName);
    stage_.addChild(overlay_.get());
}

void Orvellion::resizeStage(int width, int height) { stage_.setWindowSize(width, height); }

}  // namespace orv
