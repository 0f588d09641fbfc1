/*
 * Builds the ids sent to the stores and game services from the build's settings, and turns Play
 * Games ids back into names fit for showing. Achievement lookups in both directions and the list
 * of secrets walk the same twin setting, so one edit there changes all three.
 */
#include "services/Ids.h"

#include <string_view>

#include "services/Settings.h"

namespace svc {

PlatformFamily defaultPlatformFamily() {
    return std::string_view(settings::kPlatformFamily) == "ios" ? PlatformFamily::Ios : PlatformFamily::Android;
}

std::string storeProductId(PlatformFamily family, int pack) {
    const std::string base = "diamond" + std::to_string(pack);
    return family == PlatformFamily::Ios ? std::string(settings::kAppIdentifier) + "." + base : base;
}

namespace {
// Calls fn(gameCenterId, twinId) for each pair of the setting.
template <class Fn>
void eachTwin(Fn fn) {
    // The setting reads "a=x,b=y": this gives fn("a", "x"), then fn("b", "y"). An item without "="
    // is skipped, and spaces are not trimmed. The views point into the setting, so callers copy
    // what they keep.
    std::string_view list = settings::kAchievementTwins;
    while (!list.empty()) {
        const auto comma = list.find(',');
        const auto item = list.substr(0, comma);
        const auto eq = item.find('=');
        if (eq != std::string_view::npos) fn(item.substr(0, eq), item.substr(eq + 1));
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
}
}  // namespace

std::string playGamesAchievementId(const std::string& gameCenterId) {
    std::string twinId;
    eachTwin([&](std::string_view gc, std::string_view twin) {
        // The first non-empty twin wins when an id is listed twice.
        if (twinId.empty() && gc == gameCenterId) twinId = twin;
    });
    // An unlisted id "x" becomes "local_x", which playGamesAchievementName turns back into "x" by
    // cutting the six-character prefix.
    return twinId.empty() ? "local_" + gameCenterId : twinId;
}

std::string playGamesAchievementName(const std::string& playGamesId) {
    std::string name;
    eachTwin([&](std::string_view gc, std::string_view twin) {
        if (name.empty() && twin == playGamesId) name = gc;
    });
    if (!name.empty()) return name;
    if (playGamesId.rfind("local_", 0) == 0) return playGamesId.substr(6);
    // The id itself is not returned, since this text may reach the log.
    return "<unlisted achievement>";
}

std::string playGamesLeaderboardName(const std::string& playGamesId) {
    for (int w = 1; w <= 4; ++w)
        if (playGamesId == settings::kLeaderboardWorld[w - 1]) return "world " + std::to_string(w);
    return "<unlisted board>";
}

std::vector<std::string> settingSecrets() {
    std::vector<std::string> out = {
        settings::kBackendGameId,       settings::kBackendGameKey,   settings::kBillingPublicKey,
        settings::kPushAppId,           settings::kPushSenderNumber, settings::kFacebookAppId,
        settings::kAnalyticsPropertyId, settings::kAdAppId,          settings::kAdSecurityToken};
    for (const char* board : settings::kLeaderboardWorld) out.emplace_back(board);
    // Only the twins are masked; the Game Center ids serve as readable names.
    eachTwin([&](std::string_view, std::string_view twin) { out.emplace_back(twin); });
    return out;
}

std::string playGamesLeaderboardId(int world) {
    // The array counts from 0, so a world outside 1..4 must stop here; it gives an empty id.
    if (world < 1 || world > 4) return {};
    return settings::kLeaderboardWorld[world - 1];
}

std::string gameCenterLeaderboardId(int world) {
    if (world < 1 || world > 4) return {};
    return world == 1 ? std::string(settings::kAppIdentifier) : settings::kAppIdentifier + std::to_string(world);
}

}  // namespace svc
