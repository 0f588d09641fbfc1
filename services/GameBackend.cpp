#include "services/GameBackend.h"

#include <algorithm>
#include <filesystem>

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
    {BackendMode::Reachable, "reachable"},           {BackendMode::NoRecord, "no-record"},
    {BackendMode::OfflineCached, "offline-cached"},  {BackendMode::OfflineNoCache, "offline"},
    {BackendMode::Slow, "slow"},                     {BackendMode::LoginFailing, "login-failing"},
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

// ---------------------------------------------------------------- local backend

LocalGameBackend::LocalGameBackend(std::string dataDir, BackendMode mode, CallLog& log,
                                   std::optional<std::string> guestId)
    : dataDir_(std::move(dataDir)), mode_(mode), log_(log), rng_(std::random_device{}()) {
    const auto dir = std::filesystem::path(dataDir_);
    if (!server_.open((dir / "backend-server.sqlite").string(), kServerSchema))
        eng::log::error("backend: the local server file cannot be used; the backend answers as unreachable");
    else if (!server_.writable())
        eng::log::warn("backend: the local server file can only be read ({}); uploads wait until it can be written",
                       server_.problem());
    if (!client_.open((dir / "backend-client.sqlite").string(), kClientSchema))
        eng::log::error("backend: the client cache cannot be used; uploads go straight to the server");
    else if (!client_.writable())
        eng::log::warn("backend: the client cache can only be read ({}); saving is paused, saves wait in memory "
                       "and are tried again every {} s",
                       client_.problem(), kRetryFrames / 30);

    clientId_ = meta("client_id");
    if (clientId_.empty()) {
        clientId_ = randomHex(16);
        setMeta("client_id", clientId_);
    }
    std::string guest = guestId.value_or(meta("guest_id"));
    if (guest.empty()) {
        guest = "guest-" + randomHex(16);
        setMeta("guest_id", guest);
    }
    guest_ = restorePlayer(guest, true);
    const std::string last = meta("current_player");
    current_ = (!last.empty() && last != guest) ? restorePlayer(last, false) : guest_;
    eng::log::info("backend: local, mode {}", toString(mode_));
    if (queuedUploads() > 0) schedulePump();
}

LocalGameBackend::~LocalGameBackend() {
    // The game may hold players longer than the client lives.
    for (auto& w : handedOut_)
        if (auto p = w.lock()) p->onChanged = nullptr;
}

std::string LocalGameBackend::randomHex(int digits) {
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < digits; ++i) s += hex[rng_() & 15];
    return s;
}

std::string LocalGameBackend::meta(const std::string& key) {
    auto rows = client_.query("SELECT v FROM meta WHERE k = ?", {key});
    if (!rows || rows->empty()) return {};
    return asText(rows->front()[0]);
}

bool LocalGameBackend::setMeta(const std::string& key, const std::string& value) {
    return client_.exec("INSERT INTO meta (k, v) VALUES (?, ?) ON CONFLICT(k) DO UPDATE SET v = excluded.v",
                        {key, value});
}

std::shared_ptr<BackendPlayer> LocalGameBackend::restorePlayer(const std::string& id, bool guest) {
    log_.addSecret(id);  // the key of the player's records: masked in the log like the other ids
    auto p = std::make_shared<BackendPlayer>(id, playerClass_, guest);
    auto rows = client_.query("SELECT fields FROM players WHERE id = ?", {id});
    if (rows && !rows->empty()) {
        auto j = Json::parse(asText(rows->front()[0]), nullptr, false);
        if (j.is_object()) {
            for (auto& [k, v] : j.items())
                if (v.is_string()) p->fields_[k] = v.get<std::string>();
        } else {
            eng::log::warn("backend: the stored fields of a player are unreadable; starting them empty");
        }
    }
    p->onChanged = [this](const BackendPlayer& pl) { savePlayer(pl); };
    handedOut_.push_back(p);
    return p;
}

void LocalGameBackend::savePlayer(const BackendPlayer& p) {
    Json j = Json::object();
    for (const auto& [k, v] : p.fields()) j[k] = v;
    client_.exec("INSERT INTO players (id, cls, fields) VALUES (?, ?, ?) "
                 "ON CONFLICT(id) DO UPDATE SET cls = excluded.cls, fields = excluded.fields",
                 {p.id(), p.playerClass(), j.dump()});
}

void LocalGameBackend::setup(const std::string& gameId, const std::string& gameKey, const std::string& version) {
    log_.addSecret(gameId);
    log_.addSecret(gameKey);
    gameKey_ = gameKey;
    log_.record("backend", "setup", {kWithheld, kWithheld, version});
}

void LocalGameBackend::setPlayerClass(const std::string& className, const std::vector<std::string>& extraFields) {
    playerClass_ = className;
    extraFields_ = extraFields;
    std::string fields;
    for (const auto& f : extraFields) fields += (fields.empty() ? "" : " ") + f;
    log_.record("backend", "setPlayerClass", {className, fields});
    guest_->class_ = className;
    current_->class_ = className;
}

int LocalGameBackend::answerFrames() const { return mode_ == BackendMode::Slow ? slowFrames_ : 1; }

void LocalGameBackend::setMode(BackendMode mode) {
    if (mode == mode_) return;
    eng::log::info("backend: mode {} -> {}", toString(mode_), toString(mode));
    mode_ = mode;
    if (reachable() && queuedUploads() > 0) schedulePump();
}

// ---- login

void LocalGameBackend::login(const std::string& key, std::function<void(const LoginAnswer&)> done) {
    log_.addSecret(key);
    log_.record("backend", "login", {kWithheld});
    later_.after(answerFrames(), [this, key, done = std::move(done)] {
        LoginAnswer a;
        if (!reachable() || !server_.isOpen()) {
            a.error = "Network unreachable";
        } else if (mode_ == BackendMode::LoginFailing) {
            a.error = "Login failed";
        } else if (key.empty()) {
            a.error = "Login failed: no key";
        } else {
            const std::string hash = keyHash(gameKey_, key);
            std::string id;
            // A known key needs nothing written: the login works also while the file is read-only.
            auto known = server_.query("SELECT player_id FROM players WHERE key_hash = ?", {hash});
            if (known && !known->empty()) {
                id = asText(known->front()[0]);
                a.ok = true;
            } else if (server_.begin()) {
                auto rows = server_.query("SELECT player_id FROM players WHERE key_hash = ?", {hash});
                if (rows && !rows->empty()) {
                    id = asText(rows->front()[0]);
                } else if (rows) {
                    id = "p" + randomHex(23);
                    if (!server_.exec("INSERT INTO players (key_hash, player_id) VALUES (?, ?)", {hash, id})) id.clear();
                }
                if (!id.empty() && server_.commit()) {
                    a.ok = true;
                } else {
                    server_.rollback();
                    a.error = "Login failed: server error";
                }
            } else {
                a.error = "Login failed: server busy";
            }
            if (a.ok) {
                if (current_->id() != id) current_ = restorePlayer(id, false);
                if (meta("current_player") != id) setMeta("current_player", id);
                a.player = current_;
            }
        }
        if (a.ok) eng::log::info("backend: login succeeded, player {}", a.player->id());
        else eng::log::warn("backend: login failed: {}", a.error);
        done(a);
    });
}

// ---- load

std::optional<Json> LocalGameBackend::readCache(const std::string& cls, const std::string& id) {
    auto rows = client_.query("SELECT data FROM cache WHERE cls = ? AND id = ?", {cls, id});
    if (!rows || rows->empty()) return std::nullopt;
    const std::string text = asText(rows->front()[0]);
    if (auto j = parseRecord(text)) return j;
    eng::log::error("backend: the cached copy of {} {} is unreadable; kept aside", cls, id);
    if (client_.begin()) {
        client_.exec("INSERT INTO kept_aside (cls, id, data, reason) VALUES (?, ?, ?, 'unreadable cache')",
                     {cls, id, text});
        client_.exec("DELETE FROM cache WHERE cls = ? AND id = ?", {cls, id});
        if (!client_.commit()) client_.rollback();
    }
    return std::nullopt;
}

void LocalGameBackend::markSeen(const std::string& cls, const std::string& id) {
    client_.exec("UPDATE cache SET server_seen = 1 WHERE cls = ? AND id = ?", {cls, id});
    client_.exec("INSERT INTO meta (k, v) VALUES (?, '1') ON CONFLICT(k) DO NOTHING", {"seen:" + cls + "/" + id});
}

LoadAnswer LocalGameBackend::answerLoad(const std::string& cls, const std::string& id) {
    LoadAnswer a;
    if (!reachable() || !server_.isOpen()) {
        a.error = "Network unreachable";
        a.httpStatus = 0;
        if (mode_ != BackendMode::OfflineNoCache) a.cached = readCache(cls, id);
        return a;
    }
    // Uploads asked for before this load reach the server before it answers.
    flushWaiting();
    sendQueued();
    if (mode_ == BackendMode::NoRecord) {
        a.error = "Not found";
        a.httpStatus = 404;
        a.cached = readCache(cls, id);
        return a;
    }
    auto rows = server_.query("SELECT data FROM records WHERE cls = ? AND id = ?", {cls, id});
    if (!rows) {
        a.error = "Server error";
        a.httpStatus = 500;
        a.cached = readCache(cls, id);
        return a;
    }
    auto waiting = client_.query("SELECT COUNT(*) FROM queue WHERE cls = ? AND id = ?", {cls, id});
    const bool nothingWaits = waiting && !waiting->empty() && asInt(waiting->front()[0]) == 0;
    // The server has answered for the record: a copy made out of reach has had its chance.
    if (nothingWaits && !meta(offlineKey(cls, id)).empty())
        client_.exec("DELETE FROM meta WHERE k = ?", {offlineKey(cls, id)});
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
            client_.exec("INSERT INTO cache (cls, id, data, server_seen) VALUES (?, ?, ?, 1) "
                         "ON CONFLICT(cls, id) DO UPDATE SET data = excluded.data, server_seen = 1",
                         {cls, id, text});
        markSeen(cls, id);
        return a;
    }
    // Unreadable on the server: keep it aside for a person, tell the game it could not be read.
    eng::log::error("backend: the stored record {} {} is unreadable; kept aside", cls, id);
    if (server_.begin()) {
        server_.exec("INSERT INTO kept_aside (cls, id, data, reason) VALUES (?, ?, ?, 'unreadable record')",
                     {cls, id, text});
        server_.exec("DELETE FROM records WHERE cls = ? AND id = ?", {cls, id});
        if (!server_.commit()) server_.rollback();
    }
    a.error = "Record unreadable";
    a.httpStatus = 500;
    a.cached = readCache(cls, id);
    return a;
}

void LocalGameBackend::load(const std::string& entityClass, const std::string& id,
                            std::function<void(const LoadAnswer&)> done) {
    log_.record("backend", "load", {entityClass, id});
    later_.after(answerFrames(), [this, entityClass, id, done = std::move(done)] {
        LoadAnswer a = answerLoad(entityClass, id);
        if (a.found())
            eng::log::info("backend: load {} {}: found", entityClass, id);
        else
            eng::log::info("backend: load {} {}: {} (status {}, {})", entityClass, id, a.error, a.httpStatus,
                           a.cached ? "with cached copy" : "no cached copy");
        done(a);
    });
}

// ---- upload

void LocalGameBackend::queueUpload(const std::string& entityClass, const std::string& id, const Json& record,
                                   UploadRule rule) {
    log_.record("backend", "queueUpload", {entityClass, id});
    if (!record.is_object()) {
        eng::log::error("backend: upload of {} {} refused: the record is not a JSON object", entityClass, id);
        return;
    }
    std::string data = record.dump();
    // While saving is paused the pump tries again (every few seconds, not at every save).
    if (!savingPaused_ && keepOnDevice(entityClass, id, data, rule)) {
        schedulePump();
        return;
    }
    // Kept in memory until the device can keep it; the newest copy of a record is what counts.
    // A record made out of reach keeps its rule with its newest copy.
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        if (it->cls != entityClass || it->id != id) continue;
        if (it->rule == UploadRule::NewOnlyIfNone && rule == UploadRule::OnlyIfNone) rule = it->rule;
        waiting_.erase(it);
        break;
    }
    waiting_.push_back({entityClass, id, std::move(data), rule});
    if (!savingPaused_ && sendStraight(waiting_.back())) {
        waiting_.pop_back();
        return;
    }
    pauseSaving(entityClass, id);
}

bool LocalGameBackend::sendStraight(const Waiting& w) {
    // A record made out of reach lands only where the server holds none.
    const int landing = w.rule == UploadRule::Replace ? kReplaces : kIfNone;
    if (!reachable() || sendOne(-1, w.cls, w.id, w.data, landing, "") != Sent::Landed) return false;
    ++landed_;
    eng::log::info("backend: the save of {} {} went straight to the server (the device could not keep it)", w.cls,
                   w.id);
    return true;
}

bool LocalGameBackend::keepOnDevice(const std::string& cls, const std::string& id, const std::string& data,
                                    UploadRule rule) {
    if (!client_.writable() && !client_.retryWriting()) return false;
    if (!client_.begin()) return false;
    const std::string key = offlineKey(cls, id);
    auto seen = client_.query("SELECT 1 FROM meta WHERE k = ?", {"seen:" + cls + "/" + id});
    std::string line = meta(key);
    bool ok = seen.has_value();
    if (ok && rule == UploadRule::NewOnlyIfNone && !line.empty()) {
        // An older record made out of reach that never reached the server: kept, not overwritten.
        auto older = client_.query("SELECT data FROM cache WHERE cls = ? AND id = ?", {cls, id});
        if (older && !older->empty()) {
            ok = client_.exec("INSERT INTO kept_aside (cls, id, data, reason) VALUES (?, ?, ?, 'older offline record')",
                              {cls, id, asText(older->front()[0])});
            eng::log::warn("backend: an older record of {} {} made out of reach never reached the server; it is kept "
                           "aside in {} (table kept_aside)",
                           cls, id, client_.path());
        }
        line.clear();
    }
    if (ok && rule != UploadRule::Replace && line.empty()) {
        line = randomHex(16);
        ok = setMeta(key, line);
    }
    const int landing = !line.empty() ? kIfNone : (seen && !seen->empty() ? kReplaces : kCreates);
    ok = ok &&
         client_.exec("INSERT INTO cache (cls, id, data, server_seen) VALUES (?, ?, ?, ?) "
                      "ON CONFLICT(cls, id) DO UPDATE SET data = excluded.data",
                      {cls, id, data, std::int64_t{landing == kReplaces ? 1 : 0}}) &&
         // Only the newest copy of a record needs sending.
         client_.exec("DELETE FROM queue WHERE cls = ? AND id = ?", {cls, id}) &&
         client_.exec("INSERT INTO queue (cls, id, data, create_only) VALUES (?, ?, ?, ?)",
                      {cls, id, data, std::int64_t{landing}}) &&
         client_.commit();
    if (!ok) client_.rollback();
    return ok;
}

void LocalGameBackend::pauseSaving(const std::string& cls, const std::string& id) {
    if (!savingPaused_) {
        const std::string why = !client_.isOpen() || !client_.writable()
                                    ? (client_.problem().empty() ? "it cannot be opened" : client_.problem())
                                    : client_.lastError();
        eng::log::error("backend: the save of {} {} cannot be kept on this device: {} cannot be written ({}); "
                        "saving is paused, the save waits in memory and is tried again every {} s",
                        cls, id, client_.path(), why, kRetryFrames / 30);
    }
    savingPaused_ = true;
    schedulePump(kRetryFrames);
}

void LocalGameBackend::flushWaiting() {
    if (waiting_.empty()) return;
    std::vector<Waiting> still;
    for (auto& w : waiting_) {
        // In order: once one has to wait, the later ones wait behind it.
        if (still.empty() && (keepOnDevice(w.cls, w.id, w.data, w.rule) || sendStraight(w))) continue;
        still.push_back(std::move(w));
    }
    waiting_ = std::move(still);
    if (waiting_.empty()) {
        if (savingPaused_) eng::log::info("backend: saving resumed; every waiting save is kept");
        savingPaused_ = false;
        schedulePump();
    } else {
        schedulePump(kRetryFrames);
    }
}

void LocalGameBackend::schedulePump(int frames) {
    if (pumpScheduled_) return;
    if (frames <= 0) frames = mode_ == BackendMode::Slow ? slowFrames_ : kUploadFrames;
    pumpScheduled_ = later_.after(frames, [this] {
        pumpScheduled_ = false;
        flushWaiting();
        sendQueued();
    });
}

LocalGameBackend::Sent LocalGameBackend::sendOne(std::int64_t seq, const std::string& cls, const std::string& id,
                                                 const std::string& data, int landing, const std::string& line) {
    if (!server_.isOpen()) return Sent::Failed;
    if (!server_.writable() && !server_.retryWriting()) return Sent::Failed;
    if (!server_.begin()) return Sent::Failed;
    std::string uploadId = clientId_ + ":" + std::to_string(seq);
    if (landing == kIfNone && !line.empty()) uploadId += ":" + line;
    auto rows = server_.query("SELECT upload_id FROM records WHERE cls = ? AND id = ?", {cls, id});
    if (!rows) {
        server_.rollback();
        return Sent::Failed;
    }
    const std::string stored = rows->empty() ? std::string() : asText(rows->front()[0]);
    if (!rows->empty() && seq >= 0 && stored == uploadId) {
        server_.rollback();  // landed before, the client just did not hear of it
        return Sent::Landed;
    }
    if (!rows->empty()) {
        // A record first made on this device may be replaced by the device's later copies; one
        // that came from elsewhere only once this device has loaded it. A record made out of reach
        // replaces nothing but the copies of its own line.
        const bool ours = stored.rfind(clientId_ + ":", 0) == 0;
        const bool ownLine = !line.empty() && stored.size() > line.size() + 1 &&
                             stored.compare(stored.size() - line.size() - 1, std::string::npos, ":" + line) == 0;
        if ((landing == kCreates && !ours) || (landing == kIfNone && !ownLine)) {
            server_.rollback();
            return Sent::Refused;
        }
    }
    bool ok = server_.exec("INSERT INTO records (cls, id, data, rev, upload_id) VALUES (?, ?, ?, 1, ?) "
                           "ON CONFLICT(cls, id) DO UPDATE SET data = excluded.data, rev = rev + 1, "
                           "upload_id = excluded.upload_id",
                           {cls, id, data, uploadId}) &&
              server_.commit();
    if (!ok) {
        server_.rollback();
        return Sent::Failed;
    }
    return Sent::Landed;
}

void LocalGameBackend::sendQueued() {
    if (!reachable() || !client_.isOpen()) return;
    auto rows = client_.query("SELECT seq, cls, id, data, create_only FROM queue ORDER BY seq");
    if (!rows) return;
    for (const auto& r : *rows) {
        const auto seq = asInt(r[0]);
        const auto cls = asText(r[1]), id = asText(r[2]), data = asText(r[3]);
        const int landing = static_cast<int>(asInt(r[4]));
        const std::string line = landing == kIfNone ? meta(offlineKey(cls, id)) : std::string();
        const Sent s = sendOne(seq, cls, id, data, landing, line);
        if (s == Sent::Failed) {
            eng::log::warn("backend: upload of {} {} failed ({}); it stays queued and is tried again", cls, id,
                           server_.writable() ? server_.lastError() : server_.problem());
            schedulePump(kRetryFrames);
            return;
        }
        if (!client_.writable() || !client_.begin()) {
            schedulePump(kRetryFrames);  // sent; the device hears of it once it can write again
            return;
        }
        bool ok = true;
        if (s == Sent::Refused) {
            if (landing == kIfNone)
                eng::log::warn("backend: {} {} was made while the server was out of reach, and the server holds a "
                               "record for it: the server's record stays, the one made out of reach is kept aside "
                               "in {} (table kept_aside)",
                               cls, id, client_.path());
            else
                eng::log::warn("backend: upload of {} {} refused: the server holds a record this device never "
                               "loaded; the copy is kept aside",
                               cls, id);
            ok = client_.exec("INSERT INTO kept_aside (cls, id, data, reason) VALUES (?, ?, ?, 'refused upload')",
                              {cls, id, data});
        } else {
            ++landed_;
            ok = client_.exec("INSERT INTO meta (k, v) VALUES (?, '1') ON CONFLICT(k) DO NOTHING",
                              {"seen:" + cls + "/" + id});
            if (ok && landing == kIfNone) ok = client_.exec("DELETE FROM meta WHERE k = ?", {offlineKey(cls, id)});
        }
        ok = ok && client_.exec("DELETE FROM queue WHERE seq = ?", {seq}) && client_.commit();
        if (!ok) {
            client_.rollback();
            return;
        }
        eng::log::info("backend: upload of {} {} {}", cls, id, s == Sent::Landed ? "landed" : "kept aside");
    }
}

std::string LocalGameBackend::keepAside(const std::string& cls, const std::string& id, const Json& record,
                                        const std::string& reason) {
    log_.record("backend", "keepAside", {cls, id, reason});
    const std::string data = record.is_string() ? record.get<std::string>() : record.dump();
    // With the server where the record was stored, else on the device.
    for (Sqlite* db : {reachable() ? &server_ : nullptr, &client_}) {
        if (!db || !db->isOpen() || (!db->writable() && !db->retryWriting())) continue;
        auto row = db->query("INSERT INTO kept_aside (cls, id, data, reason) VALUES (?, ?, ?, ?) RETURNING n",
                             {cls, id, data, reason});
        if (row && !row->empty())
            return fmt::format("{}, table kept_aside, row {}", db->path(), asInt(row->front()[0]));
    }
    return {};
}

// ---- test views

std::optional<Json> LocalGameBackend::serverRecord(const std::string& cls, const std::string& id) {
    auto rows = server_.query("SELECT data FROM records WHERE cls = ? AND id = ?", {cls, id});
    if (!rows || rows->empty()) return std::nullopt;
    return parseRecord(asText(rows->front()[0]));
}

std::optional<Json> LocalGameBackend::cachedRecord(const std::string& cls, const std::string& id) {
    auto rows = client_.query("SELECT data FROM cache WHERE cls = ? AND id = ?", {cls, id});
    if (!rows || rows->empty()) return std::nullopt;
    return parseRecord(asText(rows->front()[0]));
}

void LocalGameBackend::putServerRecord(const std::string& cls, const std::string& id, const Json& record) {
    server_.exec("INSERT INTO records (cls, id, data, rev) VALUES (?, ?, ?, 1) "
                 "ON CONFLICT(cls, id) DO UPDATE SET data = excluded.data, rev = rev + 1, upload_id = NULL",
                 {cls, id, record.is_string() ? record.get<std::string>() : record.dump()});
}

int LocalGameBackend::queuedUploads() {
    auto rows = client_.query("SELECT COUNT(*) FROM queue");
    return rows && !rows->empty() ? static_cast<int>(asInt(rows->front()[0])) : 0;
}

int LocalGameBackend::refusedUploads() {
    auto rows = client_.query("SELECT COUNT(*) FROM kept_aside WHERE reason = 'refused upload'");
    return rows && !rows->empty() ? static_cast<int>(asInt(rows->front()[0])) : 0;
}

std::vector<LocalGameBackend::KeptAside> LocalGameBackend::keptAside() {
    std::vector<KeptAside> out;
    for (Sqlite* db : {&server_, &client_})
        if (auto rows = db->query("SELECT cls, id, data, reason FROM kept_aside ORDER BY n"))
            for (const auto& r : *rows)
                out.push_back({db->path(), asText(r[0]), asText(r[1]), asText(r[2]), asText(r[3])});
    return out;
}

std::vector<std::string> LocalGameBackend::storedRecordIds(const std::string& cls) {
    std::vector<std::string> out;
    if (auto rows = server_.query("SELECT id FROM records WHERE cls = ? ORDER BY id", {cls}))
        for (const auto& r : *rows) out.push_back(asText(r[0]));
    return out;
}

int LocalGameBackend::recordsKeptAside() {
    int n = 0;
    for (Sqlite* db : {&server_, &client_}) {
        auto rows = db->query("SELECT COUNT(*) FROM kept_aside WHERE reason LIKE 'unreadable%'");
        if (rows && !rows->empty()) n += static_cast<int>(asInt(rows->front()[0]));
    }
    return n;
}

}  // namespace svc
