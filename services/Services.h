#pragma once
// Every outside-service client the game uses, built at start-up. makeLocalServices() builds the
// local ones (the desktop default); a test may put its own doubles in their place.

#include <memory>
#include <optional>
#include <string>

#include "services/AdNetwork.h"
#include "services/Analytics.h"
#include "services/Billing.h"
#include "services/CallLog.h"
#include "services/GameBackend.h"
#include "services/GameServices.h"
#include "services/Ids.h"
#include "services/MobileCore.h"
#include "services/Overlay.h"
#include "services/Push.h"
#include "services/Social.h"

namespace svc {

class LocalGameBackend;
class LocalPlayGames;
class LocalGameCenter;
class LocalGooglePlayBilling;
class LocalAppStore;
class LocalAnalytics;
class LocalMobileCore;
class LocalPush;
class LocalSocial;
class LocalRatingPrompt;
class LocalAdNetwork;
class LocalGameServiceStore;

// Which clients the platform offers. By family: Android-like has Google Play Games and billing,
// iOS-like Game Center and the App Store; both have the rest.
struct Supported {
    bool playGames = false;
    bool gameCenter = false;
    bool googleBilling = false;
    bool appStore = false;
    bool social = true;
    bool analytics = true;
    bool mobileCore = true;
    bool push = true;
    bool ratingPrompt = true;
    static Supported forFamily(PlatformFamily family);
};

struct ServiceOptions {
    std::string dataDir;  // where the local services keep their files
    PlatformFamily family = defaultPlatformFamily();
    Supported supported = Supported::forFamily(defaultPlatformFamily());
    BackendMode backendMode = BackendMode::Reachable;
    int slowFrames = 90;
    std::string deviceName;         // empty: the machine's host name
    bool notificationsOn = true;    // the player allows notifications
    bool gameCenterEnabled = true;  // Game Center switched on in the device settings

    static ServiceOptions forFamily(PlatformFamily family, std::string dataDir);
};

// The backend mode from a command-line option's text or, when that is empty, from the
// environment variable ORV_BACKEND_MODE; an unknown text is logged and taken as "reachable".
BackendMode resolveBackendMode(const std::string& optionText);

struct Services {
    CallLog callLog;
    OverlayBoard overlay;
    PlatformFamily family = PlatformFamily::Android;

    std::unique_ptr<GameBackend> backend;
    std::unique_ptr<PlayGames> playGames;
    std::unique_ptr<GameCenter> gameCenter;
    std::unique_ptr<GooglePlayBilling> googleBilling;
    std::unique_ptr<AppStore> appStore;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<MobileCore> mobileCore;
    std::unique_ptr<Push> push;
    std::unique_ptr<Social> social;
    std::unique_ptr<RatingPrompt> ratingPrompt;
    std::unique_ptr<AdNetwork> adNetwork;
    bool adNetworkSupported = false;  // the ad network runs where the mobile core does

    // Tells the local game services what the game's page lists (achievements and boards), as a
    // developer fills in the platforms' consoles; their views list from it.
    void describeGame(GameServicePage page);

    // Every call the game made on the local services, in order.
    const std::vector<Call>& calls() const { return callLog.calls(); }

    // The local clients behind the interfaces (null where a double stands in), for tests.
    LocalGameBackend* localBackend() const;
    LocalPlayGames* localPlayGames() const;
    LocalGameCenter* localGameCenter() const;
    LocalGooglePlayBilling* localGoogleBilling() const;
    LocalAppStore* localAppStore() const;
    LocalAnalytics* localAnalytics() const;
    LocalMobileCore* localMobileCore() const;
    LocalPush* localPush() const;
    LocalSocial* localSocial() const;
    LocalRatingPrompt* localRatingPrompt() const;
    LocalAdNetwork* localAdNetwork() const;

    ~Services();

    // The local game services' store (both families keep theirs there); null with doubles only.
    std::shared_ptr<LocalGameServiceStore> gameServiceStore;
};

std::unique_ptr<Services> makeLocalServices(const ServiceOptions& options);

}  // namespace svc
