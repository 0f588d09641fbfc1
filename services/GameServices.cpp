#include <filesystem>
#include <random>

#include "engine/runtime/Log.h"
#include "services/Ids.h"
#include "services/LocalGameServices.h"

namespace svc {

namespace {
const char* kStoreSchema = R"(
CREATE TABLE IF NOT EXISTS meta (k TEXT PRIMARY KEY, v TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS achievements (family TEXT NOT NULL, id TEXT NOT NULL,
    at TEXT DEFAULT CURRENT_TIMESTAMP, PRIMARY KEY (family, id));
CREATE TABLE IF NOT EXISTS scores (family TEXT NOT NULL, board TEXT NOT NULL, best INTEGER NOT NULL,
    PRIMARY KEY (family, board));
)";
}  // namespace

// ---------------------------------------------------------------- store

LocalGameServiceStore::LocalGameServiceStore(const std::string& dataDir, CallLog& log,
                                             std::optional<std::string> playerId)
    : playerId_(playerId.value_or("")) {
    db_.open((std::filesystem::path(dataDir) / "services-local.sqlite").string(), kStoreSchema);
    if (playerId_.empty()) {
        auto rows = db_.query("SELECT v FROM meta WHERE k = 'player_id'");
        if (rows && !rows->empty()) playerId_ = asText(rows->front()[0]);
    }
    if (playerId_.empty()) {
        std::mt19937_64 rng(std::random_device{}());
        static const char* digits = "0123456789";
        playerId_ = "g";
        for (int i = 0; i < 20; ++i) playerId_ += digits[rng() % 10];
        db_.exec("INSERT OR REPLACE INTO meta (k, v) VALUES ('player_id', ?)", {playerId_});
    }
    // The player id is the backend's login key.
    log.addSecret(playerId_);
}

bool LocalGameServiceStore::unlock(const std::string& family, const std::string& id) {
    auto before = db_.query("SELECT 1 FROM achievements WHERE family = ? AND id = ?", {family, id});
    if (before && !before->empty()) return false;
    return db_.exec("INSERT OR IGNORE INTO achievements (family, id) VALUES (?, ?)", {family, id});
}

bool LocalGameServiceStore::submit(const std::string& family, const std::string& board, std::int64_t score) {
    return db_.exec("INSERT INTO scores (family, board, best) VALUES (?, ?, ?) "
                    "ON CONFLICT(family, board) DO UPDATE SET best = MAX(best, excluded.best)",
                    {family, board, score});
}

std::vector<std::string> LocalGameServiceStore::achievements(const std::string& family) {
    std::vector<std::string> out;
    if (auto rows = db_.query("SELECT id FROM achievements WHERE family = ? ORDER BY at, id", {family}))
        for (auto& r : *rows) out.push_back(asText(r[0]));
    return out;
}

std::vector<std::pair<std::string, std::int64_t>> LocalGameServiceStore::scores(const std::string& family) {
    std::vector<std::pair<std::string, std::int64_t>> out;
    if (auto rows = db_.query("SELECT board, best FROM scores WHERE family = ? ORDER BY board", {family}))
        for (auto& r : *rows) out.emplace_back(asText(r[0]), asInt(r[1]));
    return out;
}

std::int64_t LocalGameServiceStore::bestScore(const std::string& family, const std::string& board) {
    auto rows = db_.query("SELECT best FROM scores WHERE family = ? AND board = ?", {family, board});
    return rows && !rows->empty() ? asInt(rows->front()[0]) : 0;
}

// ---------------------------------------------------------------- Play Games

namespace {
constexpr const char* kPlay = "playgames";
constexpr const char* kCenter = "gamecenter";

OverlayView listView(OverlayKind kind, std::string title, std::vector<std::string> lines) {
    if (lines.empty()) lines.push_back("(none yet)");
    return OverlayView{kind, std::move(title), std::move(lines), 0};
}
}  // namespace

LocalPlayGames::LocalPlayGames(bool supported, std::shared_ptr<LocalGameServiceStore> store, OverlayBoard& overlay,
                               CallLog& log)
    : supported_(supported), store_(std::move(store)), overlay_(overlay), log_(log) {}

void LocalPlayGames::signIn() {
    log_.record(kPlay, "signIn");
    if (!supported_) return;
    later_.next([this] {
        if (script.signInSucceeds) {
            signedIn_ = true;
            if (events.signedIn) events.signedIn();
        } else {
            signedIn_ = false;
            if (events.signInFailed) events.signInFailed("Sign-in failed");
        }
    });
}

void LocalPlayGames::signOut() {
    log_.record(kPlay, "signOut");
    if (!signedIn_) return;
    signedIn_ = false;
    later_.next([this] {
        if (events.signedOut) events.signedOut();
    });
}

std::string LocalPlayGames::currentPlayerId() const { return signedIn_ ? store_->playerId() : std::string(); }
std::string LocalPlayGames::currentPlayerName() const { return signedIn_ ? store_->playerName() : std::string(); }

void LocalPlayGames::unlockAchievement(const std::string& achievementId) {
    log_.record(kPlay, "unlockAchievement", {playGamesAchievementName(achievementId)});
    if (!supported_ || !signedIn_) {
        eng::log::info("[playgames] not signed in: achievement {} not unlocked", playGamesAchievementName(achievementId));
        return;
    }
    if (!script.reportsSucceed) return;  // the game does not listen to unlock results
    store_->unlock(kPlay, achievementId);
}

void LocalPlayGames::submitScore(const std::string& leaderboardId, std::int64_t score) {
    log_.record(kPlay, "submitScore", {playGamesLeaderboardName(leaderboardId), std::to_string(score)});
    if (!supported_ || !signedIn_) {
        eng::log::info("[playgames] not signed in: score not submitted");
        return;
    }
    if (!script.reportsSucceed || !store_->submit(kPlay, leaderboardId, score)) return;
    later_.next([this, leaderboardId, score] {
        if (events.scoreSubmitted) events.scoreSubmitted(score, leaderboardId);
    });
}

void LocalPlayGames::showLeaderboards() {
    log_.record(kPlay, "showLeaderboards");
    if (!supported_) return;
    std::vector<std::string> lines;
    for (auto& [board, best] : store_->scores(kPlay))
        lines.push_back(playGamesLeaderboardName(board) + "  " + std::to_string(best));
    overlay_.show(listView(OverlayKind::Leaderboards, "Leaderboards", std::move(lines)), [this] {
        later_.next([this] {
            if (events.leaderboardViewDismissed) events.leaderboardViewDismissed();
        });
    });
}

void LocalPlayGames::showAchievements() {
    log_.record(kPlay, "showAchievements");
    if (!supported_) return;
    std::vector<std::string> names;
    for (const auto& id : store_->achievements(kPlay)) names.push_back(playGamesAchievementName(id));
    overlay_.show(listView(OverlayKind::Achievements, "Achievements", std::move(names)), [this] {
        later_.next([this] {
            if (events.achievementsViewDismissed) events.achievementsViewDismissed();
        });
    });
}

// ---------------------------------------------------------------- Game Center

LocalGameCenter::LocalGameCenter(bool supported, std::shared_ptr<LocalGameServiceStore> store, OverlayBoard& overlay,
                                 CallLog& log)
    : supported_(supported), store_(std::move(store)), overlay_(overlay), log_(log) {}

void LocalGameCenter::authenticate() {
    log_.record(kCenter, "authenticate");
    if (!supported_) return;
    later_.next([this] {
        if (isAvailable() && script.signInSucceeds) {
            authenticated_ = true;
            if (events.authSucceeded) events.authSucceeded();
        } else {
            authenticated_ = false;
            if (events.authFailed) events.authFailed(isAvailable() ? "Authentication failed" : "Game Center disabled");
        }
    });
}

std::string LocalGameCenter::localPlayerId() const { return authenticated_ ? store_->playerId() : std::string(); }
std::string LocalGameCenter::localPlayerAlias() const {
    return authenticated_ ? store_->playerName() : std::string();
}

void LocalGameCenter::showBanners(bool on) {
    log_.record(kCenter, "showBanners", {on ? "true" : "false"});
    banners_ = supported_ && on;
}

void LocalGameCenter::reportAchievement(const std::string& achievementId, double percent) {
    log_.record(kCenter, "reportAchievement", {achievementId, std::to_string(percent)});
    if (!supported_) return;
    const bool ok = authenticated_ && script.reportsSucceed;
    if (ok && percent >= 100.0) store_->unlock(kCenter, achievementId);
    if (ok && banners_ && percent >= 100.0) eng::log::info("[gamecenter] banner: achievement {}", achievementId);
    later_.next([this, achievementId, ok, auth = authenticated_] {
        if (ok) {
            if (events.achievementReported) events.achievementReported(achievementId);
        } else if (events.achievementFailed) {
            events.achievementFailed(achievementId, auth ? "Report failed" : "Not authenticated");
        }
    });
}

void LocalGameCenter::reportScore(const std::string& leaderboardId, std::int64_t score) {
    log_.record(kCenter, "reportScore", {leaderboardId, std::to_string(score)});
    if (!supported_) return;
    const bool ok = authenticated_ && script.reportsSucceed && store_->submit(kCenter, leaderboardId, score);
    later_.next([this, leaderboardId, score, ok, auth = authenticated_] {
        if (ok) {
            if (events.scoreReported) events.scoreReported(leaderboardId, score);
        } else if (events.scoreFailed) {
            events.scoreFailed(leaderboardId, auth ? "Report failed" : "Not authenticated");
        }
    });
}

void LocalGameCenter::showLeaderboard(const std::string& leaderboardId) {
    log_.record(kCenter, "showLeaderboard", {leaderboardId});
    if (!supported_) return;
    std::vector<std::string> lines;
    for (auto& [board, best] : store_->scores(kCenter))
        lines.push_back((board == leaderboardId ? "> " : "  ") + board + "  " + std::to_string(best));
    overlay_.show(listView(OverlayKind::Leaderboards, "Leaderboard", std::move(lines)), [this] {
        later_.next([this] {
            if (events.leaderboardViewClosed) events.leaderboardViewClosed();
        });
    });
    later_.next([this] {
        if (events.leaderboardViewOpened) events.leaderboardViewOpened();
    });
}

void LocalGameCenter::showAchievements() {
    log_.record(kCenter, "showAchievements");
    if (!supported_) return;
    overlay_.show(listView(OverlayKind::Achievements, "Achievements", store_->achievements(kCenter)), [this] {
        later_.next([this] {
            if (events.achievementsViewClosed) events.achievementsViewClosed();
        });
    });
}

}  // namespace svc
