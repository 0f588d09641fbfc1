// The local game backend: answers come later, logins are stable, uploads survive restarts and
// kills, and each state the game must handle answers as the game expects.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <spdlog/spdlog.h>

#include "TestSupport.h"
#include "services/LocalGameBackend.h"

namespace {

using svc::BackendMode;
using svc::Json;
using svc::LoadAnswer;
using svc::LocalGameBackend;
using svctest::levelOf;

class Backend : public svctest::DataDirTest {
protected:
    std::unique_ptr<LocalGameBackend> open(BackendMode mode = BackendMode::Reachable) {
        auto b = std::make_unique<LocalGameBackend>(dir, mode, log);
        b->setup("GAMEID0123456789", "GAMEKEY012345678", "0.01");
        b->setPlayerClass("CustomPlayer", {"alias", "GameID"});
        return b;
    }
    // Runs frames until the answer comes (at most `limit`), and returns it.
    LoadAnswer loadNow(LocalGameBackend& b, const std::string& id, int limit = 200) {
        std::optional<LoadAnswer> got;
        b.load("Savegame", id, [&](const LoadAnswer& a) { got = a; });
        for (int i = 0; i < limit && !got; ++i) step();
        EXPECT_TRUE(got.has_value()) << "no answer within " << limit << " frames";
        return got.value_or(LoadAnswer{});
    }
    std::string loginNow(LocalGameBackend& b, const std::string& key) {
        std::optional<svc::LoginAnswer> got;
        b.login(key, [&](const svc::LoginAnswer& a) { got = a; });
        for (int i = 0; i < 5 && !got; ++i) step();
        EXPECT_TRUE(got && got->ok) << (got ? got->error : "no answer");
        return got && got->ok ? got->player->id() : std::string();
    }
    static Json record(int level) {
        Json j = Json::object();
        j["thelevel"] = level;
        j["alias"] = "Guest Player";
        return j;
    }
    svc::CallLog log;
};

TEST_F(Backend, AnswersArriveOnALaterFrameNeverInsideTheCall) {
    auto b = open();
    b->putServerRecord("Savegame", b->currentPlayerId(), record(3));
    bool loginAnswered = false, loadAnswered = false;
    b->login("player-key", [&](const svc::LoginAnswer&) { loginAnswered = true; });
    b->load("Savegame", "whatever", [&](const LoadAnswer&) { loadAnswered = true; });
    EXPECT_FALSE(loginAnswered);
    EXPECT_FALSE(loadAnswered);
    step();
    EXPECT_TRUE(loginAnswered);
    EXPECT_TRUE(loadAnswered);
}

TEST_F(Backend, TheSameKeyGivesTheSamePlayerAcrossRestarts) {
    std::string first, other, guest;
    {
        auto b = open();
        guest = b->currentPlayerId();
        EXPECT_TRUE(b->currentPlayer()->isGuest());
        first = loginNow(*b, "key-one");
        EXPECT_NE(first, guest);
        EXPECT_EQ(b->currentPlayerId(), first);
        other = loginNow(*b, "key-two");
        EXPECT_NE(other, first);
        EXPECT_EQ(loginNow(*b, "key-one"), first);
    }
    auto again = open();
    EXPECT_EQ(loginNow(*again, "key-two"), other);
    EXPECT_EQ(loginNow(*again, "key-one"), first);
}

// A server file rebuilt without its players (damaged, set aside, started afresh): the device
// knows the player of each key it logged in with, and the login finds that player again; a key
// the device never logged in with gets a new player as before.
TEST_F(Backend, ALoginOnAServerThatLostItsPlayersFindsThePlayerThisDeviceKnew) {
    std::string first;
    {
        auto b = open();
        first = loginNow(*b, "key-one");
    }
    for (const char* side : {"", "-wal", "-shm"}) std::filesystem::remove(dir + "/backend-server.sqlite" + side);
    auto b = open();
    EXPECT_EQ(loginNow(*b, "key-one"), first);
    EXPECT_NE(loginNow(*b, "key-three"), first);
    EXPECT_EQ(loginNow(*b, "key-one"), first) << "and the server holds it again";
}

// The guest's records on this device join the player's at the first login that reaches the
// backend: taken whole where the backend holds none (and a guest's save still on its way lands
// on the player's record), carried by the merge where it holds one, the guest's kept aside;
// either way the device lets the guest's copies go.
TEST_F(Backend, TheGuestsRecordsJoinThePlayersAtTheFirstLoginThatReachesTheBackend) {
    struct Case {
        const char* what;
        bool backendHolds;
    };
    for (const Case& c : {Case{"the backend holds none", false}, Case{"the backend holds one", true}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::string player;
        if (c.backendHolds) {
            {
                auto other = open();
                player = loginNow(*other, "key-one");
                other->putServerRecord("Savegame", player, record(30));
            }
            for (const char* side : {"", "-wal", "-shm"})
                std::filesystem::remove(dir + "/backend-client.sqlite" + side);  // this device never saw it
        }
        auto b = open(BackendMode::OfflineNoCache);
        int merges = 0;
        b->setMergeRefused([&merges](const std::string&, const Json& stored,
                                     const Json& refused) -> std::optional<svc::GameBackend::Merged> {
            ++merges;
            Json merged = stored;
            merged["carried"] = refused["thelevel"];
            return svc::GameBackend::Merged{merged, "the guest's level"};
        });
        const std::string guest = b->currentPlayerId();
        b->queueUpload("Savegame", guest, record(3), svc::UploadRule::NewOnlyIfNone);
        step(3);
        b->setMode(BackendMode::Reachable);
        std::optional<svc::LoginAnswer> got;
        b->login("key-one", [&](const svc::LoginAnswer& a) { got = a; });
        for (int i = 0; i < 5 && !got; ++i) step();
        ASSERT_TRUE(got && got->ok);
        const std::string id = got->player->id();
        if (c.backendHolds) {
            EXPECT_EQ(id, player);
        }
        EXPECT_EQ(got->guestJoined, c.backendHolds ? svc::GuestJoin::Carried : svc::GuestJoin::TakenWhole);
        EXPECT_FALSE(b->cachedRecord("Savegame", guest).has_value()) << "the guest's copy is let go";
        auto server = b->serverRecord("Savegame", id);
        ASSERT_TRUE(server.has_value());
        int keptAside = 0;
        for (const auto& k : b->keptAside()) keptAside += k.id == guest && k.reason == "guest record";
        if (c.backendHolds) {
            EXPECT_EQ((*server)["thelevel"], 30) << "the backend's record stays";
            EXPECT_EQ((*server)["carried"], 3);
            EXPECT_EQ(merges, 1);
            EXPECT_EQ(keptAside, 1);
        } else {
            EXPECT_EQ((*server)["thelevel"], 3) << "taken whole";
            EXPECT_EQ(levelOf(b->cachedRecord("Savegame", id)), 3);
            EXPECT_EQ(keptAside, 0);
            b->queueUpload("Savegame", guest, record(4));  // on its way as the login answered
            step(5);
            EXPECT_EQ(levelOf(b->serverRecord("Savegame", id)), 4);
            EXPECT_FALSE(b->serverRecord("Savegame", guest).has_value());
        }
        // A later login finds nothing more to join.
        EXPECT_EQ(loginNow(*b, "key-one"), id);
        EXPECT_EQ(merges, c.backendHolds ? 1 : 0);
    }
}

TEST_F(Backend, TheGuestPlayerAndThePlayerFieldsAreKeptAcrossRestarts) {
    std::string guest, logged;
    {
        auto b = open();
        guest = b->currentPlayerId();
        auto keep = b->currentPlayer();
        keep->setGameId("Guest ID");
        logged = loginNow(*b, "key-one");
        b->currentPlayer()->setGameId("key-one");
        keep->setAlias("still writable after login");
    }
    auto b = open();
    // The player logged in last is current again, with the GameID the game gave it.
    EXPECT_EQ(b->currentPlayerId(), logged);
    EXPECT_EQ(b->currentPlayer()->gameId(), "key-one");
    EXPECT_EQ(b->currentPlayer()->playerClass(), "CustomPlayer");
    EXPECT_FALSE(b->currentPlayer()->alias().has_value());
}

TEST_F(Backend, AFailedLoginLeavesTheCurrentPlayer) {
    for (auto mode : {BackendMode::LoginFailing, BackendMode::OfflineCached, BackendMode::OfflineNoCache}) {
        auto b = open(mode);
        const auto before = b->currentPlayerId();
        std::optional<svc::LoginAnswer> got;
        b->login("key-one", [&](const svc::LoginAnswer& a) { got = a; });
        step();
        ASSERT_TRUE(got) << svc::toString(mode);
        EXPECT_FALSE(got->ok);
        EXPECT_FALSE(got->error.empty());
        EXPECT_EQ(b->currentPlayerId(), before);
    }
}

// Every answer of a load that the game must handle, with and without a cached copy.
struct LoadCase {
    const char* name;
    bool serverHasRecord;
    bool clientHasCache;
    BackendMode mode;
    bool found;
    int status;
    bool cached;
};

class BackendLoad : public Backend, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(BackendLoad, AnswersAsTheGameExpects) {
    const auto& c = GetParam();
    auto b = open();
    const std::string id = b->currentPlayerId();
    if (c.clientHasCache) {
        // A copy reaches the cache the ordinary way: a load that found it.
        b->putServerRecord("Savegame", id, record(7));
        ASSERT_TRUE(loadNow(*b, id).found());
        if (!c.serverHasRecord) b->putServerRecord("Savegame", "elsewhere", record(0));
    }
    if (c.serverHasRecord) b->putServerRecord("Savegame", id, record(9));
    if (c.clientHasCache && !c.serverHasRecord) {
        // The server lost it since: a fresh server file, the client keeps its cache.
        b.reset();
        std::filesystem::remove(std::filesystem::path(dir) / "backend-server.sqlite");
        std::filesystem::remove(std::filesystem::path(dir) / "backend-server.sqlite-wal");
        std::filesystem::remove(std::filesystem::path(dir) / "backend-server.sqlite-shm");
        b = open();
    }
    b->setMode(c.mode);
    const auto a = loadNow(*b, id);
    EXPECT_EQ(a.found(), c.found);
    EXPECT_EQ(a.httpStatus, c.status);
    EXPECT_EQ(a.cached.has_value(), c.cached);
    if (c.found) {
        EXPECT_EQ(a.record->at("thelevel"), 9);
        EXPECT_TRUE(a.error.empty());
    } else {
        EXPECT_FALSE(a.error.empty());
    }
    if (c.cached) {
        EXPECT_EQ(a.cached->at("thelevel"), 7);
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, BackendLoad,
    ::testing::Values(LoadCase{"Found", true, false, BackendMode::Reachable, true, 0, false},
                      LoadCase{"FoundSlow", true, false, BackendMode::Slow, true, 0, false},
                      LoadCase{"NotFoundNoCache", false, false, BackendMode::Reachable, false, 404, false},
                      LoadCase{"NotFoundWithCache", false, true, BackendMode::Reachable, false, 404, true},
                      LoadCase{"NoRecordModeNoCache", true, false, BackendMode::NoRecord, false, 404, false},
                      LoadCase{"NoRecordModeWithCache", true, true, BackendMode::NoRecord, false, 404, true},
                      LoadCase{"OfflineWithCache", true, true, BackendMode::OfflineCached, false, 0, true},
                      LoadCase{"OfflineNothingCached", true, false, BackendMode::OfflineCached, false, 0, false},
                      LoadCase{"OfflineCacheWithheld", true, true, BackendMode::OfflineNoCache, false, 0, false},
                      LoadCase{"LoginFailingStillLoads", true, false, BackendMode::LoginFailing, true, 0, false}),
    [](const ::testing::TestParamInfo<LoadCase>& p) { return std::string(p.param.name); });

TEST_F(Backend, SlowModeAnswersOnlyAfterItsFrames) {
    auto b = open(BackendMode::Slow);
    b->setSlowFrames(40);
    bool answered = false;
    b->load("Savegame", "x", [&](const LoadAnswer&) { answered = true; });
    step(39);
    EXPECT_FALSE(answered);
    step();
    EXPECT_TRUE(answered);
}

TEST_F(Backend, SlowModeUploadsLateButKeepsTheCopyAtOnce) {
    auto b = open(BackendMode::Slow);
    b->setSlowFrames(40);
    b->queueUpload("Savegame", "slow", record(6));
    EXPECT_EQ(b->cachedRecord("Savegame", "slow")->at("thelevel"), 6);
    step(39);
    EXPECT_FALSE(b->serverRecord("Savegame", "slow"));
    step();
    EXPECT_EQ(b->serverRecord("Savegame", "slow")->at("thelevel"), 6);
}

// The writer keeps the copy on the device, then sends it on: by the end of the frame both hold it.
TEST_F(Backend, AQueuedCopyIsCachedThenSentInItsFrame) {
    auto b = open();
    const auto id = b->currentPlayerId();
    b->queueUpload("Savegame", id, record(4));
    step();
    EXPECT_EQ(b->cachedRecord("Savegame", id)->at("thelevel"), 4);
    EXPECT_EQ(b->serverRecord("Savegame", id)->at("thelevel"), 4);
    EXPECT_EQ(b->queuedUploads(), 0);
}

TEST_F(Backend, AQueuedUploadSurvivesARestartAndLands) {
    std::string id;
    {
        auto b = open(BackendMode::OfflineCached);
        id = b->currentPlayerId();
        b->queueUpload("Savegame", id, record(1));
        b->queueUpload("Savegame", id, record(2));
        b->queueUpload("Savegame", "other", record(8));
        step(5);                           // unreachable: nothing lands
        EXPECT_EQ(b->queuedUploads(), 2);  // the newest copy of each record
    }
    {
        auto b = open();  // the process starts again, reachable now
        EXPECT_EQ(b->queuedUploads(), 2);
        step(3);
        EXPECT_EQ(b->queuedUploads(), 0);
        ASSERT_TRUE(b->serverRecord("Savegame", id));
        EXPECT_EQ(b->serverRecord("Savegame", id)->at("thelevel"), 2);  // the last copy wins
        EXPECT_EQ(b->serverRecord("Savegame", "other")->at("thelevel"), 8);
    }
}

TEST_F(Backend, ALoadRightAfterAQueueSeesTheQueuedCopy) {
    auto b = open();
    const auto id = b->currentPlayerId();
    b->putServerRecord("Savegame", id, record(1));
    ASSERT_TRUE(loadNow(*b, id).found());
    b->queueUpload("Savegame", id, record(5));
    const auto a = loadNow(*b, id);  // asked before the upload's own turn
    ASSERT_TRUE(a.found());
    EXPECT_EQ(a.record->at("thelevel"), 5);
}

TEST_F(Backend, ARecordMadeOfflineNeverReplacesOneTheServerHolds) {
    auto b = open(BackendMode::OfflineNoCache);
    const auto id = b->currentPlayerId();
    b->putServerRecord("Savegame", id, record(30));  // progress the device could not reach
    auto a = loadNow(*b, id);
    ASSERT_FALSE(a.found());
    ASSERT_FALSE(a.cached);
    b->queueUpload("Savegame", id, record(0));  // a later save point of the fresh record
    b->setMode(BackendMode::Reachable);
    step(3);
    EXPECT_EQ(b->serverRecord("Savegame", id)->at("thelevel"), 30);
    EXPECT_EQ(b->refusedUploads(), 1);
    EXPECT_EQ(b->queuedUploads(), 0);
    // Once the stored record has been loaded, the device's saves replace it as usual.
    ASSERT_TRUE(loadNow(*b, id).found());
    b->queueUpload("Savegame", id, record(31));
    step(3);
    EXPECT_EQ(b->serverRecord("Savegame", id)->at("thelevel"), 31);
}

TEST_F(Backend, ARecordMadeOfflineForANewPlayerLandsWhenReachable) {
    auto b = open(BackendMode::OfflineNoCache);
    const auto id = b->currentPlayerId();
    b->queueUpload("Savegame", id, record(2));
    b->setMode(BackendMode::Reachable);
    step(3);
    ASSERT_TRUE(b->serverRecord("Savegame", id));
    EXPECT_EQ(b->refusedUploads(), 0);
}

TEST_F(Backend, AnUnreadableStoredRecordIsReportedAndKeptAside) {
    svctest::LogCapture capture;
    auto b = open();
    const auto id = b->currentPlayerId();
    b->putServerRecord("Savegame", id, Json("{\"thelevel\": 4, broken"));
    const auto a = loadNow(*b, id);
    EXPECT_FALSE(a.found());
    EXPECT_NE(a.httpStatus, 404);  // not "no record": the game must not take it for a new player
    EXPECT_NE(a.httpStatus, 0);
    EXPECT_EQ(b->recordsKeptAside(), 1);
    EXPECT_NE(capture.text().find("unreadable"), std::string::npos);
    // The broken text is still there for a person to look at.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((std::filesystem::path(dir) / "backend-server.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT data FROM kept_aside", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "{\"thelevel\": 4, broken");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(Backend, AnUnreadableClientFileIsMovedAsideAndAFreshOneUsed) {
    const auto path = std::filesystem::path(dir) / "backend-client.sqlite";
    {
        std::ofstream out(path, std::ios::binary);
        out << "this is not a database, but somebody's bytes";
    }
    auto b = open();
    EXPECT_TRUE(std::filesystem::exists(path.string() + ".unreadable-1"));
    std::ifstream in(path.string() + ".unreadable-1");
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "this is not a database, but somebody's bytes");
    b->queueUpload("Savegame", b->currentPlayerId(), record(1));
    step(3);
    EXPECT_TRUE(b->serverRecord("Savegame", b->currentPlayerId()));
}

TEST_F(Backend, AnswersOfABackendThatIsGoneDoNotRun) {
    bool answered = false;
    {
        auto b = open();
        b->load("Savegame", "x", [&](const LoadAnswer&) { answered = true; });
    }
    step(3);
    EXPECT_FALSE(answered);
}

TEST_F(Backend, ModesAreReadFromTheirNames) {
    struct Case {
        const char* text;
        std::optional<BackendMode> mode;
    };
    for (const Case& c :
         {Case{"reachable", BackendMode::Reachable}, Case{"no-record", BackendMode::NoRecord},
          Case{"offline-cached", BackendMode::OfflineCached}, Case{"offline", BackendMode::OfflineNoCache},
          Case{"slow", BackendMode::Slow}, Case{"login-failing", BackendMode::LoginFailing},
          Case{"Offline", std::nullopt}, Case{"", std::nullopt}}) {
        EXPECT_EQ(svc::parseBackendMode(c.text), c.mode) << c.text;
        if (c.mode) {
            EXPECT_STREQ(svc::toString(*c.mode), c.text);
        }
    }
}

// A kill at any moment: both files stay readable and the last queued copy is in one of them.
TEST_F(Backend, AKillAtAnyMomentLosesNoQueuedCopy) {
    int lastConfirmed = -1;
    for (int round = 0; round < 6; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            {
                svc::CallLog childLog;
                spdlog::set_level(spdlog::level::off);
                LocalGameBackend b(dir, BackendMode::Reachable, childLog);
                for (int n = lastConfirmed + 1; n < lastConfirmed + 100000; ++n) {
                    Json j = record(n);
                    j["padding"] = std::string(2000, 'x');  // a record about the game's size
                    b.queueUpload("Savegame", "kill-test", j);
                    eng::Loop::current().step();  // the frame ends once the writer has kept it
                    if (write(fds[1], &n, sizeof n) != sizeof n) _exit(2);  // n is on disk now
                }
            }
            _exit(0);
        }
        close(fds[1]);
        const auto started = std::chrono::steady_clock::now();
        const auto runFor = std::chrono::milliseconds(40 + 37 * round);
        int n = 0;
        while (std::chrono::steady_clock::now() - started < runFor && read(fds[0], &n, sizeof n) == sizeof n)
            lastConfirmed = n;
        kill(pid, SIGKILL);
        while (read(fds[0], &n, sizeof n) == sizeof n) lastConfirmed = n;  // written before the kill
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before the kill";

        auto b = open();  // both files open, pass their integrity check and answer
        auto cached = b->cachedRecord("Savegame", "kill-test");
        auto stored = b->serverRecord("Savegame", "kill-test");
        const int inCache = cached ? cached->at("thelevel").get<int>() : -1;
        const int onServer = stored ? stored->at("thelevel").get<int>() : -1;
        EXPECT_GE(std::max(inCache, onServer), lastConfirmed) << "round " << round;
        EXPECT_LE(onServer, inCache) << "the server is never ahead of the device's copy";
        b.reset();
        for (const char* f : {"backend-server.sqlite", "backend-client.sqlite"}) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open((std::filesystem::path(dir) / f).c_str(), &db), SQLITE_OK);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
            ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
            EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") << f;
            sqlite3_finalize(st);
            sqlite3_close(db);
        }
    }
    EXPECT_GT(lastConfirmed, 0);
}

}  // namespace
