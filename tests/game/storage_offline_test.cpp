// Play while the backend is out of reach is kept: the record made then is kept on the device, so
// a kill loses none of it; after a restart still out of reach the progress is there; once the
// backend answers, the record is uploaded where the backend holds none, and where it holds one
// the backend's record wins and the one made out of reach is kept aside. The same holds for a
// record played as the guest on a device that never reached the backend: it joins the player's.

#include "tests/game/savedgame_fixture.h"
#include "tests/support/FaultVfs.h"

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace {

using namespace savedgametest;

// What the shop's credit of a pack does to the live record (the store told, the save kept).
void credit(const char* txn, double diamonds) {
    Savegame& r = SavedGame::so();
    r.creditedpurchases().add({txn, "diamond2", diamonds, true});
    r.set_globalcurrency(r.globalcurrency() + diamonds);
    r.set_globalcurrencybought(r.globalcurrencybought() + diamonds);
}

struct OfflineRun {
    const char* name;
    bool backendHolds;  // the backend holds a record of the player (from another device)
};

void PrintTo(const OfflineRun& c, std::ostream* os) { *os << c.name; }

class OfflinePlay : public SavedGameTest, public ::testing::WithParamInterface<OfflineRun> {};

TEST_P(OfflinePlay, IsKeptThroughAKillAndReachesTheBackendByItsRule) {
    const OfflineRun& c = GetParam();
    const std::string id = loggedInId({});
    if (c.backendHolds)
        backend().putServerRecord("Savegame", id, recordOf({{"thelevel", 30}, {"globalcurrency", 300}}));
    endRun();

    // The player's process: out of reach, plays, and is killed outright.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        nextRun({.mode = BackendMode::OfflineNoCache});
        if (!stepUntilLoaded() || !SavedGame::state.soMadeOffline) ::_exit(3);
        SavedGame::so().set_thelevel(2);
        SavedGame::so().set_levelstarsnum(1, 3);
        SavedGame::so().set_levelscore(1, 1500);
        step(2);  // the frame's save
        ::raise(SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the player's process ended with " << WEXITSTATUS(status);

    // Still out of reach: the play is there.
    nextRun({.mode = BackendMode::OfflineCached});
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_EQ(SavedGame::so().thelevel(), 2);
    EXPECT_EQ(SavedGame::so().levelstarsnum(1), 3);
    EXPECT_EQ(SavedGame::so().levelscore(1), 1500);
    SavedGame::so().set_levelstarsnum(2, 1);  // more play on the copy
    step(2);

    // The backend answers.
    LogCapture log;
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    step(5);
    auto server = stored();
    ASSERT_TRUE(server.has_value());
    if (!c.backendHolds) {
        EXPECT_EQ(SavedGame::so().levelscore(1), 1500) << "uploaded: the backend held none";
        EXPECT_EQ((*server)["level1score"], 1500);
        EXPECT_EQ((*server)["level2starsnum"], 1);
        EXPECT_EQ(backend().refusedUploads(), 0);
        return;
    }
    EXPECT_EQ(SavedGame::so().thelevel(), 30) << "the backend's record wins";
    EXPECT_EQ((*server)["thelevel"], 30);
    EXPECT_EQ((*server)["globalcurrency"], 300);
    bool kept = false;
    for (const auto& k : backend().keptAside())
        kept = kept || (k.reason == "refused upload" && Json::parse(k.data)["level1score"] == 1500 &&
                        Json::parse(k.data)["level2starsnum"] == 1);
    EXPECT_TRUE(kept) << "the record made out of reach is kept aside";
    EXPECT_TRUE(log.has("the one made out of reach is kept aside")) << log.text();
}

// Diamonds bought while the backend was out of reach, on a device with no copy of the record
// (a new device, a reinstall): when the backend answers with a record of its own, that record
// wins, and the purchases of the one made out of reach are carried onto it, each once.
struct OfflineBuy {
    const char* name;
    bool killed;    // the game is killed out of reach, the backend answers in a later start
    bool diskFull;  // the device could not keep the purchase's save when the backend answered
};

void PrintTo(const OfflineBuy& c, std::ostream* os) { *os << c.name; }

class OfflinePurchase : public SavedGameTest, public ::testing::WithParamInterface<OfflineBuy> {};

TEST_P(OfflinePurchase, IsCarriedOntoTheBackendsRecordOnce) {
    const OfflineBuy& c = GetParam();
    const std::string id = loggedInId({});
    backend().putServerRecord(
        "Savegame", id,
        recordOf({{"thelevel", 30},
                  {"globalcurrency", 300},
                  {"globalcurrencybought", 100},
                  {"creditedpurchases",
                   Json::array(
                       {{{"id", "GPA.elsewhere"}, {"product", "diamond1"}, {"diamonds", 100.0}, {"done", true}}})}}));
    LogCapture log;
    nextRun({.mode = BackendMode::OfflineNoCache});
    ASSERT_TRUE(stepUntilLoaded());
    ASSERT_TRUE(SavedGame::state.soMadeOffline);
    credit("GPA.offline.1", 230);
    SavedGame::so().set_levelstarsnum(1, 3);  // other play, which the backend's record outweighs
    step(2);
    if (c.killed) {
        nextRun({.mode = BackendMode::OfflineCached});
        ASSERT_TRUE(stepUntilLoaded());
        ASSERT_EQ(SavedGame::so().globalcurrency(), 230) << "the play out of reach is kept on the device";
        credit("GPA.offline.2", 50);  // bought on the kept copy, still out of reach
        step(2);
        nextRun({});
    } else {
        auto& disk = orv::test::FaultVfs::install();
        if (c.diskFull) {
            disk.fail(orv::test::DiskFault::Full, "backend-");
            credit("GPA.offline.2", 50);  // its save waits in memory
            step(2);
        }
        backend().setMode(BackendMode::Reachable);
        for (int i = 0; i < 30 * 20 && SavedGame::so().thelevel() != 30; ++i) step();
        disk.heal();
    }
    for (int i = 0; i < 30 * 20 && SavedGame::so().thelevel() != 30; ++i) step();
    ASSERT_EQ(SavedGame::so().thelevel(), 30) << "the backend's record reaches the game";
    step(10);
    const double carried = c.killed || c.diskFull ? 280 : 230;
    EXPECT_EQ(SavedGame::so().thelevel(), 30) << "the backend's record wins";
    EXPECT_EQ(SavedGame::so().levelstarsnum(1), 0);
    EXPECT_EQ(SavedGame::so().globalcurrency(), 300 + carried);
    EXPECT_EQ(SavedGame::so().globalcurrencybought(), 100 + carried);
    EXPECT_TRUE(SavedGame::so().creditedpurchases().find("GPA.offline.1"));
    EXPECT_TRUE(SavedGame::so().creditedpurchases().find("GPA.elsewhere"));
    auto server = stored();
    ASSERT_TRUE(server.has_value());
    EXPECT_EQ((*server)["globalcurrency"], 300 + carried);
    EXPECT_TRUE(log.has("carried over")) << log.text();

    // Nothing is carried twice: more saves, another start, the same balance.
    SavedGame::saveQueued();
    step(10);
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    step(10);
    EXPECT_EQ(SavedGame::so().globalcurrency(), 300 + carried);
    EXPECT_EQ(SavedGame::so().globalcurrencybought(), 100 + carried);
}

INSTANTIATE_TEST_SUITE_P(Runs, OfflinePurchase,
                         ::testing::Values(OfflineBuy{"BackendAnswersInTheSameRun", false, false},
                                           OfflineBuy{"KilledAndStartedAgain", true, false},
                                           OfflineBuy{"ItsSaveWaitingOnAFullDisk", false, true}),
                         [](const auto& row) { return std::string(row.param.name); });

INSTANTIATE_TEST_SUITE_P(Runs, OfflinePlay,
                         ::testing::Values(OfflineRun{"BackendHoldsNone", false}, OfflineRun{"BackendHoldsOne", true}),
                         [](const auto& row) { return std::string(row.param.name); });

// A record made out of reach on a device that never logged in (a new player's first start on a
// plane, a new device or a reinstall offline, or a login that fails) is the guest's: the first
// time the backend answers for the player, it joins the player's record. Where the backend holds
// none, it becomes the player's record whole; where it holds one, that record wins and the
// guest's purchases are carried onto it, each once, the guest record kept aside.
struct GuestRun {
    const char* name;
    BackendMode away;   // how the backend was out of reach while the guest played
    bool backendHolds;  // the backend holds a record of the player (made on another device)
    bool sameRun;       // the backend answers in the same run (else at the next start)
};

void PrintTo(const GuestRun& c, std::ostream* os) { *os << c.name; }

class GuestRecord : public SavedGameTest, public ::testing::WithParamInterface<GuestRun> {};

TEST_P(GuestRecord, JoinsThePlayersRecordWhenTheBackendFirstAnswers) {
    const GuestRun& c = GetParam();
    std::string player;
    if (c.backendHolds) {
        // The player's record, made on another device; this device has never seen it.
        player = loggedInId({});
        backend().putServerRecord(
            "Savegame", player,
            recordOf(
                {{"thelevel", 30},
                 {"globalcurrency", 300},
                 {"globalcurrencybought", 100},
                 {"creditedpurchases",
                  Json::array(
                      {{{"id", "GPA.elsewhere"}, {"product", "diamond1"}, {"diamonds", 100.0}, {"done", true}}})}}));
        endRun();
        for (const char* side : {"", "-wal", "-shm"})
            std::filesystem::remove(std::filesystem::path(dir) / (std::string("backend-client.sqlite") + side));
    }
    // The guest plays: levels 1-3 won, 15 diamonds earned, 2 Steel Balls, two packs bought.
    nextRun({.mode = c.away});
    ASSERT_TRUE(stepUntilLoaded());
    const std::string guest = backend().guestId();
    ASSERT_EQ(currentId(), guest) << "no login has reached the backend";
    Savegame& so = SavedGame::so();
    so.set_thelevel(3);
    for (int n = 1; n <= 2; ++n) so.set_levelstarsnum(n, 3);
    so.set_globalcurrencyearnt(15);
    so.set_globalcurrency(so.globalcurrency() + 15);
    so.set_booster1activated(2);
    credit("GPA.guest.1", 230);
    step(2);
    credit("GPA.guest.2", 100);
    step(2);

    LogCapture log;
    if (c.sameRun) {
        backend().setMode(BackendMode::Reachable);
        for (int i = 0; i < 30 * 30 && currentId() == guest; ++i) step();
        step(30);
    } else {
        nextRun({});
        ASSERT_TRUE(stepUntilLoaded());
        step(10);
    }
    ASSERT_NE(currentId(), guest) << "the player is logged in";
    if (c.backendHolds) {
        EXPECT_EQ(currentId(), player);
    }
    auto expectJoined = [&] {
        const Savegame& now = SavedGame::so();
        EXPECT_TRUE(now.creditedpurchases().find("GPA.guest.1"));
        EXPECT_TRUE(now.creditedpurchases().find("GPA.guest.2"));
        if (c.backendHolds) {
            EXPECT_EQ(now.thelevel(), 30) << "the backend's record wins";
            EXPECT_EQ(now.levelstarsnum(1), 0);
            EXPECT_EQ(now.globalcurrency(), 300 + 330) << "the guest's purchases are carried, once";
            EXPECT_EQ(now.globalcurrencybought(), 100 + 330);
            EXPECT_TRUE(now.creditedpurchases().find("GPA.elsewhere"));
        } else {
            EXPECT_EQ(now.thelevel(), 3) << "the guest record is the player's, whole";
            EXPECT_EQ(now.levelstarsnum(2), 3);
            EXPECT_EQ(now.globalcurrency(), 345);
            EXPECT_EQ(now.globalcurrencyearnt(), 15);
            EXPECT_EQ(now.booster1activated(), 2);
        }
        auto server = stored();
        ASSERT_TRUE(server.has_value());
        EXPECT_EQ((*server)["globalcurrency"], now.globalcurrency());
        EXPECT_EQ((*server)["thelevel"], now.thelevel());
    };
    expectJoined();
    EXPECT_FALSE(log.has(currentId())) << "the record's key stays out of the log";
    EXPECT_FALSE(log.has(guest));
    if (c.backendHolds) {
        bool kept = false;
        for (const auto& k : backend().keptAside())
            kept = kept || (k.id == guest && Json::parse(k.data)["thelevel"] == 3 &&
                            Json::parse(k.data)["globalcurrencybought"] == 330);
        EXPECT_TRUE(kept) << "the guest record is kept aside";
        EXPECT_TRUE(log.has("2 store purchase(s) (330 diamonds)")) << log.text();
        EXPECT_TRUE(log.has("kept aside")) << log.text();
    }
    EXPECT_FALSE(backend().cachedRecord("Savegame", guest).has_value()) << "the guest's copy is let go";

    // Nothing twice: more saves, another start, the same.
    SavedGame::saveQueued();
    step(10);
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    step(10);
    expectJoined();
    int guestKeptAside = 0;
    for (const auto& k : backend().keptAside()) guestKeptAside += k.reason == "guest record";
    EXPECT_EQ(guestKeptAside, c.backendHolds ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, GuestRecord,
    ::testing::Values(GuestRun{"OfflineThenOnline", BackendMode::OfflineNoCache, false, false},
                      GuestRun{"OfflineThenOnlineWithARecord", BackendMode::OfflineNoCache, true, false},
                      GuestRun{"OfflineCachedNoClientFile", BackendMode::OfflineCached, false, false},
                      GuestRun{"OfflineCachedNoClientFileWithARecord", BackendMode::OfflineCached, true, false},
                      GuestRun{"LoginFailing", BackendMode::LoginFailing, false, false},
                      GuestRun{"LoginFailingWithARecord", BackendMode::LoginFailing, true, false},
                      GuestRun{"OnlineInTheSameRun", BackendMode::OfflineNoCache, false, true},
                      GuestRun{"OnlineInTheSameRunWithARecord", BackendMode::OfflineNoCache, true, true}),
    [](const auto& row) { return std::string(row.param.name); });

// The backend's side of the hand-over is done but the device cannot write its own (as a kill
// between the two would leave it): the device still holds the guest's copy, and the next answer
// joins it again, to the same end: the diamonds once, the guest's record kept aside once.
class HalfDoneHandOver : public SavedGameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HalfDoneHandOver, IsDoneAgainToTheSameEnd) {
    const bool backendHolds = GetParam();
    if (backendHolds) {
        const std::string player = loggedInId({});
        backend().putServerRecord("Savegame", player, recordOf({{"thelevel", 30}, {"globalcurrency", 300}}));
        endRun();
        for (const char* side : {"", "-wal", "-shm"})
            std::filesystem::remove(std::filesystem::path(dir) / (std::string("backend-client.sqlite") + side));
    }
    nextRun({.mode = BackendMode::OfflineNoCache});
    ASSERT_TRUE(stepUntilLoaded());
    const std::string guest = backend().guestId();
    SavedGame::so().set_thelevel(3);
    credit("GPA.guest.1", 230);
    step(2);

    auto& disk = orv::test::FaultVfs::install();
    nextRun({});
    disk.fail(orv::test::DiskFault::Full, "backend-client");  // the files are open; writes fail
    ASSERT_TRUE(stepUntilLoaded());
    step(5);
    disk.heal();
    const double expected = (backendHolds ? 300 : 0) + 230;
    EXPECT_EQ(SavedGame::so().globalcurrency(), expected);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("start " + std::to_string(run + 1) + " after");
        nextRun({});
        ASSERT_TRUE(stepUntilLoaded());
        step(5);
        EXPECT_EQ(SavedGame::so().thelevel(), backendHolds ? 30 : 3);
        EXPECT_EQ(SavedGame::so().globalcurrency(), expected) << "carried once";
        EXPECT_EQ(SavedGame::so().globalcurrencybought(), 230);
        EXPECT_FALSE(backend().cachedRecord("Savegame", guest).has_value()) << "the guest's copy is let go";
        int keptAside = 0;
        for (const auto& k : backend().keptAside()) keptAside += k.reason == "guest record";
        if (backendHolds) {
            EXPECT_EQ(keptAside, 1);
        } else {
            EXPECT_LE(keptAside, 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backend, HalfDoneHandOver, ::testing::Values(false, true),
                         [](const auto& row) { return row.param ? "HoldsARecord" : "HoldsNone"; });

}  // namespace
