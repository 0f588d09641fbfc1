#include "game/screens/shell/SavedGame.h"
#include "game/screens/ScreenSupport.h"

#include <algorithm>
#include <bit>

#include <fmt/format.h>

#include "engine/runtime/Log.h"
#include "engine/runtime/Loop.h"
#include "game/GameContext.h"
#include "game/Router.h"
#include "services/Services.h"

namespace orv {

SavedGame* SavedGame::current_ = nullptr;

namespace {

constexpr const char* kGuestId = "Guest ID";
constexpr const char* kGuestName = "Guest Player";
// The pending diamonds are cleared 0.1 s after they were added.
constexpr int kClearPendingFrames = 3;

std::string balanceText(double v) {
    if (v == static_cast<double>(static_cast<long long>(v))) return fmt::format("{:.0f}", v);
    return fmt::format("{}", v);
}

// What a service wrote back, with the login key taken out should it be in there.
std::string withoutKey(std::string text, const std::optional<std::string>& key) {
    if (!key || key->empty()) return text;
    for (auto at = text.find(*key); at != std::string::npos; at = text.find(*key, at))
        text.replace(at, key->size(), "***");
    return text;
}

// The values of the record's progress (its properties marked so), as bits so that a NaN compares
// equal to itself; written into v, which keeps its room from frame to frame.
void fillProgressValues(std::vector<std::uint64_t>& v) {
    v.clear();
    auto add = [&v](double d) { v.push_back(std::bit_cast<std::uint64_t>(d)); };
    static const Savegame values;  // every record shows the same fields
    for (const Savegame::Property& p : Savegame::properties()) {
        if (!p.progress) continue;
        if (p.number) {
            add(p.number(values));
        } else if (p.type == Savegame::Type::List) {
            add(static_cast<double>(values.creditedpurchases().entries().size()));
            add(static_cast<double>(values.creditedpurchases().doneCount()));
        }
    }
}

std::int64_t frameNow() { return eng::Loop::exists() ? eng::Loop::current().frame() : 0; }

// The backend's merge of a refused copy (or of a guest's record onto the player's): its
// purchases reach the record that stays.
std::optional<svc::GameBackend::Merged> carryRefusedPurchases(const std::string& cls, const svc::Json& stored,
                                                              const svc::Json& refused) {
    if (cls != SavedGame::kRecordClass) return std::nullopt;
    svc::Json merged = stored;
    const CarriedPurchases carried = carryPurchases(merged, refused);
    if (carried.purchases == 0) return std::nullopt;
    // A new save of the stored record: a game holding the record as it was cannot write over it.
    const auto count = merged.find(kSaveRevisionKey);
    merged[kSaveRevisionKey] = (count != merged.end() && count->is_number() ? count->get<double>() : 0) + 1;
    return svc::GameBackend::Merged{std::move(merged), fmt::format("{} store purchase(s) ({} diamonds)",
                                                                   carried.purchases, balanceText(carried.diamonds))};
}

}  // namespace

SavedGame::SavedGame(std::function<bool()> countRunning) : countRunning_(std::move(countRunning)) {
    setName("SavedGame");
    current_ = this;
    auto& s = services();
    if (s.mobileCore && s.mobileCore->isSupported()) {
        reachabilityKnown_ = true;
        reachableAtStart_ = s.mobileCore->isReachable();
    }
    std::weak_ptr<int> alive = alive_;
    if (s.backend) {
        player = CustomPlayer(s.backend->currentPlayer());
        s.backend->setMergeRefused(carryRefusedPurchases);
        s.backend->setRevisionField(kRecordClass, kSaveRevisionKey);
        s.backend->setOnStale(
            [this, alive](const std::string& cls, const std::string& id, std::vector<svc::GameBackend::Kept> kept) {
                if (!alive.expired() && cls == kRecordClass) onStale(id, std::move(kept));
            });
    }

    Savegame::queueHandler = [this](Savegame& record) { queueRecord(record); };
    router().registerMethod("SavedGame", "loadgame", [this, alive] {
        if (alive.expired()) {
            eng::log::warn("SavedGame: \"loadgame\" after the loader was gone; ignored");
            return;
        }
        loadgame();
    });
    if (eng::Loop::exists()) eng::Loop::current().addFrameHandler(this, &SavedGame::onFrame);
    else eng::log::error("SavedGame: no game loop; saves are queued only at the save points");
}

SavedGame::~SavedGame() {
    if (eng::Loop::exists()) eng::Loop::current().removeFrameHandler(this, &SavedGame::onFrame);
    if (current_ == this) {
        current_ = nullptr;
        Savegame::queueHandler = nullptr;
    }
    alive_.reset();
}

void SavedGame::onAddedToStage() { eng::log::debug("SavedGame: added to the stage"); }

Savegame& SavedGame::so() {
    if (state.so) return *state.so;
    // Before a record is in hand: a record without an id over the same fields.
    static Savegame standIn;
    standIn.set_id(std::nullopt);
    return standIn;
}

void SavedGame::onDeactivateSave() {
    if (!current_) {
        eng::log::warn("SavedGame: deactivated before the loader exists; nothing saved");
        return;
    }
    if (!state.so) {
        eng::log::info("SavedGame: deactivated before a save record is in hand; nothing saved");
        return;
    }
    eng::log::debug("SavedGame: deactivated; saving");
    current_->queueRecord(*state.so);
}

// ---------------------------------------------------------------- sign-in

void SavedGame::drawScreen() {
    auto& s = services();
    if (reachabilityKnown_)
        eng::log::debug("SavedGame: the network was {} at start", reachableAtStart_ ? "reachable" : "not reachable");
    else eng::log::debug("SavedGame: whether the network is reachable is not known here");

    svc::PlayGames* pg = s.playGames.get();
    svc::GameCenter* gc = s.gameCenter.get();
    const bool pgSupported = pg && pg->isSupported();
    const bool gcSupported = gc && gc->isSupported();

    if (signin == 1) {
        if (pgSupported) {
            pg->signIn();
            signin = 2;
        }
        if (gcSupported) {
            gc->authenticate();
            signin = 2;
        }
    }

    std::weak_ptr<int> alive = alive_;
    auto guard = [alive](auto fn) {
        return [alive, fn](auto&&... args) {
            if (!alive.expired()) fn(std::forward<decltype(args)>(args)...);
        };
    };
    if (pgSupported) {
        auto& e = pg->events;
        e.signedIn = guard([this] { onSignedIn(); });
        e.signInFailed = guard([this](const std::string& err) { onSignInFailed(err); });
        e.signedOut = guard([this] { onSignedOut(); });
        e.achievementsViewDismissed = guard([this] { onViewClosed(); });
        e.leaderboardViewDismissed = guard([this] { onViewClosed(); });
        e.scoreSubmitted = guard([this](std::int64_t score, const std::string& board) { onSubmitted(score, board); });
    }

    if (!pgSupported && !(gc && gc->isAvailable())) {
        eng::log::debug("SavedGame: no game service to sign in to; playing as a guest");
        guestStart();
    }

    if (gcSupported) {
        if (!gc->isAvailable()) {
            eng::log::debug("SavedGame: Game Center is switched off on this device");
            return;
        }
        eng::log::debug("SavedGame: Game Center is available; listening for its events");
        auto& e = gc->events;
        e.authSucceeded = guard([this] { onAuthSucceeded(); });
        e.authFailed = guard([this](const std::string& err) { onAuthFailed(err); });
        e.leaderboardViewOpened = guard([this] { onViewOpenedios(); });
        e.leaderboardViewClosed = guard([this] { onViewClosedios(); });
        e.scoreReported =
            guard([this](const std::string& board, std::int64_t score) { onScoreReported(board, score); });
        e.scoreFailed =
            guard([this](const std::string& board, const std::string& err) { onScoreFailedios(board, err); });
        e.achievementReported = guard([this](const std::string& id) { onAchievementReported(id); });
        e.achievementFailed =
            guard([this](const std::string& id, const std::string& err) { onAchievementFailed(id, err); });
        if (gc->areBannersAvailable()) gc->showBanners(true);
    }
}

// The load starts first; its answer always comes later, so a record it creates gets the name.
void SavedGame::guestStart() {
    loadgame();
    if (player) player.set_GameID(kGuestId);
    backendPlayerName = kGuestName;
}

void SavedGame::onSignedIn() {
    eng::log::debug("SavedGame: signed in to Google Play Games services");
    backendLogin();
}

void SavedGame::onSignInFailed(const std::string& error) {
    eng::log::debug("SavedGame: Google Play Games sign-in failed ({}); playing as a guest", error);
    guestStart();
}

void SavedGame::onSignedOut() { eng::log::debug("SavedGame: signed out of Google Play Games services"); }

void SavedGame::onViewClosed() { eng::log::debug("SavedGame: Google Play Games view closed"); }

void SavedGame::onSubmitted(std::int64_t score, const std::string& leaderboardId) {
    eng::log::debug("SavedGame: score {} submitted to leaderboard {}", score, leaderboardId);
}

void SavedGame::onAuthSucceeded() {
    eng::log::debug("SavedGame: Game Center player authenticated");
    backendLogin();
}

void SavedGame::onAuthFailed(const std::string& error) {
    eng::log::debug("SavedGame: Game Center authentication failed ({}); playing as a guest", error);
    guestStart();
}

void SavedGame::onViewOpenedios() {}

void SavedGame::onViewClosedios() {}

void SavedGame::onScoreReported(const std::string& leaderboardId, std::int64_t score) {
    eng::log::debug("SavedGame: score {} reported to Game Center leaderboard {}", score, leaderboardId);
}

void SavedGame::onScoreFailedios(const std::string& leaderboardId, const std::string& error) {
    eng::log::debug("SavedGame: score report to Game Center leaderboard {} failed: {}", leaderboardId, error);
}

void SavedGame::onAchievementReported(const std::string& achievementId) {
    eng::log::debug("SavedGame: achievement {} reported to Game Center", achievementId);
}

void SavedGame::onAchievementFailed(const std::string& achievementId, const std::string& error) {
    eng::log::debug("SavedGame: achievement {} report to Game Center failed: {}", achievementId, error);
}

// ---------------------------------------------------------------- backend login

void SavedGame::backendLogin() { backendLogin(false); }

void SavedGame::backendLogin(bool retry) {
    auto& s = services();
    std::string key, name;
    if (s.gameCenter && s.gameCenter->isSupported()) {
        key = s.gameCenter->localPlayerId();
        name = s.gameCenter->localPlayerAlias();
    }
    if (s.playGames && s.playGames->isSupported()) {
        key = s.playGames->currentPlayerId();
        name = s.playGames->currentPlayerName();
    }
    backendPlayerKey = key;
    backendPlayerName = name;
    // The key itself is the player's login: it never goes to the log.
    eng::log::debug("SavedGame: backend login with the game-service player id (not logged)");

    if (player && player.GameID() == key) {
        loadgame();
        eng::log::debug("SavedGame: the backend player is current already; no login needed");
        return;
    }
    if (!s.backend) {
        eng::log::error("SavedGame: no backend client; cannot log in or load");
        return;
    }
    std::weak_ptr<int> alive = alive_;
    // Whether the live record is the guest's, played before any login reached the backend.
    const bool liveIsGuest = state.so && s.backend->currentPlayer()->isGuest() &&
                             state.so->id() == s.backend->currentPlayerId() && !state.so->id()->empty();
    loginInFlight_ = true;
    lastLoginFrame_ = frameNow();
    s.backend->login(key, [this, alive, key, liveIsGuest, retry](const svc::LoginAnswer& a) {
        if (alive.expired()) return;
        loginInFlight_ = false;
        if (a.ok && a.player) {
            CustomPlayer(a.player).set_GameID(key);
            eng::log::debug("SavedGame: backend login succeeded");
            eng::log::debug("SavedGame: backend player {}", a.player->id());
            if (liveIsGuest && state.so && state.so->id() != a.player->id() && guestJoined(a, key)) return;
        } else if (retry) {
            // Play goes on with the guest's record. Tried again every few seconds while out of
            // reach; less and less often while a backend in reach refuses the login.
            eng::log::debug("SavedGame: backend login failed again ({}); playing on with the guest's record",
                            withoutKey(a.error, backendPlayerKey));
            auto& core = services().mobileCore;
            const bool inReach = !core || !core->isSupported() || core->isReachable();
            loginRetryFrames_ = inReach ? std::min(loginRetryFrames_ * 2, kLongestLoginRetryFrames) : kRetryFrames;
            return;
        } else {
            eng::log::debug("SavedGame: backend login failed ({}); loading with the current backend player",
                            withoutKey(a.error, backendPlayerKey));
        }
        loadgame();
    });
}

// The login reached the backend while the live record is the guest's. Taken whole by the
// backend: the live record is the player's from now on (no load, which could bring back a copy
// older than the play since). Else the load brings the player's record, and the live record's
// purchases are carried onto it. True when no load is to follow.
bool SavedGame::guestJoined(const svc::LoginAnswer& a, const std::string& key) {
    loginRetryFrames_ = kRetryFrames;
    if (a.guestJoined != svc::GuestJoin::TakenWhole) {
        joiningGuest_ = true;
        return false;
    }
    Savegame& record = *state.so;
    record.set_id(a.player->id());
    record.set_GameID(key);
    record.set_alias(backendPlayerName);
    state.soMadeOffline = false;
    offlineKept_ = false;
    eng::log::info("SavedGame: the record played as a guest is the player's record now; play goes on with it");
    queueRecord(record);
    return true;
}

// ---------------------------------------------------------------- load

void SavedGame::loadgame() { startLoad(false); }

void SavedGame::startLoad(bool retry) {
    auto& s = services();
    if (!s.backend) {
        eng::log::error("SavedGame: no backend client; the save record cannot be loaded");
        return;
    }
    const std::string recordId = s.backend->currentPlayerId();
    eng::log::debug("SavedGame: loading the save record{}",
                    retry ? " again (the one in hand was made out of reach)" : "");
    const int seq = ++loadSeq_;
    lastLoadFrame_ = frameNow();
    std::weak_ptr<int> alive = alive_;
    s.backend->load(kRecordClass, recordId, [this, alive, seq, recordId, retry](const svc::LoadAnswer& a) {
        if (alive.expired()) return;
        onLoadAnswer(seq, recordId, retry, a);
    });
}

namespace {
// "thelevel 99999 -> 61, level3starsnum 7 -> 3" (at most a few; texts are never shown).
std::string repairsText(const Savegame::LoadReport& report) {
    std::string out;
    constexpr std::size_t kShown = 5;
    for (std::size_t i = 0; i < report.repaired.size() && i < kShown; ++i)
        out += fmt::format("{}{} {} -> {}", i ? ", " : "", report.repaired[i].key, report.repaired[i].was,
                           report.repaired[i].now.dump());
    if (report.repaired.size() > kShown) out += fmt::format(" and {} more", report.repaired.size() - kShown);
    return out;
}
}  // namespace

// Writes a stored record into the game; false when nothing could be taken from it. A record that
// needed repairs is kept aside as it was stored before the repaired one can replace it.
// `countRepaired` tells whether its count of saves was one the game cannot count on from.
bool SavedGame::readInto(Savegame& record, const svc::Json& stored, const std::string& recordId, const char* what,
                         bool* countRepaired) {
    const Savegame::LoadReport report = record.fromJson(stored);
    if (countRepaired)
        *countRepaired = std::any_of(report.repaired.begin(), report.repaired.end(),
                                     [](const auto& r) { return r.key == kSaveRevisionKey; });
    if (!report.ok) {
        eng::log::error("SavedGame: the {} is not a record; not used", what);
        return false;
    }
    if (!report.repaired.empty() || !report.unknownKeys.empty() || !report.missingKeys.empty())
        eng::log::warn("SavedGame: {} read with {} values repaired, {} keys missing, {} unknown keys ignored", what,
                       report.repaired.size(), report.missingKeys.size(), report.unknownKeys.size());
    if (!report.repaired.empty()) {
        auto& s = services();
        const std::string where = s.backend
                                      ? s.backend->keepAside(kRecordClass, recordId, stored,
                                                             std::string("repaired on load: ") + repairsText(report))
                                      : std::string();
        if (where.empty())
            eng::log::error("SavedGame: the {} needed repairs ({}) and could not be kept aside as it was", what,
                            repairsText(report));
        else
            eng::log::warn("SavedGame: the {} needed repairs ({}); the record as it was is kept aside in {}", what,
                           repairsText(report), where);
    }
    return true;
}

void SavedGame::onLoadAnswer(int seq, const std::string& recordId, bool retry, const svc::LoadAnswer& a) {
    if (seq != loadSeq_) {
        eng::log::info("SavedGame: answer to a load that a newer load replaced; ignored");
        return;
    }
    answeredLoad_ = seq;

    if (a.found()) {
        auto record = std::make_shared<Savegame>();
        if (readInto(*record, withPurchasesOfLive(*a.record, recordId), recordId, "stored record")) {
            record->set_id(recordId);
            adopt(record, false);
            queueRecord(*record, takeStaleKept());
            gload = 1;
            eng::log::debug("SavedGame: record loaded, thelevel {}", record->thelevel());
            pendingDiamonds();
            eng::log::debug("SavedGame: loaded");
            return;
        }
    } else if (a.cached) {
        auto record = std::make_shared<Savegame>();
        bool countRepaired = false;
        if (readInto(*record, withPurchasesOfLive(*a.cached, recordId), recordId, "cached copy", &countRepaired)) {
            record->set_id(recordId);
            const bool stale = staleReload_;
            adopt(record, false);
            gload = 1;
            eng::log::debug("SavedGame: backend answered \"{}\" (status {}); playing on with the cached copy", a.error,
                            a.httpStatus);
            // The backend's copy is lost: the device's goes back at once, so that two copies stand again.
            if (stale) {
                queueRecord(*record, takeStaleKept());  // with what this game carried onto it
            } else if (a.backendHoldsNone()) {
                eng::log::warn(
                    "SavedGame: the backend holds no readable copy of the record; this device's copy is "
                    "written back");
                queueRecord(*record);
            } else if (countRepaired) {
                // The stored count stood in the way of every save: the repaired one goes back now.
                eng::log::warn("SavedGame: the cached copy's count of saves was repaired; it is written back");
                queueRecord(*record);
            }
            pendingDiamonds();
            return;
        }
    } else if (a.httpStatus == 404) {
        // No record for this player: a new one, with the progress as it stands, named first.
        auto record = newRecord(recordId);
        adopt(record, false);
        queueRecord(*record, takeStaleKept());
        gload = 1;
        eng::log::debug("SavedGame: no stored record; a new one was made");
        return;
    }

    if (staleReload_) {
        // Nothing to take: the saves wait (their purchases stay pending with the store) and the
        // load is asked for again in a few seconds.
        eng::log::warn("SavedGame: the stored record could not be read (\"{}\", status {}); saves wait for it", a.error,
                       a.httpStatus);
        return;
    }

    // Out of reach or failing, nothing to go on: a record that stays on this device.
    if (retry && state.so && state.soMadeOffline) {
        eng::log::debug("SavedGame: backend still answers \"{}\" (status {}); the record stays on this device", a.error,
                        a.httpStatus);
        return;
    }
    eng::log::debug(
        "SavedGame: backend answered \"{}\" (status {}) with no copy; a new record stays on this device "
        "until a load succeeds",
        a.error, a.httpStatus);
    adopt(newRecord(recordId), true);
    gload = 1;
}

std::shared_ptr<Savegame> SavedGame::newRecord(const std::string& recordId) {
    auto record = std::make_shared<Savegame>();
    record->set_id(recordId);
    record->set_GameID(backendPlayerKey);
    record->set_alias(backendPlayerName);
    return record;
}

svc::Json SavedGame::withPurchasesOfLive(const svc::Json& stored, const std::string& recordId) {
    if (!state.so) return stored;
    const bool sameRecord = state.so->id() == recordId;
    if (!(sameRecord && (state.soMadeOffline || staleReload_)) && !(joiningGuest_ && !sameRecord)) return stored;
    svc::Json merged = stored;
    const svc::Json live(state.so->toJson());
    const CarriedPurchases carried = carryPurchases(merged, live);
    if (!sameRecord) {
        eng::log::warn(
            "SavedGame: the player's record replaces the one played as a guest; {} store purchase(s) ({} "
            "diamonds) of the guest's that it lacked are carried onto it",
            carried.purchases, balanceText(carried.diamonds));
    } else if (staleReload_) {
        // This game's record goes aside as it stands (its refused saves are aside already).
        auto& s = services();
        const std::string where =
            s.backend ? s.backend->keepAside(kRecordClass, recordId, live, "stale game's record") : std::string();
        eng::log::warn(
            "SavedGame: another game saved the record since this one loaded it; the stored record is taken, "
            "{} store purchase(s) ({} diamonds) of this game's are carried onto it, and this game's record "
            "is kept aside in {}",
            carried.purchases, balanceText(carried.diamonds),
            where.empty() ? "no place (it could not be kept)" : where);
    } else if (carried.purchases > 0) {
        eng::log::warn(
            "SavedGame: the backend's record replaces the one made out of reach; its {} store purchase(s) "
            "({} diamonds) are carried over",
            carried.purchases, balanceText(carried.diamonds));
    }
    return merged;
}

void SavedGame::onStale(const std::string& id, std::vector<svc::GameBackend::Kept> kept) {
    if (!state.so || state.so->id() != id || state.soMadeOffline) return;
    for (auto& k : kept) staleKept_.push_back(std::move(k));
    if (staleReload_) return;
    staleReload_ = true;
    eng::log::warn(
        "SavedGame: a save was refused: another game saved the record since this one loaded it; taking the "
        "stored record");
    startLoad(false);
}

std::function<void()> SavedGame::takeStaleKept() {
    staleReload_ = false;
    if (staleKept_.empty()) return {};
    return [told = std::exchange(staleKept_, {})] {
        for (const auto& k : told)
            if (k) k();
    };
}

void SavedGame::adopt(std::shared_ptr<Savegame> record, bool madeOffline) {
    state.so = std::move(record);
    state.soMadeOffline = madeOffline;
    offlineKept_ = false;
    joiningGuest_ = false;
    takeSnapshot();
    auto waiting = std::move(whenInHand_);
    whenInHand_.clear();
    for (auto& fn : waiting) fn();
}

void SavedGame::whenRecordInHand(std::function<void()> fn) {
    if (state.so || !current_) {
        if (!current_) eng::log::warn("SavedGame: no loader; a step waiting for the save record runs at once");
        fn();
        return;
    }
    current_->whenInHand_.push_back(std::move(fn));
}

void SavedGame::saveThen(std::function<void()> kept) {
    if (!current_ || !state.so) {
        eng::log::warn("SavedGame: save asked for before a save record is in hand; not queued");
        return;
    }
    current_->queueRecord(*state.so, std::move(kept));
}

// ---------------------------------------------------------------- pending diamonds

void SavedGame::pendingDiamonds() {
    Savegame& record = so();
    if (countRunning_ && countRunning_()) {
        eng::log::debug("SavedGame: a diamond count is running; pending diamonds left as they are");
        return;
    }
    if (!(record.globalcurrencyback() > 0)) return;
    record.set_globalcurrency(record.globalcurrency() + record.globalcurrencyback());
    auto& text = Savegame::state.setCurrencyText;
    if (text) text(balanceText(record.globalcurrency()));
    queueRecord(record);
    clearPendingAt_ = frameNow() + kClearPendingFrames;
}

void SavedGame::globalcurrencyback0() {
    Savegame& record = so();
    record.set_globalcurrencyback(0);
    queueRecord(record);
}

// ---------------------------------------------------------------- saves

void SavedGame::queueRecord(Savegame& record, std::function<void()> kept) {
    if (!state.so || &record != state.so.get()) {
        eng::log::info("SavedGame: save asked for before a save record is in hand; not queued");
        return;
    }
    takeSnapshot();
    if (!record.id()) {
        eng::log::error("SavedGame: the live record has no id; not queued");
        return;
    }
    auto& s = services();
    if (!s.backend) {
        eng::log::error("SavedGame: no backend client; save not queued");
        return;
    }
    if (staleReload_) {
        // Made from a record another game has saved over: it waits for the stored one.
        if (kept) staleKept_.push_back(std::move(kept));
        return;
    }
    // Each save counts one more than the record it was made from.
    record.set_saverevision(record.saverevision() + 1);
    if (state.soMadeOffline) {
        // Kept on this device so that nothing of the play is lost; it reaches the backend only
        // where the backend holds no record of the player.
        eng::log::debug("SavedGame: the record made out of reach is kept on this device; trying to load again");
        s.backend->queueUpload(kRecordClass, *record.id(), snapshot_,
                               offlineKept_ ? svc::UploadRule::OnlyIfNone : svc::UploadRule::NewOnlyIfNone,
                               std::move(kept));
        offlineKept_ = true;
        retryLoad();
        return;
    }
    s.backend->queueUpload(kRecordClass, *record.id(), snapshot_, svc::UploadRule::Replace, std::move(kept));
}

void SavedGame::retryLoad() {
    if (guestAwaitingLogin()) {
        retryLogin();
        return;
    }
    if (loadInFlight()) return;
    if (loadSeq_ > 0 && frameNow() - lastLoadFrame_ < kRetryFrames) return;
    startLoad(true);
}

// The live record is the guest's, and a game-service player is signed in whose login has not
// reached the backend yet (out of reach, or failing): the login is asked for again, now and
// then, so that the guest's record joins the player's as soon as the backend answers.
bool SavedGame::guestAwaitingLogin() const {
    if (!state.so || !backendPlayerKey || backendPlayerKey->empty() || !services().backend) return false;
    const auto current = services().backend->currentPlayer();  // asked every frame: nothing copied but the pointer
    return current->isGuest() && state.so->id() == current->id();
}

void SavedGame::retryLogin() {
    if (loginInFlight_ || loadInFlight() || frameNow() - lastLoginFrame_ < loginRetryFrames_) return;
    eng::log::debug("SavedGame: logging in to the backend again (the record in hand is the guest's)");
    backendLogin(true);
}

void SavedGame::takeSnapshot() { fillProgressValues(progressSeen_); }

// At most one save a frame, after any change of progress the player would mind losing: with the
// record saved only at a few set moments, a player below level 8 (who never spends a heart)
// lost a whole session to a killed app.
void SavedGame::onFrame() {
    if (clearPendingAt_ && frameNow() >= *clearPendingAt_) {
        clearPendingAt_.reset();
        globalcurrencyback0();
    }
    if (!state.so) return;
    if (state.soMadeOffline || guestAwaitingLogin()) retryLoad();
    if (staleReload_ && !loadInFlight() && frameNow() - lastLoadFrame_ >= kRetryFrames) startLoad(false);
    fillProgressValues(now_);
    if (now_ == progressSeen_) return;
    eng::log::debug("SavedGame: progress changed; saving");
    queueRecord(*state.so);
}

}  // namespace orv

namespace orv::ingame {
Savegame& so() { return SavedGame::so(); }
}  // namespace orv::ingame
