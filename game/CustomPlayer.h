#pragma once
// The backend's player as the game sees it: the backend player plus two text fields, `alias`
// and `GameID`, kept by the backend client with the player. The game writes only `GameID`:
// the game-service player id after a login, or "Guest ID" on the guest paths.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace svc {
class BackendPlayer;
class GameBackend;
}  // namespace svc

namespace orv {

class CustomPlayer {
public:
    static constexpr const char* kClassName = "CustomPlayer";
    // The extra fields, in order.
    static const std::vector<std::string>& fieldNames();
    // Makes the backend client hand out players of this class. The entry calls it while it
    // sets the backend client up, before Game (and so SavedGame) is created.
    static void registerWith(svc::GameBackend& backend);

    CustomPlayer() = default;
    explicit CustomPlayer(std::shared_ptr<svc::BackendPlayer> player);

    // False for a player that was never given a backend player.
    bool isSet() const { return player_ != nullptr; }
    explicit operator bool() const { return isSet(); }

    // The backend player's id; empty when not set.
    std::string id() const;

    // Null until set (and always null on a player that is not set).
    std::optional<std::string> alias() const;
    void set_alias(std::string v);
    std::optional<std::string> GameID() const;
    void set_GameID(std::string v);

    const std::shared_ptr<svc::BackendPlayer>& backendPlayer() const { return player_; }

private:
    std::shared_ptr<svc::BackendPlayer> player_;
};

}  // namespace orv
