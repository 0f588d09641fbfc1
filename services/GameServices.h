#pragma once
// The two game-service families the game reports to: a Google Play Games services–style client
// and a Game Center–style client. Events arrive later, on the game loop.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace svc {

// The game's page on the game services, as its developer sets it up in the platforms' own
// consoles: every achievement (by its Game Center id) with a title and a one-line description,
// in the order the views list them, and the title of each world's board.
struct GameServicePage {
    struct Achievement {
        std::string id;
        std::string title;
        std::string description;
    };
    struct Board {
        int world = 0;
        std::string title;
    };
    std::string gameTitle;
    std::vector<Achievement> achievements;
    std::vector<Board> boards;
};

class PlayGames {
public:
    struct Events {
        std::function<void()> signedIn;
        std::function<void(const std::string& error)> signInFailed;
        std::function<void()> signedOut;
        std::function<void()> achievementsViewDismissed;
        std::function<void()> leaderboardViewDismissed;
        std::function<void(std::int64_t score, const std::string& leaderboardId)> scoreSubmitted;
    };
    virtual ~PlayGames() = default;
    virtual bool isSupported() const = 0;
    virtual void signIn() = 0;
    virtual bool isSignedIn() const = 0;
    // The signed-in player's id (the backend login key: never log it) and name.
    virtual std::string currentPlayerId() const = 0;
    virtual std::string currentPlayerName() const = 0;
    virtual void unlockAchievement(const std::string& achievementId) = 0;
    virtual void submitScore(const std::string& leaderboardId, std::int64_t score) = 0;
    virtual void showLeaderboards() = 0;
    virtual void showAchievements() = 0;
    Events events;
};

class GameCenter {
public:
    struct Events {
        std::function<void()> authSucceeded;
        std::function<void(const std::string& error)> authFailed;
        std::function<void()> leaderboardViewOpened;
        std::function<void()> leaderboardViewClosed;
        std::function<void()> achievementsViewClosed;
        std::function<void(const std::string& leaderboardId, std::int64_t score)> scoreReported;
        std::function<void(const std::string& leaderboardId, const std::string& error)> scoreFailed;
        std::function<void(const std::string& achievementId)> achievementReported;
        std::function<void(const std::string& achievementId, const std::string& error)> achievementFailed;
    };
    virtual ~GameCenter() = default;
    virtual bool isSupported() const = 0;
    // Supported and enabled on the device.
    virtual bool isAvailable() const = 0;
    virtual void authenticate() = 0;
    virtual bool isAuthenticated() const = 0;
    // The local player's id (the backend login key: never log it) and alias.
    virtual std::string localPlayerId() const = 0;
    virtual std::string localPlayerAlias() const = 0;
    virtual bool areBannersAvailable() const = 0;
    virtual void showBanners(bool on) = 0;
    virtual void reportAchievement(const std::string& achievementId, double percent) = 0;
    virtual void reportScore(const std::string& leaderboardId, std::int64_t score) = 0;
    virtual void showLeaderboard(const std::string& leaderboardId) = 0;
    virtual void showAchievements() = 0;
    Events events;
};

}  // namespace svc
