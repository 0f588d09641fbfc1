#pragma once
// The local game backend: the "server" is backend-server.sqlite, the client's cache and upload
// queue are backend-client.sqlite, both in the data folder. Every write is a transaction, so a
// kill at any moment leaves both files readable and the last queued copy in one of them. Where
// the device cannot keep a copy (a full disk, read-only media), saving is paused: the copy waits
// in memory, is sent straight to the server where that can be written, and is tried again every
// five seconds.
//
// The files are written on the storage writer's thread (eng::StorageWriter), in the order the
// game asked: the game's calls hand their work over and go on; what the work answers (a load,
// a login, a copy kept) comes back on the game loop. Only the construction reads the files on
// the caller's thread.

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
    void queueUpload(const std::string& entityClass, const std::string& id, RecordSource& source,
                     UploadRule rule = UploadRule::Replace, Kept kept = {}) override;
    void setMergeRefused(MergeRefused merge) override;
    void setRevisionField(const std::string& entityClass, const std::string& field) override;
    void setOnStale(Stale onStale) override;
    std::string keepAside(const std::string& entityClass, const std::string& id, const Json& record,
                          const std::string& reason) override;

    // --- for tests and people (the views wait for the writer, then read) ---
    void setMode(BackendMode mode);
    BackendMode mode() const;
    // Frames an answer takes in the slow mode (default 90: three seconds).
    void setSlowFrames(int frames) { slowFrames_ = frames < 1 ? 1 : frames; }
    bool reachable() const;

    std::optional<Json> serverRecord(const std::string& entityClass, const std::string& id);
    std::optional<Json> cachedRecord(const std::string& entityClass, const std::string& id);
    // Writes a record straight into the server file (as another device would).
    void putServerRecord(const std::string& entityClass, const std::string& id, const Json& record);
    int queuedUploads();
    // Saves the device could not keep yet (saving is paused): they wait in memory.
    int waitingInMemory();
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
    std::int64_t uploadsLanded() const;
    // Sends every queued upload now, where the server is reachable.
    void sendQueued();

    const std::string& serverPath() const { return serverPath_; }
    const std::string& clientPath() const { return clientPath_; }

    // What the writer's thread keeps: the two files and the uploads on their way (GameBackend.cpp).
    struct Store;

private:
    int answerFrames() const;
    void schedulePump(int frames = 0);  // 0: the mode's usual delay
    std::shared_ptr<BackendPlayer> player(const std::string& id, const std::map<std::string, std::string>& fields,
                                          bool guest);

    std::shared_ptr<Store> store_;
    CallLog& log_;
    Later later_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::string serverPath_, clientPath_;
    std::string gameKey_;
    std::string playerClass_ = "Player";
    std::shared_ptr<BackendPlayer> guest_;
    std::shared_ptr<BackendPlayer> current_;
    std::vector<std::weak_ptr<BackendPlayer>> handedOut_;
    int slowFrames_ = 90;
    bool pumpScheduled_ = false;
};

}  // namespace svc
