#pragma once
// The hosted game backend: save records by class and id, one player per login key.
// Every answer comes as a later callback on the game loop, never inside the call.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/StorageWriter.h"

namespace svc {

using Json = nlohmann::json;

// A backend player: its id and the extra text fields of its player class (`alias`, `GameID`).
class BackendPlayer {
public:
    BackendPlayer(std::string id, std::string playerClass, bool guest);

    const std::string& id() const { return id_; }
    const std::string& playerClass() const { return class_; }
    bool isGuest() const { return guest_; }

    // A field's text, or none while it has not been set.
    std::optional<std::string> field(const std::string& name) const;
    void setField(const std::string& name, std::string value);
    const std::map<std::string, std::string>& fields() const { return fields_; }

    std::optional<std::string> alias() const { return field("alias"); }
    void setAlias(std::string v) { setField("alias", std::move(v)); }
    std::optional<std::string> gameId() const { return field("GameID"); }
    void setGameId(std::string v) { setField("GameID", std::move(v)); }

    // The backend client keeps a player's fields with it; it listens here.
    std::function<void(const BackendPlayer&)> onChanged;

private:
    friend class LocalGameBackend;
    std::string id_;
    std::string class_;
    bool guest_;
    std::map<std::string, std::string> fields_;
};

// What became of the records the client's guest player had made on this device when a login
// first reached the backend for another player (see GameBackend::login).
enum class GuestJoin {
    None,        // there were none (or they could not be joined yet: they wait for the next answer)
    TakenWhole,  // the backend held no record of the player: the guest's record is the player's
    Carried,     // it held one: that one stays, what must not be lost was carried onto it
};

struct LoginAnswer {
    bool ok = false;
    std::string error;                      // empty on success
    std::shared_ptr<BackendPlayer> player;  // the now current player on success
    GuestJoin guestJoined = GuestJoin::None;
};

struct LoadAnswer {
    std::optional<Json> record;  // the stored record, when found
    std::string error;           // empty when found
    int httpStatus = 0;          // 404: the backend holds no such record; 0: no answer from it
    std::optional<Json> cached;  // the client's cached copy on an error, where it holds one
    bool setAside = false;       // the stored record could not be read and was kept aside
    bool found() const { return record.has_value(); }
    // The backend answered and holds no record it can give (none, or one it had to set aside).
    bool backendHoldsNone() const { return httpStatus == 404 || setAside; }
};

// How a queued record may land on the backend.
enum class UploadRule {
    Replace,  // the newest copy replaces the stored one
    // A record made while the backend was out of reach: it lands only where the backend holds no
    // record under its id; where it holds one, the backend's record stays and this copy is kept
    // aside. The rule stays with the record on the device until the backend has answered for it.
    OnlyIfNone,
    // The first save of a newly made such record: an older one of the same id that never
    // reached the backend is kept aside on the device first, not overwritten.
    NewOnlyIfNone,
};

// A record the game hands over as values, two buffers of them: while the storage writer
// encodes one, the next save captures into the other, and a save that finds a capture still
// waiting writes over it (only the newest is written). Nothing is allocated to hand a save
// over once the buffers have grown.
class RecordSource : public eng::StorageWriter::Slot {
public:
    ~RecordSource() override;

protected:
    // A derived source calls this first in its destructor: what it handed over is written
    // (bounded), and the writer is done with it after.
    void detach();
    // Frame thread: copies the record's values as they stand into buffer `b` (0 or 1).
    virtual void capture(int b) = 0;
    // Writer thread: the record's text from buffer `b`.
    virtual void encode(int b, std::string& out) const = 0;

private:
    friend class LocalGameBackend;
    using Sink =
        std::function<void(const std::string& text, UploadRule rule, std::vector<std::function<void()>>& kept)>;
    // Frame thread: captures a save and hands the source to the writer.
    void handOver(UploadRule rule, std::function<void()> kept);
    void write() final;
    std::mutex mutex_;
    int waiting_ = -1;  // the buffer captured and not yet taken up
    int busy_ = -1;     // the buffer the writer encodes
    UploadRule rule_ = UploadRule::Replace;
    std::vector<std::function<void()>> kept_, keptBusy_;
    Sink sink_;                    // where the text goes (the backend that took the source up)
    const void* owner_ = nullptr;  // the backend, class and id the sink writes to
    std::string boundClass_, boundId_;
    std::string text_;  // the writer's, kept from save to save
};

class GameBackend {
public:
    virtual ~GameBackend() = default;

    virtual void setup(const std::string& gameId, const std::string& gameKey, const std::string& version) = 0;
    // The class of the players it hands out, with its extra text fields.
    virtual void setPlayerClass(const std::string& className, const std::vector<std::string>& extraFields) = 0;

    // Never null: the client's own guest player until a login succeeds.
    virtual std::shared_ptr<BackendPlayer> currentPlayer() = 0;
    std::string currentPlayerId() { return currentPlayer()->id(); }

    // The same key gives the same backend player every time. Records the client's guest player
    // made on this device (played out of reach, or while logins failed) join the player's when
    // the backend first answers for the player (a login, or a load of the player's record): where
    // the backend holds no record of the player, the guest's becomes it whole; where it holds
    // one, that one stays, what must not be lost is carried onto it (see setMergeRefused) and
    // the guest's is kept aside. Either way the guest's copies on this device are gone after.
    virtual void login(const std::string& key, std::function<void(const LoginAnswer&)> done) = 0;
    virtual void load(const std::string& entityClass, const std::string& id,
                      std::function<void(const LoadAnswer&)> done) = 0;
    // Keeps a local copy at once and sends it when it can. The record is a JSON object. `kept`,
    // where given, is called later on the game loop once this copy (or a newer copy of the same
    // record that replaced it while it waited) is kept on this device; never while it is not.
    using Kept = std::function<void()>;
    virtual void queueUpload(const std::string& entityClass, const std::string& id, const Json& record,
                             UploadRule rule = UploadRule::Replace, Kept kept = {}) = 0;
    // The same, for a record the client encodes itself (see RecordSource): handing the save
    // over copies the record's values only, and the text is made off the frame thread. One
    // source stands for one record (class and id).
    virtual void queueUpload(const std::string& entityClass, const std::string& id, RecordSource& source,
                             UploadRule rule = UploadRule::Replace, Kept kept = {}) = 0;
    // The field of a record that counts its saves. A copy whose count is not above that of the
    // stored copy it would replace was made from an older record (another game saved it since):
    // it replaces nothing and is kept aside, and its caller is not told it is kept. A record
    // without the field counts 0; a field that is no count (not a whole number from 0 to
    // 2^53 - 1) compares with nothing, so a repaired count can be written over it.
    virtual void setRevisionField(const std::string& entityClass, const std::string& field) = 0;
    // Called on the game loop when a copy of a record that this game saved was refused so (on
    // the device or on the server): the game is to take the stored record (load it) instead of
    // counting on. From the refusal until a load of the record answers, this game's later
    // copies of it are refused the same way. `kept` holds what the refused copies would have
    // told once kept (never called): the game hands them on with its next save.
    using Stale = std::function<void(const std::string& entityClass, const std::string& id, std::vector<Kept> kept)>;
    virtual void setOnStale(Stale onStale) = 0;
    // Where an upload made on this device is refused because the server holds another record
    // of its id (one made out of reach, or one this device never loaded), the client asks this
    // for a record that carries over what must not be lost from the refused copy; a record it
    // returns replaces the server's. The refused copy is kept aside either way. It is asked on
    // the storage writer's thread: it must work on its arguments alone.
    // The same merge joins a guest's record onto the player's. `carried` says what was carried,
    // for the log.
    struct Merged {
        Json record;
        std::string carried;
    };
    using MergeRefused =
        std::function<std::optional<Merged>(const std::string& entityClass, const Json& stored, const Json& refused)>;
    virtual void setMergeRefused(MergeRefused merge) = 0;
    // Keeps a copy of a record aside where a person can find it (a stored record the game had
    // to repair as it read it), before the repaired one replaces it. Says where it went; empty
    // when it could not be kept.
    virtual std::string keepAside(const std::string& entityClass, const std::string& id, const Json& record,
                                  const std::string& reason) = 0;
};

// The states of the local backend that the game must handle.
enum class BackendMode {
    Reachable,       // answers like a healthy server
    NoRecord,        // every load: not found (404), with the cached copy where there is one
    OfflineCached,   // unreachable; loads answer with the cached copy where there is one
    OfflineNoCache,  // unreachable; loads answer with no cached copy
    Slow,            // reachable, every answer many frames later
    LoginFailing,    // reachable, but every login fails
};

// "reachable", "no-record", "offline-cached", "offline", "slow", "login-failing".
std::optional<BackendMode> parseBackendMode(std::string_view text);
const char* toString(BackendMode mode);

}  // namespace svc
