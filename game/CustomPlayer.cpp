/*
 * Wraps a shared backend player and passes reads and writes of its id, alias and GameID straight
 * through. No value is kept here, so copies of a CustomPlayer show the same player. Without a
 * player, reads come back empty and writes are logged and dropped.
 */
#include "game/CustomPlayer.h"

#include "engine/runtime/Log.h"
#include "services/GameBackend.h"

namespace orv {

// registerWith() passes this list to the backend client together with the class name.
const std::vector<std::string>& CustomPlayer::fieldNames() {
    static const std::vector<std::string> names = {"alias", "GameID"};
    return names;
}

void CustomPlayer::registerWith(svc::GameBackend& backend) { backend.setPlayerClass(kClassName, fieldNames()); }

CustomPlayer::CustomPlayer(std::shared_ptr<svc::BackendPlayer> player) : player_(std::move(player)) {}

std::string CustomPlayer::id() const { return player_ ? player_->id() : std::string(); }

std::optional<std::string> CustomPlayer::alias() const { return player_ ? player_->alias() : std::nullopt; }

void CustomPlayer::set_alias(std::string v) {
    if (!player_) {
        eng::log::warn("player: alias written on a player that is not set; ignored");
        return;
    }
    player_->setAlias(std::move(v));
}

std::optional<std::string> CustomPlayer::GameID() const { return player_ ? player_->gameId() : std::nullopt; }

void CustomPlayer::set_GameID(std::string v) {
    if (!player_) {
        eng::log::warn("player: GameID written on a player that is not set; ignored");
        return;
    }
    player_->setGameId(std::move(v));
}

}  // namespace orv
