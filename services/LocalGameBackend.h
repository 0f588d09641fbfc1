#pragma once
// The local game backend: the "server" is backend-server.sqlite, the client's cache and upload
// queue are backend-client.sqlite, both in the data folder. Every write is a transaction, so a
// kill at any moment leaves both files readable and the last queued copy in one of them. Where
// the device cannot keep a copy (a full disk, read-only media), saving is paused: the copy waits
// in memory, is sent straight to the server where that can be written, and is tried again every
// five seconds.

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "services/CallLog.h"
#include "services/GameBackend.h"
#include "services/Later.h"
#include "services/Sqlite.h"

namespace svc {

class LocalGameBackend : public GameBackend {
public:
    // guestId: the client's guest player, where the caller keeps it (else the client's file).
    LocalGameBackend(std::string dataDir, BackendMode mode, CallLog& log,
                     std::optional<std::string> guestId = std::nullopt);
    ~LocalGameBackend() override;

    void setup(const std::string& gameId, const std::string& gameKey, const std::string& version) override;
    void setPlayerClass(const std::string& className, const std::vector<std::string>& extraFields) override;
    std::shared_ptr<BackendPlayer> currentPlayer() override { return current_; }
    void login(const std::string& key, std::function<void(const LoginAnswer&)> done) override;
    void load(const std::string& entityClass, const std::string& id,
              std::function<void(const LoadAnswer&)> done) override;
    void queueUpload(const std::string& entityClass, const std::string& id, const Json& record,
                     UploadRule rule = UploadRule::Replace, Kept kept = {}) override;
    void setMergeRefused(MergeRefused merge) override { mergeRefused_ = std::move(merge); }
    void setRevisionField(const std::string& entityClass, const std::string& field) override {
        revisionFields_[entityClass] = field;
    }
    std::string keepAside(const std::string& entityClass, const std::string& id, const Json& record,
                          const std::string& reason) override;

    // --- for tests and people ---
    void setMode(BackendMode mode);
    BackendMode mode() const { return mode_; }
    // Frames an answer takes in the slow mode (default 90: three seconds).
    void setSlowFrames(int frames) { slowFrames_ = frames < 1 ? 1 : frames; }
    bool reachable() const { return mode_ != BackendMode::OfflineCached && mode_ != BackendMode::OfflineNoCache; }

    std::optional<Json> serverRecord(const std::string& entityClass, const std::string& id);
    std::optional<Json> cachedRecord(const std::string& entityClass, const std::string& id);
    // Writes a record straight into the server file (as another device would).
    void putServerRecord(const std::string& entityClass, const std::string& id, const Json& record);
    int queuedUploads();
    // Saves the device could not keep yet (saving is paused): they wait in memory.
    int waitingInMemory() const { return static_cast<int>(waiting_.size()); }
    // Uploads refused because the server holds a record this client never saw: kept aside.
    int refusedUploads();
    // Records moved aside because they could not be read.
    int recordsKeptAside();
    // Every row of both files' kept_aside tables, the server's first.
    struct KeptAside {
        std::string file, cls, id, data, reason;
    };
    std::vector<KeptAside> keptAside();
    // The guest player's id (the client's own player before any login).
    const std::string& guestId() const { return guest_->id(); }
    // The ids of the records the server holds of a class.
    std::vector<std::string> storedRecordIds(const std::string& entityClass);
    std::int64_t uploadsLanded() const { return landed_; }
    // Sends every queued upload now, where the server is reachable.
    void sendQueued();

    const std::string& serverPath() const { return server_.path(); }
    const std::string& clientPath() const { return client_.path(); }

private:
    enum class Sent { Landed, Refused, Stale, Failed };
    // How a queued copy may land (the queue's create_only column).
    enum Landing : int {
        kReplaces = 0,  // replaces the stored record
        kCreates = 1,   // never loaded here: lands where the server holds none, or one of this device's
        kIfNone = 2,    // made out of reach: lands where the server holds none (or one of its own line)
    };
    struct Waiting {
        std::string cls, id, data;
        UploadRule rule;
        std::vector<Kept> kept;  // told once this copy is kept
    };
    int answerFrames() const;
    void schedulePump(int frames = 0);  // 0: the mode's usual delay
    Sent sendOne(std::int64_t seq, const std::string& cls, const std::string& id, const std::string& data,
                 int landing, const std::string& line);
    // Keeps the copy on the device (cache and queue) in one transaction; false when it could not.
    enum class Keep { Kept, Stale, Failed };
    Keep keepOnDevice(const std::string& cls, const std::string& id, const std::string& data, UploadRule rule);
    // Whether `data` counts no more saves than `stored` (a stale copy; see setRevisionField).
    bool staleAgainst(const std::string& cls, const std::string& data, const std::string& stored) const;
    // Tells the callers that their copy is kept (later, on the loop).
    void tellKept(std::vector<Kept> kept);
    // A refused copy: the server's record with what the merge carries over, written to the
    // server; false when nothing had to be carried over or it could not be written.
    bool landMerged(const std::string& cls, const std::string& id, const std::string& refused);
    // Tries the saves that wait in memory again.
    void flushWaiting();
    // Sends a save the device could not keep straight to the server; true when it landed.
    bool sendStraight(const Waiting& w);
    void pauseSaving(const std::string& cls, const std::string& id);
    LoadAnswer answerLoad(const std::string& cls, const std::string& id);
    std::optional<Json> readCache(const std::string& cls, const std::string& id);
    void markSeen(const std::string& cls, const std::string& id);
    std::shared_ptr<BackendPlayer> restorePlayer(const std::string& id, bool guest);
    void savePlayer(const BackendPlayer& p);
    std::string meta(const std::string& key);
    bool setMeta(const std::string& key, const std::string& value);
    static std::string offlineKey(const std::string& cls, const std::string& id) { return "offline:" + cls + "/" + id; }
    std::string randomHex(int digits);

    std::string dataDir_;
    BackendMode mode_;
    CallLog& log_;
    Later later_;
    Sqlite server_;
    Sqlite client_;
    std::string gameKey_;
    std::string playerClass_ = "Player";
    std::vector<std::string> extraFields_;
    std::shared_ptr<BackendPlayer> guest_;
    std::shared_ptr<BackendPlayer> current_;
    std::vector<std::weak_ptr<BackendPlayer>> handedOut_;
    std::string clientId_;
    int slowFrames_ = 90;
    bool pumpScheduled_ = false;
    std::vector<Waiting> waiting_;  // saves the device could not keep yet, newest per record
    bool savingPaused_ = false;
    std::int64_t landed_ = 0;
    std::mt19937_64 rng_;
    MergeRefused mergeRefused_;
    std::map<std::string, std::string> revisionFields_;
};

}  // namespace svc
