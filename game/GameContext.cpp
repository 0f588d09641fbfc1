/*
 * Holds the run's shared objects behind free functions. The router and the fallback services are
 * owned here, while the set services and the Game are borrowed pointers that their owners must
 * clear.
 */
#include "game/GameContext.h"

#include <filesystem>
#include <memory>

#include "engine/runtime/Log.h"
#include "game/Router.h"
#include "services/Services.h"

namespace orv {

namespace {
std::unique_ptr<Router> g_router;
svc::Services* g_services = nullptr;
std::unique_ptr<svc::Services> g_fallback;
Game* g_game = nullptr;
}  // namespace

Router& router() {
    if (!g_router) g_router = std::make_unique<Router>();
    return *g_router;
}

// Destroys the old router, so a reference kept from an earlier router() call must not be used
// afterwards.
void resetRouter() { g_router = std::make_unique<Router>(); }

svc::Services& services() {
    // Services that were set win over the fallback, even if the fallback has already been made.
    if (g_services) return *g_services;
    if (!g_fallback) {
        eng::log::error("services asked for before they were set; using local services in a temporary folder");
        auto dir = std::filesystem::temp_directory_path() / "orvellion-fallback-services";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        g_fallback = svc::makeLocalServices(svc::ServiceOptions::forFamily(svc::defaultPlatformFamily(), dir.string()));
    }
    return *g_fallback;
}

bool hasServices() { return g_services != nullptr; }

void setServices(svc::Services* s) { g_services = s; }

Game* game() { return g_game; }

void setGame(Game* g) { g_game = g; }

}  // namespace orv
