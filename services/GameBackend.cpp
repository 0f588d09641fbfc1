#include "services/GameBackend.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <type_traits>

#include <fmt/format.h>

#include "engine/runtime/Log.h"
#include "services/LocalGameBackend.h"

namespace svc {

// ---------------------------------------------------------------- player

BackendPlayer::BackendPlayer(std::string id, std::string playerClass, bool guest)
    : id_(std::move(id)), class_(std::move(playerClass)), guest_(guest) {}

std::optional<std::string> BackendPlayer::field(const std::string& name) const {
    auto it = fields_.find(name);
    if (it == fields_.end()) return std::nullopt;
    return it->second;
}

void BackendPlayer::setField(const std::string& name, std::string value) {
    fields_[name] = std::move(value);
    if (onChanged) onChanged(*this);
}

// ---------------------------------------------------------------- modes

namespace {
struct ModeName {
    BackendMode mode;
    const char* name;
};
constexpr ModeName kModes[] = {
    {BackendMode::Reachable, "reachable"},
    {BackendMode::NoRecord, "no-record"},
    {BackendMode::OfflineCached, "offline-cached"},
    {BackendMode::OfflineNoCache, "offline"},
    {BackendMode::Slow, "slow"},
    {BackendMode::LoginFailing, "login-failing"},
};

const char* kServerSchema = R"(
CREATE TABLE IF NOT EXISTS players (key_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS records (cls TEXT NOT NULL, id TEXT NOT NULL, data TEXT NOT NULL,
    rev INTEGER NOT NULL, upload_id TEXT, PRIMARY KEY (cls, id));
CREATE TABLE IF NOT EXISTS kept_aside (n INTEGER PRIMARY KEY AUTOINCREMENT, cls TEXT, id TEXT,
    data TEXT, reason TEXT, at TEXT DEFAULT CURRENT_TIMESTAMP);
)";

const char* kClientSchema = R"(
CREATE TABLE IF NOT EXISTS meta (k TEXT PRIMARY KEY, v TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS players (id TEXT PRIMARY KEY, cls TEXT NOT NULL, fields TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS cache (cls TEXT NOT NULL, id TEXT NOT NULL, data TEXT NOT NULL,
    server_seen INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (cls, id));
CREATE TABLE IF NOT EXISTS queue (seq INTEGER PRIMARY KEY AUTOINCREMENT, cls TEXT NOT NULL,
    id TEXT NOT NULL, data TEXT NOT NULL, create_only INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS kept_aside (n INTEGER PRIMARY KEY AUTOINCREMENT, cls TEXT, id TEXT,
    data TEXT, reason TEXT, at TEXT DEFAULT CURRENT_TIMESTAMP);
)";

// The server keeps no login key in the clear: only this hash of it.
std::string keyHash(const std::string& gameKey, const std::string& key) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const std::string& s) {
        for (unsigned char c : s) {
            h ^= c;
            h *= 1099511628211ull;
        }
    };
    mix(gameKey);
    mix(std::string(1, '\0'));
    mix(key);
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// A record as stored: a JSON object, or nothing when the text is not one.
std::optional<Json> parseRecord(const std::string& text) {
    auto j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

constexpr int kUploadFrames = 2;
// The largest count of saves (the largest whole number a double holds exactly).
constexpr double kMaxCount = 9007199254740991.0;
constexpr int kRetryFrames = 5 * 30;  // after a failed upload
}  // namespace

std::optional<BackendMode> parseBackendMode(std::string_view text) {
    for (const auto& m : kModes)
        if (text == m.name) return m.mode;
    return std::nullopt;
}

const char* toString(BackendMode mode) {
    for (const auto& m : kModes)
        if (m.mode == mode) return m.name;
    return "?";
}

// ---------------------------------------------------------------- a record handed over as values

RecordSource::~RecordSource() { detach(); }

void RecordSource::detach() {
    if (eng::StorageWriter::exists()) eng::StorageWriter::instance().finish(*this);
}

void RecordSource::handOver(UploadRule rule, std::function<void()> kept) {
    {
        std::lock_guard g(mutex_);
        // The buffer the writer is not encoding; a capture still waiting is written over.
        const int b = busy_ == 0 ? 1 : 0;
        capture(b);
        // A record made out of reach keeps the rule of its first save until that is written.
        if (!(waiting_ >= 0 && rule_ == UploadRule::NewOnlyIfNone && rule == UploadRule::OnlyIfNone)) rule_ = rule;
        waiting_ = b;
        if (kept) kept_.push_back(std::move(kept));
    }
    eng::StorageWriter::instance().post(*this);
}

void RecordSource::write() {
    UploadRule rule;
    {
        std::lock_guard g(mutex_);
        if (waiting_ < 0 || !sink_) return;
        busy_ = waiting_;
        waiting_ = -1;
        rule = rule_;
        keptBusy_.swap(kept_);
    }
    encode(busy_, text_);
    {
        std::lock_guard g(mutex_);
        busy_ = -1;
    }
    sink_(text_, rule, keptBusy_);
    keptBusy_.clear();
}

// ---------------------------------------------------------------- local backend

namespace {
// How a queued copy may land (the queue's create_only column).
enum Landing : int {
    kReplaces = 0,  // replaces the stored record
    kCreates = 1,   // never loaded here: lands where the server holds none, or one of this device's
    kIfNone = 2,    // made out of reach: lands where the server holds none (or one of its own line)
};

std::string offlineKey(const std::string& cls, const std::string& id) { return "offline:" + cls + "/" + id; }
// The device's meta row that leads a login key's hash to its player.
constexpr const char* kKeyMeta = "key:";

// Runs `fn` on the storage writer and returns what it returns (the caller waits).
template <class F>
auto onWriter(F fn) -> decltype(fn()) {
    using R = decltype(fn());
    if constexpr (std::is_void_v<R>) {
        eng::StorageWriter::instance().call(fn);
    } else {
        std::optional<R> out;
        eng::StorageWriter::instance().call([&] { out.emplace(fn()); });
        return std::move(*out);
    }
}
}  // namespace

// The files and the uploads on their way: used by the constructor, then on the writer only.
struct LocalGameBackend::Store {
    using Kept = GameBackend::Kept;
    enum class Sent { Landed, Refused, Stale, Failed };
    enum class Keep { Kept, Stale, Failed };
    struct Waiting {
        std::string cls, id, data;
        UploadRule rule;
        std::vector<Kept> kept;  // told once this copy is kept
    };
    struct PlayerRow {
        std::string id;
        std::map<std::string, std::string> fields;
    };
    struct LoginResult {
        bool ok = false;
        std::string error, id;
        std::map<std::string, std::string> fields;
        GuestJoin guestJoined = GuestJoin::None;
    };

    std::atomic<BackendMode> mode;
    Sqlite server, client;
    std::string clientId;
    std::string guestId;           // the client's own player before any login
    std::vector<Waiting> waiting;  // saves the device could not keep yet, newest per record
    bool savingPaused = false;
    std::atomic<std::int64_t> landed{0};
    std::mt19937_64 rng{std::random_device{}()};
    MergeRefused mergeRefused;
    std::map<std::string, std::string> revisionFields;
    Stale onStale;
    // Records a copy of which was refused as made from an older record, until a load answers.
    std::set<std::pair<std::string, std::string>> staleRecords;
    // The guest's records this run has seen taken whole as the player's (class -> player): a save
    // of the guest's still on its way when the login answered is a save of the player's record.
    std::map<std::string, std::string> guestTakenWhole;
    // Asks the frame thread for a pump of the uploads in `frames` (0: the mode's usual delay).
    std::function<void(int frames)> askPump;

    explicit Store(BackendMode m) : mode(m) {}

    bool reachable() const {
        const BackendMode m = mode.load();
        return m != BackendMode::OfflineCached && m != BackendMode::OfflineNoCache;
    }

    std::string randomHex(int digits) {
        static const char* hex = "0123456789abcdef";
        std::string s;
        for (int i = 0; i < digits; ++i) s += hex[rng() & 15];
        return s;
    }

    std::string meta(const std::string& key) {
        auto rows = client.query("SELECT v FROM meta WHERE k = ?", {key});
        if (!rows || rows->empty()) return {};
        return asText(rows->front()[0]);
    }

    bool setMeta(const std::string& key, const std::string& value) {
        return client.exec("INSERT INTO meta (k, v) VALUES (?, ?) ON CONFLICT(k) DO UPDATE SET v = excluded.v",
                           {key, value});
    }

    std::map<std::string, std::string> playerFields(const std::string& id) {
        std::map<std::string, std::string> out;
        auto rows = client.query("SELECT fields FROM players WHERE id = ?", {id});
        if (rows && !rows->empty()) {
            auto j = Json::parse(asText(rows->front()[0]), nullptr, false);
            if (j.is_object()) {
                for (auto& [k, v] : j.items())
                    if (v.is_string()) out[k] = v.get<std::string>();
            } else {
                eng::log::warn("backend: the stored fields of a player are unreadable; starting them empty");
            }
        }
        return out;
    }

    void savePlayer(const std::string& id, const std::string& cls, const std::string& fields) {
        client.exec(
            "INSERT INTO players (id, cls, fields) VALUES (?, ?, ?) "
            "ON CONFLICT(id) DO UPDATE SET cls = excluded.cls, fields = excluded.fields",
            {id, cls, fields});
    }

    LoginResult login(const std::string& key, const std::string& gameKey, const std::string& currentId) {
        LoginResult a;
        if (!reachable() || !server.isOpen()) {
            a.error = "Network unreachable";
        } else if (mode.load() == BackendMode::LoginFailing) {
            a.error = "Login failed";
        } else if (key.empty()) {
            a.error = "Login failed: no key";
        } else {
            const std::string hash = keyHash(gameKey, key);
            // A known key needs nothing written: the login works also while the file is read-only.
            auto known = server.query("SELECT player_id FROM players WHERE key_hash = ?", {hash});
            if (known && !known->empty()) {
                a.id = asText(known->front()[0]);
                a.ok = true;
            } else if (server.begin()) {
                auto rows = server.query("SELECT player_id FROM players WHERE key_hash = ?", {hash});
                if (rows && !rows->empty()) {
                    a.id = asText(rows->front()[0]);
                } else if (rows) {
                    // A server file rebuilt without the key: the player this device knows for it
                    // comes back, not a new one.
                    const std::string deviceKnows = meta(kKeyMeta + hash);
                    auto give = [&](const std::string& id) {
                        auto row = server.query(
                            "INSERT INTO players (key_hash, player_id) VALUES (?, ?) ON CONFLICT DO NOTHING "
                            "RETURNING player_id",
                            {hash, id});
                        return row && !row->empty();
                    };
                    if (!deviceKnows.empty() && give(deviceKnows)) {
                        a.id = deviceKnows;
                        eng::log::warn(
                            "backend: the server had lost the login's player; the player this device knew for it "
                            "is given back");
                    } else if (const std::string fresh = "p" + randomHex(23); give(fresh)) {
                        a.id = fresh;
                    }
                }
                if (!a.id.empty() && server.commit()) {
                    a.ok = true;
                } else {
                    server.rollback();
                    a.error = "Login failed: server error";
                }
            } else {
                a.error = "Login failed: server busy";
            }
            if (a.ok) {
                eng::log::withhold(a.id);  // the key of the player's records, as the client's other ids
                if (currentId != a.id) a.fields = playerFields(a.id);
                if (meta("current_player") != a.id) setMeta("current_player", a.id);
                // The device keeps the key's way to the player (as its hash), to give it back to
                // a server file that lost it.
                if (meta(kKeyMeta + hash) != a.id) setMeta(kKeyMeta + hash, a.id);
                a.guestJoined = joinGuest(a.id);
            }
        }
        return a;
    }

    std::optional<Json> readCache(const std::string& cls, const std::string& id) {
        auto rows = client.query("SELECT data FROM cache WHERE cls = ? AND id = ?", {cls, id});
        if (!rows || rows->empty()) return std::nullopt;
        const std::string text = asText(rows->front()[0]);
        if (auto j = parseRecord(text)) return j;
        eng::log::error("backend: the cached copy of {} {} is unreadable; kept aside", cls, id);
        if (client.begin()) {
            client.exec("INSERT INTO kept_aside (cls, id, data, reason) VALUES (?, ?, ?, 'unreadable cache')",
                        {cls, id, text});
            client.exec("DELETE FROM cache WHERE cls = ? AND id = ?", {cls, id});
            if (!client.commit()) client.rollback();
        }
        return std::nullopt;
    }

    void markSeen(const std::string& cls, const std::string& id) {
        client.exec("UPDATE cache SET server_seen = 1 WHERE cls = ? AND id = ?", {cls, id});
        client.exec("INSERT INTO meta (k, v) VALUES (?, '1') ON CONFLICT(k) DO NOTHING", {"seen:" + cls + "/" + id});
    }

    LoadAnswer answerLoad(const std::string& cls, const std::string& id) {
        LoadAnswer a;
        // The game takes what this load answers: its saves count on from that again.
        staleRecords.erase({cls, id});
        if (!reachable() || !server.isOpen()) {
            a.error = "Network unreachable";
            a.httpStatus = 0;
            if (mode.load() != BackendMode::OfflineNoCache) a.cached = readCache(cls, id);
            return a;
        }
        // Uploads asked for before this load reach the server before it answers, and the records
        // this device played as a guest join the player's first.
        joinGuest(id);
        flushWaiting();
        sendQueued();
        if (mode.load() == BackendMode::NoRecord) {
            a.error = "Not found";
            a.httpStatus = 404;
            a.cached = readCache(cls, id);
            return a;
        }
        auto rows = server.query("SELECT data FROM records WHERE cls = ? AND id = ?", {cls, id});
        if (!rows) {
            a.error = "Server error";
            a.httpStatus = 500;
            a.cached = readCache(cls, id);
            return a;
        }
        auto waits = client.query("SELECT COUNT(*) FROM queue WHERE cls = ? AND id = ?", {cls, id});
        const bool nothingWaits = waits && !waits->empty() && asInt(waits->front()[0]) == 0;
        // The server has answered for the record: a copy made out of reach has had its chance.
        if (nothingWaits && !meta(offlineKey(cls, id)).empty())
            client.exec("DELETE FROM meta WHERE k = ?", {offlineKey(cls, id)});
        if (rows->empty()) {
            a.error = "Not found";
            a.httpStatus = 404;
            a.cached = readCache(cls, id);
            markSeen(cls, id);
            return a;
        }
        const std::string text = asText(rows->front()[0]);
        if (auto j = parseRecord(text)) {
            a.record = std::move(j);
            // The cache follows the server, unless newer copies of this record still wait to be sent.
            if (nothingWaits)
                client.exec(
                    "INSERT INTO cache (cls, id, data, server_seen) VALUES (?, ?, ?, 1) "
                    "ON CONFLICT(cls, id) DO UPDATE SET data = excluded.data, server_seen = 1",
                    {cls, id, text});
            markSeen(cls, id);
            return a;
        }
        // Unreadable on the server: keep it aside for a person, tell the game it could not be read.
        eng::log::error("backend: the stored record {} {} is unreadable; kept aside", cls, id);
        if (server.begin()) {
            server.exec("INSERT INTO kept_aside (cls, id, data, reason) VALUES (?, ?, ?, 'unreadable record')",
                        {cls, id, text});
            server.exec("DELETE FROM records WHERE cls = ? AND id = ?", {cls, id});
            if (!server.commit()) server.rollback();
        }
        a.error = "Record unreadable";
        a.httpStatus = 500;
        a.setAside = true;
        a.cached = readCache(cls, id);
        return a;
    }

    // A save handed over: kept on the device (or straight on the server), then sent on.
    void upload(const std::string& cls, const std::string& id, const std::string& data, UploadRule rule,
                std::vector<Kept>& kept) {
        if (id == guestId)
            if (auto player = guestTakenWhole.find(cls); player != guestTakenWhole.end()) {
                upload(cls, player->second, data, UploadRule::Replace, kept);
                return;
            }
        if (staleRecords.contains({cls, id})) {
            // The game is taking the stored record: what it saved meanwhile goes aside too.
            keepStaleAside(cls, id, data);
            refusedStale(cls, id, kept);
            return;
        }
        // While saving is paused the pump tries again (every few seconds, not at every save).
        if (!savingPaused) {
            const Keep k = keepOnDevice(cls, id, data, rule);
            if (k == Keep::Stale) {
                refusedStale(cls, id, kept);
                return;
            }
            if (k == Keep::Kept) {
                tellKept(kept);
                sendOn();
                return;
            }
        }
        // Kept in memory until the device can keep it; the newest copy of a record is what
        // counts, and it answers for the copies it replaced. A record made out of reach keeps its
        // rule with its newest copy.
        std::vector<Kept> told = std::move(kept);
        kept.clear();
        for (auto it = waiting.begin(); it != waiting.end(); ++it) {
            if (it->cls != cls || it->id != id) continue;
            if (it->rule == UploadRule::NewOnlyIfNone && rule == UploadRule::OnlyIfNone) rule = it->rule;
            for (auto& k : it->kept) told.push_back(std::move(k));
            waiting.erase(it);
            break;
        }
        waiting.push_back({cls, id, data, rule, std::move(told)});
        if (!savingPaused && sendStraight(waiting.back())) {
            tellKept(waiting.back().kept);
            waiting.pop_back();
            return;
        }
        pauseSaving(cls, id);
    }

    // A copy just kept goes on to the server at once; on a slow backend, when its pump comes
    // (asked for when the copy was handed over).
    void sendOn() {
        if (mode.load() == BackendMode::Slow) return;
        flushWaiting();
        sendQueued();
    }

    // A copy of the record was refused as made from an older record: the game is told, with
    // what the copy would have told once kept, and its later copies wait for its load.
    void refusedStale(const std::string& cls, const std::string& id, std::vector<Kept>& kept) {
        staleRecords.insert({cls, id});
        eng::StorageWriter::instance().answer([fn = onStale, cls, id, told = std::move(kept)]() mutable {
            if (fn) fn(cls, id, std::move(told));
        });
        kept.clear();
    }

    void keepStaleAside(const std::string& cls, const std::string& id, const std::string& data) {
        if (!client.isOpen() || (!client.writable() && !client.retryWriting()) ||
            !client.exec("INSERT INTO kept_aside (cls, id, data, reason) VALUES (?, ?, ?, 'stale save')",
                         {cls, id, data}))
            eng::log::error("backend: a save of {} {} made from an older record could not be kept aside", cls, id);
    }

    void tellKept(std::vector<Kept>& kept) {
        for (auto& k : kept)
            if (k) eng::StorageWriter::instance().answer(std::move(k));
        kept.clear();
    }

    bool sendStraight(const Waiting& w) {
        // A record made out of reach lands only where the server holds none.
        const int landing = w.rule == UploadRule::Replace ? kReplaces : kIfNone;
        if (!reachable() || sendOne(-1, w.cls, w.id, w.data, landing, "") != Sent::Landed) return false;
        ++landed;
        eng::log::info("backend: the save of {} {} went straight to the server (the device could not keep it)", w.cls,
                       w.id);
        return true;
    }

    // A copy whose count of saves is not above that of the stored copy was made from an older
    // record. Only counts compare: a copy without the field counts 0, and one whose field is no
    // count (not a whole number from 0 to 2^53 - 1: a damaged or hand-edited record) neither
    // blocks nor is blocked, so that the game can write a repaired count over it.
    bool staleAgainst(const std::string& cls, const std::string& data, const std::string& stored) const {
        auto field = revisionFields.find(cls);
        if (field == revisionFields.end()) return false;
        auto count = [&](const std::string& text) -> std::optional<double> {
            const auto j = parseRecord(text);
            if (!j) return std::nullopt;
            const auto it = j->find(field->second);
            if (it == j->end()) return 0.0;
            if (!it->is_number()) return std::nullopt;
            const double d = it->get<double>();
            if (!(d >= 0 && d <= kMaxCount) || d != std::floor(d)) return std::nullopt;
            return d;
        };
        const auto mine = count(data), theirs = count(stored);
        return mine && theirs && *mine <= *theirs;
    }

    Keep keepOnDevice(const std::string& cls, const std::string& id, const std::string& data, UploadRule rule) {
        if (!client.writable() && !client.retryWriting()) return Keep::Failed;
        if (!client.begin()) return Keep::Failed;
        const std::string key = offlineKey(cls, id);
        auto seen = client.query("SELECT 1 FROM meta WHERE k = ?", {"seen:" + cls + "/" + id});
        std::string line = meta(key);
        bool ok = seen.has_value();
        if (ok && !seen->empty() && line.empty() && rule == UploadRule::Replace) {
            // A copy from a record older than the one on the device: another game on this folder
            // saved since. Both are kept: the device's stays, this one goes aside.
            auto held = client.query("SELECT data FROM cache WHERE cls = ? AND id = ?", {cls, id});
            if (held && !held->empty() && staleAgainst(cls, data, asText(held->front()[0]))) {
                const bool kept =
                    client.exec("INSERT INTO kept_aside (cls, id, data, reason) VALUES (?, ?, ?, 'stale save')",
                                {cls, id, data}) &&
                    client.commit();
                if (!kept) {
                    client.rollback();
                    return Keep::Failed;
                }
                eng::log::error(
                    "backend: a newer copy of {} {} is on this device than the one this save was made "
                    "from (another game saved it since); the save is kept aside in {} (table "
                    "kept_aside), not written over it",
                    cls, id, client.path());
                return Keep::Stale;
            }
        }
        if (ok && rule == UploadRule::NewOnlyIfNone && !line.empty()) {
            // An older record made out of reach that never reached the server: kept, not overwritten.
            auto older = client.query("SELECT data FROM cache WHERE cls = ? AND id = ?", {cls, id});
            if (older && !older->empty()) {
                ok = client.exec(
                    "INSERT INTO kept_aside (cls, id, data, reason) VALUES (?, ?, ?, 'older offline record')",
                    {cls, id, asText(older->front()[0])});
                eng::log::warn(
                    "backend: an older record of {} {} made out of reach never reached the server; it is "
                    "kept aside in {} (table kept_aside)",
                    cls, id, client.path());
            }
            line.clear();
        }
        if (ok && rule != UploadRule::Replace && line.empty()) {
            line = randomHex(16);
            ok = setMeta(key, line);
        }
        const int landing = !line.empty() ? kIfNone : (seen && !seen->empty() ? kReplaces : kCreates);
        ok = ok &&
             client.exec(
                 "INSERT INTO cache (cls, id, data, server_seen) VALUES (?, ?, ?, ?) "
                 "ON CONFLICT(cls, id) DO UPDATE SET data = excluded.data",
                 {cls, id, data, std::int64_t{landing == kReplaces ? 1 : 0}}) &&
             // Only the newest copy of a record needs sending.
             client.exec("DELETE FROM queue WHERE cls = ? AND id = ?", {cls, id}) &&
             client.exec("INSERT INTO queue (cls, id, data, create_only) VALUES (?, ?, ?, ?)",
                         {cls, id, data, std::int64_t{landing}}) &&
             client.commit();
        if (!ok) client.rollback();
        return ok ? Keep::Kept : Keep::Failed;
    }

    void pauseSaving(const std::string& cls, const std::string& id) {
        if (!savingPaused) {
            const std::string why = !client.isOpen() || !client.writable()
                                        ? (client.problem().empty() ? "it cannot be opened" : client.problem())
                                        : client.lastError();
            eng::log::error(
                "backend: the save of {} {} cannot be kept on this device: {} cannot be written ({}); "
                "saving is paused, the save waits in memory and is tried again every {} s",
                cls, id, client.path(), why, kRetryFrames / 30);
        }
        savingPaused = true;
        askPump(kRetryFrames);
    }

    void flushWaiting() {
        if (waiting.empty()) return;
        std::vector<Waiting> still;
        for (auto& w : waiting) {
            // In order: once one has to wait, the later ones wait behind it.
            if (still.empty()) {
                const Keep k = keepOnDevice(w.cls, w.id, w.data, w.rule);
                if (k == Keep::Stale) {
                    refusedStale(w.cls, w.id, w.kept);
                    continue;
                }
                if (k == Keep::Kept || sendStraight(w)) {
                    tellKept(w.kept);
                    continue;
                }
            }
            still.push_back(std::move(w));
        }
        waiting = std::move(still);
        if (waiting.empty()) {
            if (savingPaused) eng::log::info("backend: saving resumed; every waiting save is kept");
            savingPaused = false;
        } else {
            askPump(kRetryFrames);
        }
    }

    Sent sendOne(std::int64_t seq, const std::string& cls, const std::string& id, const std::string& data, int landing,
                 const std::string& line) {
        if (!server.isOpen()) return Sent::Failed;
        if (!server.writable() && !server.retryWriting()) return Sent::Failed;
        if (!server.begin()) return Sent::Failed;
        std::string uploadId = clientId + ":" + std::to_string(seq);
        if (landing == kIfNone && !line.empty()) uploadId += ":" + line;
        auto rows = server.query("SELECT upload_id, data FROM records WHERE cls = ? AND id = ?", {cls, id});
        if (!rows) {
            server.rollback();
            return Sent::Failed;
        }
        if (!rows->empty() && landing == kReplaces && staleAgainst(cls, data, asText(rows->front()[1]))) {
            server.rollback();
            return Sent::Stale;
        }
        const std::string stored = rows->empty() ? std::string() : asText(rows->front()[0]);
        if (!rows->empty() && seq >= 0 && stored == uploadId) {
            server.rollback();  // landed before, the client just did not hear of it
            return Sent::Landed;
        }
        if (!rows->empty()) {
            // A record first made on this device may be replaced by the device's later copies; one
            // that came from elsewhere only once this device has loaded it. A record made out of
            // reach replaces nothing but the copies of its own line.
            const bool ours = stored.rfind(clientId + ":", 0) == 0;
            const bool ownLine = !line.empty() && stored.size() > line.size() + 1 &&
                                 stored.compare(stored.size() - line.size() - 1, std::string::npos, ":" + line) == 0;
            if ((landing == kCreates && !ours) || (landing == kIfNone && !ownLine)) {
                server.rollback();
                return Sent::Refused;
            }
        }
        bool ok = server.exec(
                      "INSERT INTO records (cls, id, data, rev, upload_id) VALUES (?, ?, ?, 1, ?) "
                      "ON CONFLICT(cls, id) DO UPDATE SET data = excluded.data, rev = rev + 1, "
                      "upload_id = excluded.upload_id",
                      {cls, id, data, uploadId}) &&
                  keepWayIn(id) && server.commit();
        if (!ok) {
            server.rollback();
            return Sent::Failed;
        }
        return Sent::Landed;
    }

    // In the server's open transaction: the login keys this device knows for player `id` lead
    // to it on the server too (a server file rebuilt from the device's copy gets them back with
    // the record). A key the server gives to another player stays as it is.
    bool keepWayIn(const std::string& id) {
        auto keys =
            client.query("SELECT k FROM meta WHERE substr(k, 1, ?) = ? AND v = ?",
                         {static_cast<std::int64_t>(std::string_view(kKeyMeta).size()), std::string(kKeyMeta), id});
        if (!keys) return true;  // the device's file cannot be read: nothing to give back
        for (const auto& r : *keys) {
            const std::string hash = asText(r[0]).substr(std::string_view(kKeyMeta).size());
            if (!server.exec("INSERT INTO players (key_hash, player_id) VALUES (?, ?) ON CONFLICT DO NOTHING",
                             {hash, id}))
                return false;
        }
        return true;
    }

    void sendQueued() {
        if (!reachable() || !client.isOpen()) return;
        auto rows = client.query("SELECT seq, cls, id, data, create_only FROM queue ORDER BY seq");
        if (!rows) return;
        for (const auto& r : *rows) {
            const auto seq = asInt(r[0]);
            const auto cls = asText(r[1]), id = asText(r[2]), data = asText(r[3]);
            const int landing = static_cast<int>(asInt(r[4]));
            const std::string line = landing == kIfNone ? meta(offlineKey(cls, id)) : std::string();
            const Sent s = sendOne(seq, cls, id, data, landing, line);
            if (s == Sent::Failed) {
                eng::log::warn("backend: upload of {} {} failed ({}); it stays queued and is tried again", cls, id,
                               server.writable() ? server.lastError() : server.problem());
                askPump(kRetryFrames);
                return;
            }
            // What a refused copy must not lose reaches the server's record first; a kill before
            // the device notes the refusal sends and merges it again, to the same end.
            if (s == Sent::Refused || s == Sent::Stale) landMerged(cls, id, data);
            if (s == Sent::Stale) {
                std::vector<Kept> none;
                refusedStale(cls, id, none);
            }
            if (!client.writable() || !client.begin()) {
                askPump(kRetryFrames);  // sent; the device hears of it once it can write again
                return;
            }
            bool ok = true;
            if (s == Sent::Refused || s == Sent::Stale) {
                if (s == Sent::Stale)
                    eng::log::error(
                        "backend: upload of {} {} refused: the server holds a newer copy than the one it "
                        "was made from; the copy is kept aside in {} (table kept_aside)",
                        cls, id, client.path());
                else if (landing == kIfNone)
                    eng::log::warn(
                        "backend: {} {} was made while the server was out of reach, and the server holds "
                        "a record for it: the server's record stays, the one made out of reach is kept "
                        "aside in {} (table kept_aside)",
                        cls, id, client.path());
                else
                    eng::log::warn(
                        "backend: upload of {} {} refused: the server holds a record this device never "
                        "loaded; the copy is kept aside",
                        cls, id);
                ok = client.exec("INSERT INTO kept_aside (cls, id, data, reason) VALUES (?, ?, ?, ?)",
                                 {cls, id, data, std::string(s == Sent::Stale ? "stale save" : "refused upload")});
            } else {
                ++landed;
                ok = client.exec("INSERT INTO meta (k, v) VALUES (?, '1') ON CONFLICT(k) DO NOTHING",
                                 {"seen:" + cls + "/" + id});
                if (ok && landing == kIfNone) ok = client.exec("DELETE FROM meta WHERE k = ?", {offlineKey(cls, id)});
            }
            ok = ok && client.exec("DELETE FROM queue WHERE seq = ?", {seq}) && client.commit();
            if (!ok) {
                client.rollback();
                return;
            }
            eng::log::info("backend: upload of {} {} {}", cls, id, s == Sent::Landed ? "landed" : "kept aside");
        }
    }

    bool landMerged(const std::string& cls, const std::string& id, const std::string& refused) {
        if (!mergeRefused) return false;
        auto refusedRecord = parseRecord(refused);
        if (!refusedRecord || !server.begin()) return false;
        auto rows = server.query("SELECT data FROM records WHERE cls = ? AND id = ?", {cls, id});
        std::optional<Json> stored;
        if (rows && !rows->empty()) stored = parseRecord(asText(rows->front()[0]));
        std::optional<Merged> merged;
        if (stored) merged = mergeRefused(cls, *stored, *refusedRecord);
        // The server's record stays the server's (its upload id too): only what was carried over is new.
        const bool ok = merged && merged->record.is_object() &&
                        server.exec("UPDATE records SET data = ?, rev = rev + 1 WHERE cls = ? AND id = ?",
                                    {merged->record.dump(), cls, id}) &&
                        server.commit();
        if (!ok) {
            server.rollback();
            return false;
        }
        eng::log::warn("backend: {} of a copy of {} {} the server did not take were carried over onto its record",
                       merged->carried, cls, id);
        return true;
    }

    // ---- the guest's records join the player's

    // Where this device holds records of its guest player and the backend has answered for
    // player `id`: each joins the player's record of its class. Kill-safe in any order: the
    // server's side first (a record taken whole is marked as this device's join of the guest, so
    // that a join done again takes it again; a carry by transaction id carries nothing twice;
    // the guest's copy is kept aside once), then the device lets its guest copies go.
    GuestJoin joinGuest(const std::string& id) {
        if (id == guestId || !reachable() || !server.isOpen() || !client.isOpen()) return GuestJoin::None;
        flushWaiting();  // a guest's save waiting in memory is kept first
        auto rows = client.query("SELECT cls, data FROM cache WHERE id = ? ORDER BY cls", {guestId});
        if (!rows) return GuestJoin::None;
        GuestJoin joined = GuestJoin::None;
        for (const auto& r : *rows) {
            const GuestJoin j = joinOne(asText(r[0]), id, asText(r[1]));
            if (j != GuestJoin::None && joined != GuestJoin::Carried) joined = j;
        }
        return joined;
    }

    GuestJoin joinOne(const std::string& cls, const std::string& id, const std::string& data) {
        const auto guestRecord = parseRecord(data);
        if (!guestRecord) return GuestJoin::None;  // an unreadable cached copy is kept aside as it is read
        // A copy of the player's record on this device that the server lost goes back first
        // (with the load that answers "not found"); the guest's joins it at a later answer.
        auto mine = client.query("SELECT 1 FROM cache WHERE cls = ? AND id = ?", {cls, id});
        if (!mine) return GuestJoin::None;
        if (!server.writable() && !server.retryWriting()) return GuestJoin::None;
        if (!server.begin()) return GuestJoin::None;
        const std::string joinMark = clientId + ":join:" + guestId;
        auto rows = server.query("SELECT data, upload_id FROM records WHERE cls = ? AND id = ?", {cls, id});
        if (!rows || (rows->empty() && !mine->empty())) {
            server.rollback();
            return GuestJoin::None;
        }
        GuestJoin joined;
        std::string carried, where;
        bool ok = true;
        if (rows->empty() || asText(rows->front()[1]) == joinMark) {
            joined = GuestJoin::TakenWhole;
            ok = server.exec(
                     "INSERT INTO records (cls, id, data, rev, upload_id) VALUES (?, ?, ?, 1, ?) "
                     "ON CONFLICT(cls, id) DO UPDATE SET data = excluded.data, rev = rev + 1, "
                     "upload_id = excluded.upload_id",
                     {cls, id, data, joinMark}) &&
                 keepWayIn(id);
        } else {
            joined = GuestJoin::Carried;
            std::optional<Merged> merged;
            if (auto stored = parseRecord(asText(rows->front()[0])); stored && mergeRefused)
                merged = mergeRefused(cls, *stored, *guestRecord);
            if (merged && merged->record.is_object()) {
                carried = merged->carried;
                ok = server.exec("UPDATE records SET data = ?, rev = rev + 1 WHERE cls = ? AND id = ?",
                                 {merged->record.dump(), cls, id});
            }
            // Kept aside once, however often a kill makes the join run again.
            auto same = server.query(
                "SELECT n FROM kept_aside WHERE cls = ? AND id = ? AND data = ? AND reason = 'guest record'",
                {cls, guestId, data});
            if (ok && same && !same->empty()) {
                where = fmt::format("{}, table kept_aside, row {}", server.path(), asInt(same->front()[0]));
            } else if (ok) {
                auto row = server.query(
                    "INSERT INTO kept_aside (cls, id, data, reason) VALUES (?, ?, ?, 'guest record') RETURNING n",
                    {cls, guestId, data});
                ok = row && !row->empty();
                if (ok) where = fmt::format("{}, table kept_aside, row {}", server.path(), asInt(row->front()[0]));
            }
        }
        if (!ok || !server.commit()) {
            server.rollback();
            eng::log::warn(
                "backend: the record played as a guest could not join the player's {} yet ({}); it stays "
                "on this device for the next answer",
                cls, server.lastError());
            return GuestJoin::None;
        }
        // The device lets the guest's copies go; the player's record is the one it follows now.
        ok = client.begin() && client.exec("DELETE FROM cache WHERE cls = ? AND id = ?", {cls, guestId}) &&
             client.exec("DELETE FROM queue WHERE cls = ? AND id = ?", {cls, guestId}) &&
             client.exec("DELETE FROM meta WHERE k = ?", {offlineKey(cls, guestId)});
        if (ok && joined == GuestJoin::TakenWhole)
            ok = client.exec(
                     "INSERT INTO cache (cls, id, data, server_seen) VALUES (?, ?, ?, 1) "
                     "ON CONFLICT(cls, id) DO UPDATE SET data = excluded.data, server_seen = 1",
                     {cls, id, data}) &&
                 client.exec("INSERT INTO meta (k, v) VALUES (?, '1') ON CONFLICT(k) DO NOTHING",
                             {"seen:" + cls + "/" + id});
        if (!ok || !client.commit()) {
            client.rollback();
            eng::log::warn(
                "backend: the record played as a guest joined the player's {} {} on the server, but this device could "
                "not let its copy go ({}); the next answer joins it again, to the same end",
                cls, id, client.writable() ? client.lastError() : client.problem());
            return joined;
        }
        if (joined == GuestJoin::TakenWhole) {
            guestTakenWhole[cls] = id;
            eng::log::info(
                "backend: the record played as a guest on this device is now the player's {} {} (the backend held "
                "none)",
                cls, id);
        } else {
            eng::log::warn(
                "backend: the backend holds the player's {} {}: it stays the player's; carried onto it from the "
                "record played as a guest on this device: {}; the guest record is kept aside in {}",
                cls, id, carried.empty() ? "nothing (it held nothing the player's record lacks)" : carried, where);
        }
        return joined;
    }

    std::string keepAside(const std::string& cls, const std::string& id, const std::string& data,
                          const std::string& reason) {
        // With the server where the record was stored, else on the device.
        for (Sqlite* db : {reachable() ? &server : nullptr, &client}) {
            if (!db || !db->isOpen() || (!db->writable() && !db->retryWriting())) continue;
            auto row = db->query("INSERT INTO kept_aside (cls, id, data, reason) VALUES (?, ?, ?, ?) RETURNING n",
                                 {cls, id, data, reason});
            if (row && !row->empty())
                return fmt::format("{}, table kept_aside, row {}", db->path(), asInt(row->front()[0]));
        }
        return {};
    }

    int count(Sqlite& db, const std::string& sql) {
        auto rows = db.query(sql);
        return rows && !rows->empty() ? static_cast<int>(asInt(rows->front()[0])) : 0;
    }
};

LocalGameBackend::LocalGameBackend(std::string dataDir, BackendMode mode, CallLog& log,
                                   std::optional<std::string> guestId)
    : store_(std::make_shared<Store>(mode)), log_(log) {
    // An earlier client of the same files finishes what it handed over before they are read.
    if (eng::StorageWriter::exists()) eng::StorageWriter::instance().waitIdle();
    Store& st = *store_;
    const auto dir = std::filesystem::path(dataDir);
    if (!st.server.open((dir / "backend-server.sqlite").string(), kServerSchema))
        eng::log::error("backend: the local server file cannot be used; the backend answers as unreachable");
    else if (!st.server.writable())
        eng::log::warn("backend: the local server file can only be read ({}); uploads wait until it can be written",
                       st.server.problem());
    if (!st.client.open((dir / "backend-client.sqlite").string(), kClientSchema))
        eng::log::error("backend: the client cache cannot be used; uploads go straight to the server");
    else if (!st.client.writable())
        eng::log::warn(
            "backend: the client cache can only be read ({}); saving is paused, saves wait in memory "
            "and are tried again every {} s",
            st.client.problem(), kRetryFrames / 30);
    serverPath_ = st.server.path();
    clientPath_ = st.client.path();

    st.clientId = st.meta("client_id");
    if (st.clientId.empty()) {
        st.clientId = st.randomHex(16);
        st.setMeta("client_id", st.clientId);
    }
    std::string guest = guestId.value_or(st.meta("guest_id"));
    if (guest.empty()) {
        guest = "guest-" + st.randomHex(16);
        st.setMeta("guest_id", guest);
    }
    guest_ = player(guest, st.playerFields(guest), true);
    st.guestId = guest;
    const std::string last = st.meta("current_player");
    current_ = (!last.empty() && last != guest) ? player(last, st.playerFields(last), false) : guest_;
    std::weak_ptr<int> alive = alive_;
    st.askPump = [this, alive](int frames) {
        eng::StorageWriter::instance().answer([this, alive, frames] {
            if (!alive.expired()) schedulePump(frames);
        });
    };
    eng::log::info("backend: local, mode {}", toString(mode));
    if (st.count(st.client, "SELECT COUNT(*) FROM queue") > 0) schedulePump();
}

LocalGameBackend::~LocalGameBackend() {
    // The game may hold players longer than the client lives.
    for (auto& w : handedOut_)
        if (auto p = w.lock()) p->onChanged = nullptr;
    // The files close once the work handed over is done (the work holds the store); what it
    // asks of this client from then on finds it gone.
    alive_.reset();
}

std::shared_ptr<BackendPlayer> LocalGameBackend::player(const std::string& id,
                                                        const std::map<std::string, std::string>& fields, bool guest) {
    log_.addSecret(id);  // the key of the player's records: masked in the log like the other ids
    auto p = std::make_shared<BackendPlayer>(id, playerClass_, guest);
    p->fields_ = fields;
    std::weak_ptr<Store> store = store_;
    p->onChanged = [store](const BackendPlayer& pl) {
        auto st = store.lock();  // a player kept after its client is gone saves nothing
        if (!st) return;
        Json j = Json::object();
        for (const auto& [k, v] : pl.fields()) j[k] = v;
        eng::StorageWriter::instance().post(
            [st, id = pl.id(), cls = pl.playerClass(), fields = j.dump()] { st->savePlayer(id, cls, fields); });
    };
    handedOut_.push_back(p);
    return p;
}

void LocalGameBackend::setup(const std::string& gameId, const std::string& gameKey, const std::string& version) {
    log_.addSecret(gameId);
    log_.addSecret(gameKey);
    gameKey_ = gameKey;
    log_.record("backend", "setup", {kWithheld, kWithheld, version});
}

void LocalGameBackend::setPlayerClass(const std::string& className, const std::vector<std::string>& extraFields) {
    playerClass_ = className;
    std::string fields;
    for (const auto& f : extraFields) fields += (fields.empty() ? "" : " ") + f;
    log_.record("backend", "setPlayerClass", {className, fields});
    guest_->class_ = className;
    current_->class_ = className;
}

void LocalGameBackend::setMergeRefused(MergeRefused merge) {
    eng::StorageWriter::instance().post([store = store_, merge = std::move(merge)] { store->mergeRefused = merge; });
}

void LocalGameBackend::setOnStale(Stale onStale) {
    eng::StorageWriter::instance().post([store = store_, onStale = std::move(onStale)] { store->onStale = onStale; });
}

void LocalGameBackend::setRevisionField(const std::string& entityClass, const std::string& field) {
    eng::StorageWriter::instance().post(
        [store = store_, entityClass, field] { store->revisionFields[entityClass] = field; });
}

BackendMode LocalGameBackend::mode() const { return store_->mode.load(); }
bool LocalGameBackend::reachable() const { return store_->reachable(); }
std::int64_t LocalGameBackend::uploadsLanded() const { return store_->landed.load(); }

int LocalGameBackend::answerFrames() const { return mode() == BackendMode::Slow ? slowFrames_ : 1; }

void LocalGameBackend::setMode(BackendMode mode) {
    if (mode == this->mode()) return;
    eng::log::info("backend: mode {} -> {}", toString(this->mode()), toString(mode));
    store_->mode.store(mode);
    if (reachable() && queuedUploads() > 0) schedulePump();
}

// ---- login

void LocalGameBackend::login(const std::string& key, std::function<void(const LoginAnswer&)> done) {
    log_.addSecret(key);
    log_.record("backend", "login", {kWithheld});
    std::weak_ptr<int> alive = alive_;
    later_.after(answerFrames(), [this, alive, key, done = std::move(done)] {
        auto result = std::make_shared<Store::LoginResult>();
        eng::StorageWriter::instance().post(
            [store = store_, result, key, gameKey = gameKey_, currentId = current_->id()] {
                *result = store->login(key, gameKey, currentId);
            },
            [this, alive, result, done] {
                if (alive.expired()) return;
                LoginAnswer a;
                a.ok = result->ok;
                a.error = result->error;
                if (a.ok) {
                    if (current_->id() != result->id) current_ = player(result->id, result->fields, false);
                    a.player = current_;
                    a.guestJoined = result->guestJoined;
                    eng::log::info("backend: login succeeded, player {}", a.player->id());
                } else {
                    eng::log::warn("backend: login failed: {}", a.error);
                }
                done(a);
            });
    });
}

// ---- load

void LocalGameBackend::load(const std::string& entityClass, const std::string& id,
                            std::function<void(const LoadAnswer&)> done) {
    log_.record("backend", "load", {entityClass, id});
    std::weak_ptr<int> alive = alive_;
    later_.after(answerFrames(), [this, alive, entityClass, id, done = std::move(done)] {
        auto answer = std::make_shared<LoadAnswer>();
        eng::StorageWriter::instance().post(
            [store = store_, answer, entityClass, id] { *answer = store->answerLoad(entityClass, id); },
            [alive, answer, entityClass, id, done] {
                if (alive.expired()) return;
                const LoadAnswer& a = *answer;
                if (a.found()) eng::log::info("backend: load {} {}: found", entityClass, id);
                else
                    eng::log::info("backend: load {} {}: {} (status {}, {})", entityClass, id, a.error, a.httpStatus,
                                   a.cached ? "with cached copy" : "no cached copy");
                done(a);
            });
    });
}

// ---- upload

void LocalGameBackend::queueUpload(const std::string& entityClass, const std::string& id, const Json& record,
                                   UploadRule rule, Kept kept) {
    log_.tally("backend", "queueUpload");
    if (!record.is_object()) {
        eng::log::error("backend: upload of {} {} refused: the record is not a JSON object", entityClass, id);
        return;
    }
    eng::StorageWriter::instance().post(
        [store = store_, entityClass, id, data = record.dump(), rule, kept = std::move(kept)]() mutable {
            std::vector<Kept> told;
            if (kept) told.push_back(std::move(kept));
            store->upload(entityClass, id, data, rule, told);
        });
    if (mode() == BackendMode::Slow) schedulePump();
}

void LocalGameBackend::queueUpload(const std::string& entityClass, const std::string& id, RecordSource& source,
                                   UploadRule rule, Kept kept) {
    log_.tally("backend", "queueUpload");
    if (source.owner_ != store_.get() || source.boundId_ != id || source.boundClass_ != entityClass) {
        // The first save of this source for this record with this client: its text goes here.
        eng::StorageWriter::instance().finish(source);
        source.owner_ = store_.get();
        source.boundClass_ = entityClass;
        source.boundId_ = id;
        source.sink_ = [store = std::weak_ptr<Store>(store_), entityClass, id](const std::string& text, UploadRule r,
                                                                               std::vector<Kept>& told) {
            if (auto st = store.lock()) st->upload(entityClass, id, text, r, told);
        };
    }
    source.handOver(rule, std::move(kept));
    if (mode() == BackendMode::Slow) schedulePump();
}

void LocalGameBackend::schedulePump(int frames) {
    if (pumpScheduled_) return;
    if (frames <= 0) frames = mode() == BackendMode::Slow ? slowFrames_ : kUploadFrames;
    std::weak_ptr<int> alive = alive_;
    pumpScheduled_ = later_.after(frames, [this, alive] {
        if (alive.expired()) return;
        pumpScheduled_ = false;
        eng::StorageWriter::instance().post([store = store_] {
            store->flushWaiting();
            store->sendQueued();
        });
    });
}

std::string LocalGameBackend::keepAside(const std::string& cls, const std::string& id, const Json& record,
                                        const std::string& reason) {
    log_.record("backend", "keepAside", {cls, id, reason});
    const std::string data = record.is_string() ? record.get<std::string>() : record.dump();
    return onWriter([&] { return store_->keepAside(cls, id, data, reason); });
}

// ---- test views: each waits for the work handed over before it

std::optional<Json> LocalGameBackend::serverRecord(const std::string& cls, const std::string& id) {
    return onWriter([&]() -> std::optional<Json> {
        auto rows = store_->server.query("SELECT data FROM records WHERE cls = ? AND id = ?", {cls, id});
        if (!rows || rows->empty()) return std::nullopt;
        return parseRecord(asText(rows->front()[0]));
    });
}

std::optional<Json> LocalGameBackend::cachedRecord(const std::string& cls, const std::string& id) {
    return onWriter([&]() -> std::optional<Json> {
        auto rows = store_->client.query("SELECT data FROM cache WHERE cls = ? AND id = ?", {cls, id});
        if (!rows || rows->empty()) return std::nullopt;
        return parseRecord(asText(rows->front()[0]));
    });
}

void LocalGameBackend::putServerRecord(const std::string& cls, const std::string& id, const Json& record) {
    const std::string data = record.is_string() ? record.get<std::string>() : record.dump();
    onWriter([&] {
        store_->server.exec(
            "INSERT INTO records (cls, id, data, rev) VALUES (?, ?, ?, 1) "
            "ON CONFLICT(cls, id) DO UPDATE SET data = excluded.data, rev = rev + 1, upload_id = NULL",
            {cls, id, data});
    });
}

int LocalGameBackend::queuedUploads() {
    return onWriter([&] { return store_->count(store_->client, "SELECT COUNT(*) FROM queue"); });
}

int LocalGameBackend::waitingInMemory() {
    return onWriter([&] { return static_cast<int>(store_->waiting.size()); });
}

int LocalGameBackend::refusedUploads() {
    return onWriter([&] {
        return store_->count(store_->client, "SELECT COUNT(*) FROM kept_aside WHERE reason = 'refused upload'");
    });
}

std::vector<LocalGameBackend::KeptAside> LocalGameBackend::keptAside() {
    return onWriter([&] {
        std::vector<KeptAside> out;
        for (Sqlite* db : {&store_->server, &store_->client})
            if (auto rows = db->query("SELECT cls, id, data, reason FROM kept_aside ORDER BY n"))
                for (const auto& r : *rows)
                    out.push_back({db->path(), asText(r[0]), asText(r[1]), asText(r[2]), asText(r[3])});
        return out;
    });
}

std::vector<std::string> LocalGameBackend::storedRecordIds(const std::string& cls) {
    return onWriter([&] {
        std::vector<std::string> out;
        if (auto rows = store_->server.query("SELECT id FROM records WHERE cls = ? ORDER BY id", {cls}))
            for (const auto& r : *rows) out.push_back(asText(r[0]));
        return out;
    });
}

int LocalGameBackend::recordsKeptAside() {
    return onWriter([&] {
        int n = 0;
        for (Sqlite* db : {&store_->server, &store_->client})
            n += store_->count(*db, "SELECT COUNT(*) FROM kept_aside WHERE reason LIKE 'unreadable%'");
        return n;
    });
}

void LocalGameBackend::sendQueued() {
    onWriter([&] { store_->sendQueued(); });
}

}  // namespace svc
