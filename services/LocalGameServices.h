#pragma once
// The local game services: one local player (its id made once and kept in the data folder),
// achievements and best scores kept in services-local.sqlite, and the views shown as an overlay
// list. Both families share the store; which one is "supported" is chosen at start-up.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/CallLog.h"
#include "services/GameServices.h"
#include "services/Later.h"
#include "services/Overlay.h"
#include "services/Sqlite.h"

namespace svc {

// What both local clients hold: the player and the achievements and scores. They are read from
// the file at the start and kept in memory; what changes is written on the storage writer.
class LocalGameServiceStore {
public:
    // playerId: the local player, where the caller keeps it (else the store's own file).
    LocalGameServiceStore(const std::string& dataDir, CallLog& log, std::optional<std::string> playerId = std::nullopt);
    const std::string& playerId() const { return playerId_; }
    const std::string& playerName() const { return playerName_; }
    // Returns false when it was held already.
    bool unlock(const std::string& family, const std::string& id);
    // Keeps the best score per board; returns false when the store could not write.
    bool submit(const std::string& family, const std::string& board, std::int64_t score);
    std::vector<std::string> achievements(const std::string& family);
    // Keeps the highest whole percentage reported below 100 for an achievement not unlocked.
    bool setProgress(const std::string& family, const std::string& id, double percent);
    std::map<std::string, int> progress(const std::string& family);
    std::vector<std::pair<std::string, std::int64_t>> scores(const std::string& family);
    std::int64_t bestScore(const std::string& family, const std::string& board);

    // What the views list (the game's page); empty until the game describes itself.
    void setPage(GameServicePage page) { page_ = std::move(page); }
    const GameServicePage& page() const { return page_; }

private:
    void write(std::string sql, std::vector<SqlValue> values);
    std::shared_ptr<Sqlite> db_ = std::make_shared<Sqlite>();
    std::string playerId_;
    std::string playerName_ = "Local Player";
    GameServicePage page_;
    // By family: the achievements in the order unlocked, the best score per board, the
    // percentages below 100.
    std::map<std::string, std::vector<std::string>> achievements_;
    std::map<std::string, std::map<std::string, std::int64_t>> scores_;
    std::map<std::string, std::map<std::string, int>> progress_;
};

// A score as the platforms' boards write it: 1800 as "1,800".
std::string formatScore(std::int64_t score);

struct GameServiceScript {
    bool signInSucceeds = true;  // sign-in / authentication answer
    bool enabled = true;         // Game Center enabled on the device
    bool reportsSucceed = true;  // score and achievement reports
};

class LocalPlayGames : public PlayGames {
public:
    LocalPlayGames(bool supported, std::shared_ptr<LocalGameServiceStore> store, OverlayBoard& overlay, CallLog& log);
    bool isSupported() const override { return supported_; }
    void signIn() override;
    bool isSignedIn() const override { return signedIn_; }
    std::string currentPlayerId() const override;
    std::string currentPlayerName() const override;
    void unlockAchievement(const std::string& achievementId) override;
    void submitScore(const std::string& leaderboardId, std::int64_t score) override;
    void showLeaderboards() override;
    void showAchievements() override;
    // What those two show now.
    OverlayView leaderboardsView();
    OverlayView achievementsView();

    GameServiceScript script;
    // As if the player signed out in the service's own screens.
    void signOut();
    LocalGameServiceStore& store() { return *store_; }

private:
    bool supported_;
    bool signedIn_ = false;
    std::shared_ptr<LocalGameServiceStore> store_;
    OverlayBoard& overlay_;
    CallLog& log_;
    Later later_;
};

class LocalGameCenter : public GameCenter {
public:
    LocalGameCenter(bool supported, std::shared_ptr<LocalGameServiceStore> store, OverlayBoard& overlay, CallLog& log);
    bool isSupported() const override { return supported_; }
    bool isAvailable() const override { return supported_ && script.enabled; }
    void authenticate() override;
    bool isAuthenticated() const override { return authenticated_; }
    std::string localPlayerId() const override;
    std::string localPlayerAlias() const override;
    bool areBannersAvailable() const override { return supported_; }
    void showBanners(bool on) override;
    bool bannersOn() const { return banners_; }
    void reportAchievement(const std::string& achievementId, double percent) override;
    void reportScore(const std::string& leaderboardId, std::int64_t score) override;
    void showLeaderboard(const std::string& leaderboardId) override;
    void showAchievements() override;
    // What those two show now.
    OverlayView leaderboardView(const std::string& leaderboardId);
    OverlayView achievementsView();

    GameServiceScript script;
    LocalGameServiceStore& store() { return *store_; }

private:
    bool supported_;
    bool authenticated_ = false;
    bool banners_ = false;
    std::shared_ptr<LocalGameServiceStore> store_;
    OverlayBoard& overlay_;
    CallLog& log_;
    Later later_;
};

}  // namespace svc
