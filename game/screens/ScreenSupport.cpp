/*
 * Gives the screens short calls for assets, sounds, achievements, scores and analytics, and adds
 * the side-wall clamp and the block-kind look-ups. The service calls share one pattern: they
 * return early without services, then test each client before using it, with Google Play Games
 * tried before Game Center.
 */
#include "game/screens/ScreenSupport.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/sound/Audio.h"
#include "game/Assets.h"
#include "game/AssetsParticles.h"
#include "game/GameContext.h"
#include "game/objects/BlockKinds.h"
#include "services/Analytics.h"
#include "services/GameServices.h"
#include "services/Ids.h"
#include "services/Services.h"

namespace orv::ingame {

std::shared_ptr<eng::Texture> texture(const std::string& name) { return Assets::findTexture(name); }

std::vector<std::shared_ptr<eng::Texture>> textureFamily(const std::string& prefix) {
    auto atlas = Assets::getAtlas();
    return atlas ? atlas->getTextures(prefix) : std::vector<std::shared_ptr<eng::Texture>>{};
}

std::unique_ptr<eng::ParticleSystem> particles(const std::string& config, const std::string& picture) {
    return std::make_unique<eng::ParticleSystem>(AssetsParticles::config(config), AssetsParticles::texture(picture));
}

std::string fontName() { return Assets::kFontName; }

void playSound(const std::string& name, float volume, float pan) { Assets::getSound(name).play(volume, pan); }

// The Game Center id is the common key; Play Games gets it translated by playGamesAchievementId.
// True means a supported client was handed the report, not that the service confirmed it.
bool reportAchievement(const std::string& gameCenterId) {
    if (!hasServices()) return false;
    auto& s = services();
    if (s.playGames && s.playGames->isSupported()) {
        s.playGames->unlockAchievement(svc::playGamesAchievementId(gameCenterId));
        return true;
    }
    if (s.gameCenter && s.gameCenter->isSupported()) {
        s.gameCenter->reportAchievement(gameCenterId, 100);
        return true;
    }
    return false;
}

void submitWorldScore(int world, double score) {
    if (!hasServices()) return;
    auto& s = services();
    // The cast drops the fraction, so 1234.9 is submitted as 1234.
    const auto value = static_cast<std::int64_t>(score);
    if (s.playGames && s.playGames->isSupported()) {
        s.playGames->submitScore(svc::playGamesLeaderboardId(world), value);
    } else if (s.gameCenter && s.gameCenter->isSupported()) {
        s.gameCenter->reportScore(svc::gameCenterLeaderboardId(world), value);
    }
}

void analyticsEvent(const std::string& category, const std::string& action, const std::string& label) {
    if (!hasServices()) return;
    auto& s = services();
    if (s.analytics) s.analytics->event(category, action, label, 0);
}

// Steering has no limit of its own: keys and touch together at Fire Ball's speed carried the
// ball through a side wall before the walls' bounce could push it back.
void clampToField(eng::DisplayObject* ball) {
    if (!ball) return;
    const double w = ball->width();
    // x is taken as the ball's left edge, so its right limit is the wall less the width: a
    // 30-point ball stops at 795 - 30 = 765. For a ball wider than the field maxX falls below
    // kInnerLeft, and std::max puts it at the left wall.
    const double maxX = kInnerRight - w;
    if (ball->x() < kInnerLeft) ball->setX(kInnerLeft);
    else if (ball->x() > maxX) ball->setX(std::max(kInnerLeft, maxX));
}

std::string kindName(int code) {
    const BlockKindRow* row = blockKindOf(code);
    return row ? row->name : std::string{};
}

std::vector<std::shared_ptr<eng::Texture>> blockPictures() {
    std::vector<std::shared_ptr<eng::Texture>> out;
    out.reserve(kBlockKinds.size());
    const bool atlas = Assets::getAtlas() != nullptr;
    for (const BlockKindRow& row : kBlockKinds) {
        // A missing picture is pushed as null too, which keeps later codes at their own index.
        // Without an atlas the error is held back, or each kind would log one.
        out.push_back(Assets::findTexture(row.picture));
        if (!out.back() && atlas)
            eng::log::error("block kind {} ({}) has no picture \"{}\": its blocks show none", kindCode(row.kind),
                            row.name, row.picture);
    }
    return out;
}

}  // namespace orv::ingame
