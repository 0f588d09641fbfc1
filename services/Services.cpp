/*
 * Builds the set of local service clients and works out the options they start from.
 * makeLocalServices() runs in a fixed order: secrets go to the log, the data folder is prepared,
 * the player's identity is settled, and then the clients are made from these. The two game
 * services share one store and the two billing clients share one book, while the call log is
 * common to them all. The local...() accessors cast the interface pointers back to the local
 * classes.
 */
#include "services/Services.h"

#include <unistd.h>

#include <cstdlib>

#include <fmt/format.h>

#include "engine/runtime/LocalStoreFiles.h"
#include "engine/runtime/Log.h"
#include "services/Identity.h"
#include "services/LocalBilling.h"
#include "services/LocalGameBackend.h"
#include "services/LocalGameServices.h"
#include "services/LocalServices.h"

namespace svc {

// Exactly one pair of store and game service is switched on: Android gives playGames and
// googleBilling, any other family gives gameCenter and appStore. The remaining flags keep their
// defaults of true.
Supported Supported::forFamily(PlatformFamily family) {
    Supported s;
    const bool android = family == PlatformFamily::Android;
    s.playGames = android;
    s.googleBilling = android;
    s.gameCenter = !android;
    s.appStore = !android;
    return s;
}

ServiceOptions ServiceOptions::forFamily(PlatformFamily family, std::string dataDir) {
    ServiceOptions o;
    o.dataDir = std::move(dataDir);
    o.family = family;
    // The member defaults come from the default family, so family and supported have to be set
    // together or they could disagree.
    o.supported = Supported::forFamily(family);
    return o;
}

// The option text wins over the environment: with the option "slow" and the variable "offline" the
// result is slow. A variable that is set but empty counts as unset.
BackendMode resolveBackendMode(const std::string& optionText) {
    std::string text = optionText;
    if (text.empty())
        if (const char* env = std::getenv("ORV_BACKEND_MODE")) text = env;
    if (text.empty()) return BackendMode::Reachable;
    if (auto m = parseBackendMode(text)) return *m;
    eng::log::warn(
        "unknown backend mode '{}'; using 'reachable' (known: reachable, no-record, offline-cached, "
        "offline, slow, login-failing)",
        text);
    return BackendMode::Reachable;
}

namespace {
std::string hostName() {
    // The zeroed buffer and the length of 255 keep the last byte zero, so a name cut short is
    // still terminated.
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) == 0 && buf[0]) return buf;
    return "Desktop";
}
// Gives null both for an empty pointer and for an object of another class, such as a test double.
template <class L, class I>
L* as(const std::unique_ptr<I>& p) {
    return dynamic_cast<L*>(p.get());
}
}  // namespace

Services::~Services() = default;

void Services::describeGame(GameServicePage page) {
    if (gameServiceStore) gameServiceStore->setPage(std::move(page));
}

LocalGameBackend* Services::localBackend() const { return as<LocalGameBackend>(backend); }
LocalPlayGames* Services::localPlayGames() const { return as<LocalPlayGames>(playGames); }
LocalGameCenter* Services::localGameCenter() const { return as<LocalGameCenter>(gameCenter); }
LocalGooglePlayBilling* Services::localGoogleBilling() const { return as<LocalGooglePlayBilling>(googleBilling); }
LocalAppStore* Services::localAppStore() const { return as<LocalAppStore>(appStore); }
LocalAnalytics* Services::localAnalytics() const { return as<LocalAnalytics>(analytics); }
LocalMobileCore* Services::localMobileCore() const { return as<LocalMobileCore>(mobileCore); }
LocalPush* Services::localPush() const { return as<LocalPush>(push); }
LocalSocial* Services::localSocial() const { return as<LocalSocial>(social); }
LocalRatingPrompt* Services::localRatingPrompt() const { return as<LocalRatingPrompt>(ratingPrompt); }
LocalAdNetwork* Services::localAdNetwork() const { return as<LocalAdNetwork>(adNetwork); }

std::unique_ptr<Services> makeLocalServices(const ServiceOptions& o) {
    // Created before the clients because they are handed its own callLog and overlay.
    auto s = std::make_unique<Services>();
    s->family = o.family;
    const auto& sup = o.supported;
    auto& log = s->callLog;
    // Registered before the steps below, which are given this log.
    for (const auto& secret : settingSecrets()) log.addSecret(secret);

    eng::storefile::preparePrivateFolder(o.dataDir);
    // Who the player is, from every copy, before any client reads it.
    const Identity who = settleIdentity(o.dataDir);
    log.addSecret(who.playerId);

    auto backend = std::make_unique<LocalGameBackend>(o.dataDir, o.backendMode, log, who.guestId);
    backend->setSlowFrames(o.slowFrames);
    // The plain pointer is taken before ownership moves into the interface pointer, which no
    // longer offers the local class's own methods.
    LocalGameBackend* backendView = backend.get();
    s->backend = std::move(backend);
    // Records held under an earlier identity are out of the new player's reach, so their number is
    // logged here.
    if (who.newPlayer) {
        const auto ids = backendView->storedRecordIds("Savegame");
        // The ids are the records' keys and stay out of the log; the file lists them.
        if (!ids.empty())
            eng::log::warn(
                "identity: the new player cannot reach the {} save records the local backend holds "
                "under other players (in backend-server.sqlite: sqlite3 backend-server.sqlite "
                "\"SELECT id FROM records WHERE cls = 'Savegame'\" lists them)",
                ids.size());
    }

    // Both game services get this store, whichever of them the family supports, and describeGame()
    // sets its page through the copy kept in s.
    auto gsStore = std::make_shared<LocalGameServiceStore>(o.dataDir, log, who.playerId);
    s->gameServiceStore = gsStore;
    s->playGames = std::make_unique<LocalPlayGames>(sup.playGames, gsStore, s->overlay, log);
    auto gc = std::make_unique<LocalGameCenter>(sup.gameCenter, gsStore, s->overlay, log);
    gc->script.enabled = o.gameCenterEnabled;
    s->gameCenter = std::move(gc);

    auto book = std::make_shared<LocalStoreBook>(o.dataDir, o.family);
    s->googleBilling = std::make_unique<LocalGooglePlayBilling>(sup.googleBilling, book, log);
    s->appStore = std::make_unique<LocalAppStore>(sup.appStore, book, log);

    s->analytics = std::make_unique<LocalAnalytics>(sup.analytics, o.dataDir, log);
    auto core = std::make_unique<LocalMobileCore>(sup.mobileCore, o.dataDir,
                                                  o.deviceName.empty() ? hostName() : o.deviceName, log);
    // The lambda does not own the backend, so reachable may be called only while that backend
    // object lives.
    core->reachable = [backendView] { return backendView->reachable(); };
    s->mobileCore = std::move(core);
    s->push = std::make_unique<LocalPush>(sup.push, o.notificationsOn, log);
    s->social = std::make_unique<LocalSocial>(sup.social, o.dataDir, log);
    s->ratingPrompt = std::make_unique<LocalRatingPrompt>(sup.ratingPrompt, log);
    // Supported has no flag for the ad network; both uses take the mobile core's.
    s->adNetworkSupported = sup.mobileCore;
    s->adNetwork = std::make_unique<LocalAdNetwork>(sup.mobileCore, s->overlay, log);

    eng::log::info("services: local, {} family, backend {}", o.family == PlatformFamily::Ios ? "iOS" : "Android",
                   toString(o.backendMode));
    return s;
}

}  // namespace svc
