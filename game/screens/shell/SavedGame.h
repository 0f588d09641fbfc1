#pragma once
// SavedGame: gets the player's save record into the game and keeps it there for the run. It
// signs in to the game service, logs in to the backend with the game-service player id, loads
// the record (found, cached copy, not found: a new record, out of reach: a new record kept on
// this device) and queues it for upload. A display object that draws nothing; Game creates it
// once, adds it to its tree and calls drawScreen.
//
// The live record: SavedGame::so(). It never fails: before the first load has answered it is a
// stand-in record without an id that shows the same progress fields (reads and writes work, a
// saveQueued on it only logs). SavedGame::hasRecord() tells whether a record is in hand.
//
// Saves. Besides the explicit save points (a loaded record, a new record when the backend has
// none, the pending diamonds and their clearing, every deactivation through onDeactivateSave(),
// and whoever calls so().saveQueued()), SavedGame queues one save at the end of any frame in
// which progress the player would mind losing has changed: the highest level and world, stars,
// best and world scores, the diamond balance and its totals, the purchases credited, booster
// stock, hearts, tutorial and achievement flags. The screens need to do nothing for it. A
// diamond count only moves the number shown (every reward and cost changes the balance in
// full at once), so a save never waits for one.
//
// A record made because the backend was out of reach (no cached copy) never replaces a stored
// one: it could hold less than progress that the backend holds but did not deliver. Its save
// points keep it on this device (so that a kill loses none of the play), to be uploaded only
// where the backend holds no record of the player, and load again (at most one load at a time,
// a few seconds apart); the first load that answers with a record, a cached copy or "not found"
// puts an uploadable record in its place. Where the backend holds a record, that record wins
// and the one made out of reach is kept aside by the backend client; the store purchases it
// credited are carried over onto the winning record, each once (by transaction id), with the
// diamonds they bought.
// A record in hand that is the backend's guest player's (no login of this device has reached the
// backend: out of reach, or logins failing) while a game-service player is signed in: the login
// is tried again now and then. When it answers, the backend joins the guest's records to the
// player's: taken whole, the live record simply goes on as the player's; else the player's
// record is loaded and the live record's purchases are carried onto it, each once.
// An answer to a load that a newer load has replaced is ignored.
//
// A stored record that needed repairs as it was read (a value out of range) is kept aside in
// the backend as it was, before the repaired one replaces it; the log says where.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "game/ClassState.h"
#include "game/CustomPlayer.h"
#include "game/Savegame.h"

#include "services/GameBackend.h"

namespace orv {

class SavedGame : public eng::Sprite {
public:
    struct Fields {
        // The live record; null until the first load has answered. Reach it through so().
        std::shared_ptr<Savegame> so;
        // The live record was made because the backend was out of reach: never uploaded.
        bool soMadeOffline = false;
    };
    static Fields state;

    // The record class on the backend.
    static constexpr const char* kRecordClass = "Savegame";
    // Frames between the loads that a record made out of reach asks for (and the first wait
    // before a login is tried again while the record in hand is the guest's).
    static constexpr int kRetryFrames = 150;
    // The longest wait between logins tried again: one a minute.
    static constexpr int kLongestLoginRetryFrames = 30 * 60;

    // `countRunning` says whether a diamond count is on show (pending diamonds wait for it).
    explicit SavedGame(std::function<bool()> countRunning = {});
    ~SavedGame() override;
    SavedGame(const SavedGame&) = delete;
    SavedGame& operator=(const SavedGame&) = delete;

    // The live record, or the stand-in before one is in hand (see above). Never null.
    static Savegame& so();
    // The live saver (null before it is made or after it is gone).
    static SavedGame* live() { return current_; }

    // Where the loading stands; Game hands this saver to the currency screens, which move it on.
    // 0 no record yet, 1 a record is in hand (every load's answer), 2 once the currency screens
    // begin the end of the loading screen.
    double gload = 0;
    // 1 once the loading screen has ended (set by the currency screens).
    double gameloaded = 0;
    // 1 once the currency screens have built their screen.
    double currencyison = 0;
    static bool hasRecord() { return state.so != nullptr; }
    // Queues the live record now.
    static void saveQueued() { so().saveQueued(); }
    // Queues the live record now and calls `kept` (later, on the loop) once the copy is kept
    // on this device; never while it is not (no record in hand, or the device cannot keep it).
    static void saveThen(std::function<void()> kept);
    // Runs `fn` once a save record is in hand: at once when one is, else when the first load
    // has answered.
    static void whenRecordInHand(std::function<void()> fn);
    // The save of every deactivation: Game's deactivation handler calls it on every
    // deactivation, last, after the heart clock's date and hour counter are stored.
    static void onDeactivateSave();

    // Starts the sign-in; once, at start-up.
    void drawScreen();
    // Logs in to the backend with the signed-in player's id, then loads.
    void backendLogin();
    // Loads the current backend player's record (routed id "loadgame").
    void loadgame();
    // Clears the pending diamonds once they were added, and saves.
    void globalcurrencyback0();

    // Game-service events.
    void onSignedIn();
    void onSignInFailed(const std::string& error);
    void onSignedOut();
    void onViewClosed();
    void onSubmitted(std::int64_t score, const std::string& leaderboardId);
    void onAuthSucceeded();
    void onAuthFailed(const std::string& error);
    void onViewOpenedios();
    void onViewClosedios();
    void onScoreReported(const std::string& leaderboardId, std::int64_t score);
    void onScoreFailedios(const std::string& leaderboardId, const std::string& error);
    void onAchievementReported(const std::string& achievementId);
    void onAchievementFailed(const std::string& achievementId, const std::string& error);

    // The game-service player id (the login key and the GameID of a record the load creates).
    // Set only by backendLogin.
    std::optional<std::string> backendPlayerKey;
    // The game-service player's name, or "Guest Player": the alias of a record the load creates.
    std::optional<std::string> backendPlayerName;
    // 1 until sign-in has been requested, then 2.
    double signin = 1;
    // The backend client's current player when SavedGame was created.
    CustomPlayer player;

    // Whether the newest load has not answered yet.
    bool loadInFlight() const { return answeredLoad_ < loadSeq_; }

protected:
    void onAddedToStage() override;

private:
    std::function<bool()> countRunning_;
    void guestStart();
    void backendLogin(bool retry);
    void startLoad(bool retry);
    void onLoadAnswer(int seq, const std::string& recordId, bool retry, const svc::LoadAnswer& a);
    void adopt(std::shared_ptr<Savegame> record, bool madeOffline);
    bool readInto(Savegame& record, const nlohmann::json& stored, const std::string& recordId, const char* what,
                  bool* countRepaired = nullptr);
    std::shared_ptr<Savegame> newRecord(const std::string& recordId);
    void pendingDiamonds();
    void queueRecord(Savegame& record, std::function<void()> kept = {});
    // The stored record to read in place of the live one: made out of reach, the live record's
    // purchases are carried onto it.
    svc::Json withPurchasesOfLive(const svc::Json& stored, const std::string& recordId);
    // A save of the live record was refused as made from an older record: the stored one is
    // loaded and taken (this game's kept aside, its purchases carried), the saves meanwhile wait.
    void onStale(const std::string& id, std::vector<svc::GameBackend::Kept> kept);
    // Ends the wait for the stored record: what the waiting saves would have told once kept.
    std::function<void()> takeStaleKept();
    void retryLoad();
    bool guestAwaitingLogin() const;
    void retryLogin();
    bool guestJoined(const svc::LoginAnswer& a, const std::string& key);
    void takeSnapshot();
    void onFrame();

    // The live record as the backend client encodes it on its writer (two buffers of values).
    class Snapshot : public svc::RecordSource {
    public:
        ~Snapshot() override { detach(); }

    protected:
        void capture(int b) override { SavedGame::so().capture(values_[b]); }
        void encode(int b, std::string& out) const override { Savegame::encode(values_[b], out); }

    private:
        Savegame::Values values_[2];
    };

    static SavedGame* current_;
    Snapshot snapshot_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool reachableAtStart_ = false;
    bool offlineKept_ = false;   // the record made out of reach has been kept on the device
    bool staleReload_ = false;   // waiting for the stored record after a save refused as stale
    bool joiningGuest_ = false;  // the live record is the guest's; the load brings the player's
    bool loginInFlight_ = false;
    std::int64_t lastLoginFrame_ = 0;
    int loginRetryFrames_ = kRetryFrames;
    std::vector<std::function<void()>> staleKept_;
    bool reachabilityKnown_ = false;
    int loadSeq_ = 0;
    int answeredLoad_ = 0;
    std::int64_t lastLoadFrame_ = 0;
    std::optional<std::int64_t> clearPendingAt_;
    std::vector<std::uint64_t> progressSeen_;  // the progress as the last save held it
    std::vector<std::uint64_t> now_;           // this frame's, reused
    std::vector<std::function<void()>> whenInHand_;
};

inline SavedGame::Fields SavedGame::state;
inline const ClassStateReset kSavedGameStateReset{[] { SavedGame::state = {}; }};

}  // namespace orv
