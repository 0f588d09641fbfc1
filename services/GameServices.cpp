/*
 * Answers both game-service clients from the device itself, with no network call. The store loads
 * its SQLite tables into maps when it is built; from then on reads come from the maps, and a
 * change updates the map first and then posts its SQL to the storage writer. Each client files its
 * rows under its own family key, so neither sees the other's achievements or scores. Unlocks and
 * scores are kept only after a successful sign-in or authentication, and the script switches
 * decide whether a request succeeds. Results go out as events through later_, so a caller gets
 * control back before its callback runs.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <random>
#include <set>

#include "engine/runtime/Log.h"
#include "engine/runtime/StorageWriter.h"
#include "services/Ids.h"
#include "services/LocalGameServices.h"

namespace svc {

namespace {
// The two-column primary keys carry the merging below: the ON CONFLICT clauses need them to be
// accepted, and without the one on achievements a repeated INSERT OR IGNORE would add a second
// row. IF NOT EXISTS lets the same text run on a file that already has its rows.
const char* kStoreSchema = R"(
CREATE TABLE IF NOT EXISTS meta (k TEXT PRIMARY KEY, v TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS achievements (family TEXT NOT NULL, id TEXT NOT NULL,
    at TEXT DEFAULT CURRENT_TIMESTAMP, PRIMARY KEY (family, id));
CREATE TABLE IF NOT EXISTS scores (family TEXT NOT NULL, board TEXT NOT NULL, best INTEGER NOT NULL,
    PRIMARY KEY (family, board));
CREATE TABLE IF NOT EXISTS progress (family TEXT NOT NULL, id TEXT NOT NULL, percent INTEGER NOT NULL,
    PRIMARY KEY (family, id));
)";
}  // namespace

// ---------------------------------------------------------------- store

LocalGameServiceStore::LocalGameServiceStore(const std::string& dataDir, CallLog& log,
                                             std::optional<std::string> playerId)
    : playerId_(playerId.value_or("")) {
    Sqlite& db = *db_;
    db.open((std::filesystem::path(dataDir) / "services-local.sqlite").string(), kStoreSchema);
    // An id passed in by the caller wins over the stored one and is not written to meta here. An
    // empty string counts as no id, so it falls through to the table.
    if (playerId_.empty()) {
        auto rows = db.query("SELECT v FROM meta WHERE k = 'player_id'");
        if (rows && !rows->empty()) playerId_ = asText(rows->front()[0]);
    }
    // Reached when neither the caller nor the table gave an id. The new one is "g" plus 20 random
    // digits, 21 characters in all, and is written directly rather than through write(). OR
    // REPLACE also covers a row that exists but holds an empty value.
    if (playerId_.empty()) {
        std::mt19937_64 rng(std::random_device{}());
        static const char* digits = "0123456789";
        playerId_ = "g";
        for (int i = 0; i < 20; ++i) playerId_ += digits[rng() % 10];
        db.exec("INSERT OR REPLACE INTO meta (k, v) VALUES ('player_id', ?)", {playerId_});
    }
    // The player id is the backend's login key.
    log.addSecret(playerId_);
    // Sorting by time rebuilds the order in which the ids were unlocked, which unlock() keeps by
    // appending. CURRENT_TIMESTAMP counts whole seconds, so id settles the order of unlocks within
    // one second. A query that fails leaves the map empty.
    if (auto rows = db.query("SELECT family, id FROM achievements ORDER BY at, id"))
        for (auto& r : *rows) achievements_[asText(r[0])].push_back(asText(r[1]));
    if (auto rows = db.query("SELECT family, board, best FROM scores"))
        for (auto& r : *rows) scores_[asText(r[0])][asText(r[1])] = asInt(r[2]);
    // The narrowing to int loses nothing for rows written by setProgress(), which stores 0 to 99.
    if (auto rows = db.query("SELECT family, id, percent FROM progress"))
        for (auto& r : *rows) progress_[asText(r[0])][asText(r[1])] = static_cast<int>(asInt(r[2]));
}

// The task takes its own copies of db_, the SQL and the values and does not capture this, so it
// never reaches into the store's maps when it runs. The result of exec is dropped, which is why
// the callers can only answer with whether the database is open.
void LocalGameServiceStore::write(std::string sql, std::vector<SqlValue> values) {
    eng::StorageWriter::instance().post(
        [db = db_, sql = std::move(sql), values = std::move(values)] { db->exec(sql, values); });
}

// Returns false for an id already held, without writing anything. For a new id the result says
// whether the database is open; the id is in the map either way, so the views show it for the rest
// of the run.
bool LocalGameServiceStore::unlock(const std::string& family, const std::string& id) {
    auto& held = achievements_[family];
    if (std::find(held.begin(), held.end(), id) != held.end()) return false;
    held.push_back(id);
    write("INSERT OR IGNORE INTO achievements (family, id) VALUES (?, ?)", {family, id});
    return db_->isOpen();
}

// Keeps the best score per board, in the map and again in SQL through MAX. With 500 held,
// submitting 300 leaves both at 500 and still returns true while the database is open: the result
// tells that the score was taken, not that it was a record.
bool LocalGameServiceStore::submit(const std::string& family, const std::string& board, std::int64_t score) {
    auto& boards = scores_[family];
    auto it = boards.find(board);
    // A board's first score is stored whatever its value, even zero or below. The end() test has
    // to come first, since the comparison reads through the iterator.
    if (it == boards.end() || it->second < score) boards[board] = score;
    write(
        "INSERT INTO scores (family, board, best) VALUES (?, ?, ?) "
        "ON CONFLICT(family, board) DO UPDATE SET best = MAX(best, excluded.best)",
        {family, board, score});
    return db_->isOpen();
}

// Looks up with find rather than [], so asking about a family with nothing stored does not create
// an empty entry for it.
std::vector<std::string> LocalGameServiceStore::achievements(const std::string& family) {
    auto it = achievements_.find(family);
    return it == achievements_.end() ? std::vector<std::string>{} : it->second;
}

bool LocalGameServiceStore::setProgress(const std::string& family, const std::string& id, double percent) {
    if (!(percent > 0)) return true;  // nothing done yet (or not a number): nothing to show
    // The cap is applied before the cast, so a huge or infinite percent becomes 99 and not an
    // out-of-range conversion. 42.9 is kept as 42, 99.6 as 99 and 0.4 as 0; a full 100 never
    // appears here, as finished achievements go through unlock().
    const auto whole = static_cast<std::int64_t>(std::floor(std::min(percent, 99.0)));
    // A new entry starts at 0, so max() works for the first report too. Later reports can only
    // raise it: 40 followed by 25 stays at 40, and the SQL below applies the same rule to the row.
    int& kept = progress_[family][id];
    kept = std::max(kept, static_cast<int>(whole));
    write(
        "INSERT INTO progress (family, id, percent) VALUES (?, ?, ?) "
        "ON CONFLICT(family, id) DO UPDATE SET percent = MAX(percent, excluded.percent)",
        {family, id, whole});
    return db_->isOpen();
}

std::map<std::string, int> LocalGameServiceStore::progress(const std::string& family) {
    auto it = progress_.find(family);
    return it == progress_.end() ? std::map<std::string, int>{} : it->second;
}

std::vector<std::pair<std::string, std::int64_t>> LocalGameServiceStore::scores(const std::string& family) {
    std::vector<std::pair<std::string, std::int64_t>> out;
    if (auto it = scores_.find(family); it != scores_.end())
        for (const auto& [board, best] : it->second) out.emplace_back(board, best);
    return out;
}

// Returns 0 for an unknown family or board, which a caller cannot tell from a best score of 0.
std::int64_t LocalGameServiceStore::bestScore(const std::string& family, const std::string& board) {
    auto it = scores_.find(family);
    if (it == scores_.end()) return 0;
    auto b = it->second.find(board);
    return b == it->second.end() ? 0 : b->second;
}

// ---------------------------------------------------------------- Play Games

std::string formatScore(std::int64_t score) {
    std::string digits = std::to_string(score < 0 ? -score : score);
    // Commas go in from the right so that the positions still to come do not shift: 1234567 has 7
    // digits, so i is 4 ("1234,567") and then 1 ("1,234,567"). The index is signed because a short
    // number gives a negative start, such as -1 for "12", and the loop must then not run.
    for (auto i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return score < 0 ? "-" + digits : digits;
}

// ---------------------------------------------------------------- the views

namespace {
// These keys are stored in the family column as well as recorded in the call log. Changing one
// would leave the rows already saved under the old key out of every lookup.
constexpr const char* kPlay = "playgames";
constexpr const char* kCenter = "gamecenter";

// The words of one family's achievement list.
struct AchievementWords {
    const char* done;     // an unlocked row's mark
    const char* summary;  // "3 of 28 unlocked"
};

std::string withGame(const GameServicePage& page, const std::string& text) {
    return page.gameTitle.empty() ? text : page.gameTitle + " - " + text;
}

// Every achievement of the page, the unlocked ones first, then those under way, then the locked
// ones, each group in the page's order. familyId gives a page id's id in this family (ids the
// family shares are listed once); held ids the page does not know come last among the
// unlocked, by nameOf.
template <class IdOf, class NameOf>
OverlayView achievementsView(OverlayLook look, const AchievementWords& words, const GameServicePage& page,
                             const std::vector<std::string>& held, const std::map<std::string, int>& progress,
                             IdOf familyId, NameOf nameOf) {
    // The set serves only for quick membership tests; the vector is still needed further down for
    // the order of the held ids.
    const std::set<std::string> unlocked(held.begin(), held.end());
    std::vector<OverlayRow> done, underway, locked;
    std::set<std::string> listed;
    for (const auto& a : page.achievements) {
        const std::string id = familyId(a.id);
        // Several page ids can map to one family id. The first gives the row its title and
        // description, and the later ones are skipped.
        if (!listed.insert(id).second) continue;
        OverlayRow row{.title = a.title, .detail = a.description};
        // Unlocked is tested before progress because unlocking does not remove the progress entry.
        // An achievement reported at 40 and then at 100 still has its 40 in the map, and the other
        // order would show it as under way.
        if (unlocked.count(id)) {
            row.marked = true;
            row.value = words.done;
            done.push_back(std::move(row));
        } else if (auto p = progress.find(id); p != progress.end()) {
            row.percent = p->second;
            row.value = std::to_string(p->second) + "%";
            underway.push_back(std::move(row));
        } else {
            row.dimmed = true;
            locked.push_back(std::move(row));
        }
    }
    for (const auto& id : held)
        if (listed.insert(id).second) done.push_back({.title = nameOf(id), .value = words.done, .marked = true});
    // Counts distinct rows, including held ids the page does not know. A page with ids A, B and a
    // third that maps to B, with A and an unknown X held, gives done = A, X and locked = B: "2 of
    // 3".
    const std::size_t total = done.size() + underway.size() + locked.size();
    OverlayView v{OverlayKind::Achievements, "Achievements", {}, 0, look};
    v.subtitle = withGame(page, std::to_string(done.size()) + " of " + std::to_string(total) + " " + words.summary);
    for (auto* group : {&done, &underway, &locked}) std::move(group->begin(), group->end(), std::back_inserter(v.rows));
    // Added after the subtitle is made, so the placeholder is not counted: an empty page with
    // nothing held reads "0 of 0".
    if (v.rows.empty()) v.rows.push_back({.title = "No achievements yet", .dimmed = true});
    return v;
}

OverlayRow emptyBoard(std::string title, std::string detail) {
    return {.badge = "-", .title = std::move(title), .detail = std::move(detail), .dimmed = true};
}
}  // namespace

LocalPlayGames::LocalPlayGames(bool supported, std::shared_ptr<LocalGameServiceStore> store, OverlayBoard& overlay,
                               CallLog& log)
    : supported_(supported), store_(std::move(store)), overlay_(overlay), log_(log) {}

// signedIn_ changes only when the queued step runs, and script.signInSucceeds is read at that
// moment, not at the call. When the service is unsupported neither event is raised.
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

// The flag drops at once while the event comes later, so an unlock or score sent right after this
// call is already refused. Signing out when not signed in raises no event.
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
        eng::log::info("[playgames] not signed in: achievement {} not unlocked",
                       playGamesAchievementName(achievementId));
        return;
    }
    if (!script.reportsSucceed) return;  // the game does not listen to unlock results
    store_->unlock(kPlay, achievementId);
}

// Not being signed in, a script set to fail and a closed database all end without an event, as
// there is no failure event for scores in this family.
void LocalPlayGames::submitScore(const std::string& leaderboardId, std::int64_t score) {
    log_.record(kPlay, "submitScore", {playGamesLeaderboardName(leaderboardId), std::to_string(score)});
    if (!supported_ || !signedIn_) {
        eng::log::info("[playgames] not signed in: score not submitted");
        return;
    }
    // The script is tested first, so a report meant to fail never reaches the store. A score below
    // the best still passes and is announced with its own value, not with the best one.
    if (!script.reportsSucceed || !store_->submit(kPlay, leaderboardId, score)) return;
    later_.next([this, leaderboardId, score] {
        // The score comes before the board id here, while Game Center's scoreReported takes them
        // the other way round.
        if (events.scoreSubmitted) events.scoreSubmitted(score, leaderboardId);
    });
}

OverlayView LocalPlayGames::leaderboardsView() {
    const GameServicePage& page = store_->page();
    const auto scores = store_->scores(kPlay);
    OverlayView v{OverlayKind::Leaderboards, "Leaderboards", {}, 0, OverlayLook::PlayGames};
    v.subtitle = page.gameTitle;
    // Builds a board's row from the scores fetched above. The store knows a single player, so any
    // score at all is rank 1 of 1.
    auto row = [&](const std::string& board, std::string title) {
        const auto s = std::find_if(scores.begin(), scores.end(), [&](const auto& e) { return e.first == board; });
        if (s == scores.end()) return emptyBoard(std::move(title), "No scores yet");
        return OverlayRow{.badge = "1",
                          .title = std::move(title),
                          .detail = store_->playerName() + ", rank 1 of 1",
                          .value = formatScore(s->second)};
    };
    std::set<std::string> listed;
    // Boards are matched by the id their world maps to. Worlds that share an id give one row,
    // titled after the first of them.
    for (const auto& b : page.boards) {
        const std::string id = playGamesLeaderboardId(b.world);
        if (listed.insert(id).second) v.rows.push_back(row(id, b.title));
    }
    // Boards that have a score but are not on the page follow, under the name looked up from their
    // id, so no stored score is left out.
    for (const auto& [board, best] : scores)
        if (listed.insert(board).second) v.rows.push_back(row(board, playGamesLeaderboardName(board)));
    if (v.rows.empty()) v.rows.push_back(emptyBoard("No leaderboards yet", ""));
    return v;
}

// The page lists Game Center ids while the store holds this family's own, so each page id is
// converted before it is compared. The progress map is empty because only Game Center reports
// progress. The svc:: is needed: the member function of the same name hides the shared template.
OverlayView LocalPlayGames::achievementsView() {
    return svc::achievementsView(
        OverlayLook::PlayGames, {"Unlocked", "unlocked"}, store_->page(), store_->achievements(kPlay), {},
        [](const std::string& gameCenterId) { return playGamesAchievementId(gameCenterId); },
        [](const std::string& id) { return playGamesAchievementName(id); });
}

// The view is built once, at this call, so a score submitted later shows up the next time it is
// opened. Closing it passes through later_ again, so the dismissed event does not run inside the
// overlay's own callback.
void LocalPlayGames::showLeaderboards() {
    log_.record(kPlay, "showLeaderboards");
    if (!supported_) return;
    overlay_.show(leaderboardsView(), [this] {
        later_.next([this] {
            if (events.leaderboardViewDismissed) events.leaderboardViewDismissed();
        });
    });
}

void LocalPlayGames::showAchievements() {
    log_.record(kPlay, "showAchievements");
    if (!supported_) return;
    overlay_.show(achievementsView(), [this] {
        later_.next([this] {
            if (events.achievementsViewDismissed) events.achievementsViewDismissed();
        });
    });
}

// ---------------------------------------------------------------- Game Center

LocalGameCenter::LocalGameCenter(bool supported, std::shared_ptr<LocalGameServiceStore> store, OverlayBoard& overlay,
                                 CallLog& log)
    : supported_(supported), store_(std::move(store)), overlay_(overlay), log_(log) {}

// Availability and the script are both read when the queued step runs. A failure also clears an
// earlier authentication, so reports are refused again until a later attempt succeeds.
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
std::string LocalGameCenter::localPlayerAlias() const { return authenticated_ ? store_->playerName() : std::string(); }

void LocalGameCenter::showBanners(bool on) {
    log_.record(kCenter, "showBanners", {on ? "true" : "false"});
    banners_ = supported_ && on;
}

void LocalGameCenter::reportAchievement(const std::string& achievementId, double percent) {
    log_.record(kCenter, "reportAchievement", {achievementId, std::to_string(percent)});
    if (!supported_) return;
    // Success is decided here, at the call, and both the stored change and the later event follow
    // it. Authentication changing in between does not alter the answer.
    const bool ok = authenticated_ && script.reportsSucceed;
    // 100 or more unlocks, anything lower only moves progress: 99.5 is kept as 99. The store's
    // results are not looked at, so reporting an achievement that is already unlocked still raises
    // achievementReported.
    if (ok && percent >= 100.0) store_->unlock(kCenter, achievementId);
    if (ok && percent < 100.0) store_->setProgress(kCenter, achievementId, percent);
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
    // Unlike an achievement report, this one depends on the store: with a closed database submit()
    // returns false and the game gets scoreFailed with "Report failed". The order of the tests
    // keeps a refused score out of the store.
    const bool ok = authenticated_ && script.reportsSucceed && store_->submit(kCenter, leaderboardId, score);
    later_.next([this, leaderboardId, score, ok, auth = authenticated_] {
        if (ok) {
            if (events.scoreReported) events.scoreReported(leaderboardId, score);
        } else if (events.scoreFailed) {
            events.scoreFailed(leaderboardId, auth ? "Report failed" : "Not authenticated");
        }
    });
}

OverlayView LocalGameCenter::leaderboardView(const std::string& leaderboardId) {
    const GameServicePage& page = store_->page();
    std::string title = "Leaderboard";
    // There is no break, so if several worlds share the id the last title wins; a board missing
    // from the page keeps the plain "Leaderboard".
    for (const auto& b : page.boards)
        if (gameCenterLeaderboardId(b.world) == leaderboardId) title = b.title;
    OverlayView v{OverlayKind::Leaderboards, std::move(title), {}, 0, OverlayLook::GameCenter};
    v.subtitle = withGame(page, "All Time");
    // Scores are keyed by board, so at most one row is added.
    for (const auto& [board, best] : store_->scores(kCenter))
        if (board == leaderboardId)
            v.rows.push_back({.badge = "1",
                              .title = store_->playerName(),
                              .detail = "You",
                              .value = formatScore(best),
                              .marked = true});
    if (v.rows.empty()) v.rows.push_back(emptyBoard("No scores yet", "Scores posted to this board appear here."));
    return v;
}

// The page already uses Game Center ids, so both functions return their input. A held id that the
// page does not list is therefore shown as the bare id.
OverlayView LocalGameCenter::achievementsView() {
    return svc::achievementsView(
        OverlayLook::GameCenter, {"Completed", "completed"}, store_->page(), store_->achievements(kCenter),
        store_->progress(kCenter), [](const std::string& id) { return id; }, [](const std::string& id) { return id; });
}

void LocalGameCenter::showLeaderboard(const std::string& leaderboardId) {
    log_.record(kCenter, "showLeaderboard", {leaderboardId});
    if (!supported_) return;
    overlay_.show(leaderboardView(leaderboardId), [this] {
        later_.next([this] {
            if (events.leaderboardViewClosed) events.leaderboardViewClosed();
        });
    });
    // Opened is queued as soon as show() has returned, while closed is queued only once the
    // overlay calls back.
    later_.next([this] {
        if (events.leaderboardViewOpened) events.leaderboardViewOpened();
    });
}

void LocalGameCenter::showAchievements() {
    log_.record(kCenter, "showAchievements");
    if (!supported_) return;
    overlay_.show(achievementsView(), [this] {
        later_.next([this] {
            if (events.achievementsViewClosed) events.achievementsViewClosed();
        });
    });
}

}  // namespace svc
