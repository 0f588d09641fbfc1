// The local backend's files against a sick disk, and records made while the server was out of
// reach: a full or failing disk moves nothing aside and loses no save (it waits in memory and is
// written once the disk allows it); a record made out of reach is kept on the device and lands
// only where the server holds no record of the player.

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestSupport.h"
#include "services/LocalGameBackend.h"
#include "tests/support/FaultVfs.h"

namespace {

namespace fs = std::filesystem;
using orv::test::DiskFault;
using orv::test::FaultVfs;
using svc::BackendMode;
using svc::Json;
using svc::LoadAnswer;
using svc::LocalGameBackend;
using svc::UploadRule;
using svctest::levelOf;

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class BackendStorage : public svctest::DataDirTest {
protected:
    void SetUp() override {
        svctest::DataDirTest::SetUp();
        disk = &FaultVfs::install();
        disk->heal();
    }
    void TearDown() override {
        disk->heal();
        svctest::DataDirTest::TearDown();
    }
    std::unique_ptr<LocalGameBackend> open(BackendMode mode = BackendMode::Reachable) {
        auto b = std::make_unique<LocalGameBackend>(dir, mode, log);
        b->setup("GAMEID0123456789", "GAMEKEY012345678", "0.01");
        return b;
    }
    LoadAnswer loadNow(LocalGameBackend& b, const std::string& id) {
        std::optional<LoadAnswer> got;
        b.load("Savegame", id, [&](const LoadAnswer& a) { got = a; });
        for (int i = 0; i < 20 && !got; ++i) step();
        EXPECT_TRUE(got.has_value());
        return got.value_or(LoadAnswer{});
    }
    static Json record(int level) { return Json{{"thelevel", level}}; }
    int filesKeptAside() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir))
            n += e.path().filename().string().find(".unreadable-") != std::string::npos;
        return n;
    }
    // A player whose record (thelevel 5) is on the server and in the cache, the files closed.
    std::string storedPlayer() {
        auto b = open();
        const std::string id = b->currentPlayerId();
        b->queueUpload("Savegame", id, record(5));
        step(3);
        EXPECT_EQ(levelOf(b->serverRecord("Savegame", id)), 5);
        return id;
    }
    fs::path file(const char* name) const { return fs::path(dir) / name; }

    FaultVfs* disk = nullptr;
    svc::CallLog log;
};

// ---------------------------------------------------------------- a sick disk

TEST_F(BackendStorage, AFullDiskAtStartReadsTheRecordMovesNothingAndSavesOnceThereIsRoom) {
    const std::string id = storedPlayer();
    const std::string server = bytesOf(file("backend-server.sqlite"));
    const std::string client = bytesOf(file("backend-client.sqlite"));

    disk->fail(DiskFault::Full);
    svctest::LogCapture capture;
    auto b = open();
    EXPECT_EQ(b->currentPlayerId(), id) << "the guest player is read from the full disk";
    const LoadAnswer a = loadNow(*b, id);
    ASSERT_TRUE(a.found()) << a.error;
    EXPECT_EQ(a.record->at("thelevel"), 5);

    b->queueUpload("Savegame", id, record(6));
    step(200);
    EXPECT_EQ(b->waitingInMemory(), 1) << "saving is paused";
    EXPECT_TRUE(capture.has("saving is paused")) << capture.text();
    EXPECT_EQ(filesKeptAside(), 0);
    EXPECT_EQ(bytesOf(file("backend-server.sqlite")), server) << "the files are left as they were";
    EXPECT_EQ(bytesOf(file("backend-client.sqlite")), client);

    disk->heal();
    step(5 * 30 + 10);  // the next try
    EXPECT_EQ(b->waitingInMemory(), 0);
    EXPECT_EQ(levelOf(b->serverRecord("Savegame", id)), 6);
    b.reset();
    auto again = open();
    EXPECT_EQ(levelOf(again->cachedRecord("Savegame", id)), 6) << "kept on the device";
    EXPECT_EQ(filesKeptAside(), 0);
}

TEST_F(BackendStorage, ADiskThatFillsUpInTheMiddleOfASaveLosesNothingCommitted) {
    const std::string id = storedPlayer();
    auto b = open();
    ASSERT_TRUE(loadNow(*b, id).found());
    // A few pages go out, then the disk is full in the middle of the save's transaction.
    disk->fail(DiskFault::Full, "", 1);
    Json big = record(7);
    big["padding"] = std::string(20000, 'x');
    b->queueUpload("Savegame", id, big);
    step(10);
    EXPECT_EQ(b->waitingInMemory(), 1);
    EXPECT_EQ(levelOf(b->serverRecord("Savegame", id)), 5) << "the last committed record stands";
    EXPECT_EQ(levelOf(b->cachedRecord("Savegame", id)), 5);
    disk->heal();
    step(5 * 30 + 10);
    EXPECT_EQ(levelOf(b->serverRecord("Savegame", id)), 7);
    EXPECT_EQ(filesKeptAside(), 0);
}

TEST_F(BackendStorage, AnIoErrorAtStartLeavesTheFilesForALaterRun) {
    const std::string id = storedPlayer();
    disk->fail(DiskFault::IoError, "backend-server.sqlite");
    {
        auto b = open();
        const LoadAnswer a = loadNow(*b, id);
        EXPECT_FALSE(a.found()) << "the server file cannot be read";
        EXPECT_NE(a.httpStatus, 404) << "never taken for a player without a record";
        EXPECT_EQ(levelOf(a.cached), 5) << "play goes on with the device's copy";
    }
    EXPECT_EQ(filesKeptAside(), 0);
    disk->heal();
    auto b = open();
    const LoadAnswer a = loadNow(*b, id);
    ASSERT_TRUE(a.found());
    EXPECT_EQ(a.record->at("thelevel"), 5);
}

TEST_F(BackendStorage, ASaveTheDeviceCannotKeepGoesStraightToTheServer) {
    const std::string id = storedPlayer();
    auto b = open();
    disk->fail(DiskFault::Full, "backend-client.sqlite");
    b->queueUpload("Savegame", id, record(8));
    EXPECT_EQ(b->waitingInMemory(), 0);
    EXPECT_EQ(levelOf(b->serverRecord("Savegame", id)), 8);
}

// ---------------------------------------------------------------- made out of reach

struct OfflineCase {
    const char* name;
    bool serverHolds;     // the server holds a record of the player when it is reached again
    bool deviceUploaded;  // ... one that this very device uploaded earlier
    bool restartBetween;  // the app is restarted (still out of reach) before the server is reached
    bool lands;
};

void PrintTo(const OfflineCase& c, std::ostream* os) { *os << c.name; }

class OfflineRecords : public BackendStorage, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflineRecords, LandOnlyWhereTheServerHoldsNoRecord) {
    const OfflineCase& c = GetParam();
    std::string id;
    {
        auto b = open();
        id = b->currentPlayerId();
        if (c.deviceUploaded) {
            b->queueUpload("Savegame", id, record(30));
            step(3);
            ASSERT_EQ(levelOf(b->serverRecord("Savegame", id)), 30);
        } else if (c.serverHolds) {
            b->putServerRecord("Savegame", id, record(30));  // as another device stored it
        }
    }
    auto b = open(BackendMode::OfflineNoCache);
    ASSERT_FALSE(loadNow(*b, id).cached);
    b->queueUpload("Savegame", id, record(2), UploadRule::NewOnlyIfNone);
    b->queueUpload("Savegame", id, record(3), UploadRule::OnlyIfNone);
    EXPECT_EQ(levelOf(b->cachedRecord("Savegame", id)), 3) << "kept on the device at once";
    if (c.restartBetween) {
        b = open(BackendMode::OfflineCached);
        const LoadAnswer a = loadNow(*b, id);
        ASSERT_EQ(levelOf(a.cached), 3) << "still there after the restart";
        b->queueUpload("Savegame", id, record(4));  // a later save of the copy in play
    }
    const int offline = c.restartBetween ? 4 : 3;
    b->setMode(BackendMode::Reachable);
    const LoadAnswer a = loadNow(*b, id);
    ASSERT_TRUE(a.found());
    if (c.lands) {
        EXPECT_EQ(a.record->at("thelevel"), offline);
        EXPECT_EQ(b->refusedUploads(), 0);
    } else {
        EXPECT_EQ(a.record->at("thelevel"), 30) << "the server's record wins";
        EXPECT_EQ(b->refusedUploads(), 1);
        bool kept = false;
        for (const auto& k : b->keptAside())
            kept = kept || (k.reason == "refused upload" && Json::parse(k.data) == record(offline));
        EXPECT_TRUE(kept) << "the record made out of reach is kept aside";
        EXPECT_EQ(levelOf(b->cachedRecord("Savegame", id)), 30) << "the cache follows the server again";
    }
    // From now on the device's saves replace the stored record as usual.
    b->queueUpload("Savegame", id, record(40));
    step(3);
    EXPECT_EQ(levelOf(b->serverRecord("Savegame", id)), 40);
}

INSTANTIATE_TEST_SUITE_P(Cases, OfflineRecords,
                         ::testing::Values(OfflineCase{"NoRecordOnTheServer", false, false, false, true},
                                           OfflineCase{"NoRecordAfterARestart", false, false, true, true},
                                           OfflineCase{"ARecordFromElsewhere", true, false, false, false},
                                           OfflineCase{"ARecordFromElsewhereAfterARestart", true, false, true, false},
                                           OfflineCase{"ARecordThisDeviceUploaded", true, true, false, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// A record made out of reach lands, but the device cannot note it (its disk is full at that
// moment): a later save of the same play still lands over it, not kept aside as a stranger's.
TEST_F(BackendStorage, AnOfflineRecordThatLandedUnheardIsFollowedByItsLaterSaves) {
    auto b = open(BackendMode::OfflineNoCache);
    const std::string id = b->currentPlayerId();
    b->queueUpload("Savegame", id, record(2), UploadRule::NewOnlyIfNone);
    disk->fail(DiskFault::Full, "backend-client.sqlite");
    b->setMode(BackendMode::Reachable);
    step(10);
    ASSERT_EQ(levelOf(b->serverRecord("Savegame", id)), 2) << "landed on the server";
    disk->heal();
    b->queueUpload("Savegame", id, record(3));  // kept on the device in place of the unheard one
    step(5 * 30 + 10);
    EXPECT_EQ(b->refusedUploads(), 0);
    EXPECT_EQ(levelOf(b->serverRecord("Savegame", id)), 3);
    EXPECT_EQ(b->waitingInMemory(), 0);
}

TEST_F(BackendStorage, ANewRecordMadeOutOfReachKeepsAnOlderOneAside) {
    auto b = open(BackendMode::OfflineNoCache);
    const std::string id = b->currentPlayerId();
    b->queueUpload("Savegame", id, record(6), UploadRule::NewOnlyIfNone);
    b = open(BackendMode::OfflineNoCache);  // a restart that is given no cached copy
    b->queueUpload("Savegame", id, record(0), UploadRule::NewOnlyIfNone);
    bool kept = false;
    for (const auto& k : b->keptAside())
        kept = kept || (k.reason == "older offline record" && Json::parse(k.data) == record(6));
    EXPECT_TRUE(kept);
}

TEST_F(BackendStorage, ARecordKeptAsideIsWithTheServerOrElseOnTheDevice) {
    auto b = open();
    const std::string id = b->currentPlayerId();
    const std::string onServer = b->keepAside("Savegame", id, record(99), "repaired on load");
    EXPECT_NE(onServer.find("backend-server.sqlite"), std::string::npos) << onServer;
    b->setMode(BackendMode::OfflineCached);
    const std::string onDevice = b->keepAside("Savegame", id, record(98), "repaired on load");
    EXPECT_NE(onDevice.find("backend-client.sqlite"), std::string::npos) << onDevice;
    ASSERT_EQ(b->keptAside().size(), 2u);
    EXPECT_EQ(Json::parse(b->keptAside()[0].data), record(99));
}

}  // namespace

// A copy that counts no more saves than the copy it would replace was made from an older record:
// on the device or on the server, it replaces nothing, goes aside, and its caller is not told it
// is kept; the game is told instead (with what the copy would have told), and the game's later
// copies go aside too until it has loaded the record. A record that counts none (an older
// version's) is replaced as before.
TEST_F(BackendStorage, ACopyFromAnOlderRecordReplacesNothing) {
    auto b = open();
    b->setRevisionField("Savegame", "saverevision");
    int staleTold = 0;
    std::vector<svc::GameBackend::Kept> handedBack;
    b->setOnStale([&](const std::string& cls, const std::string&, std::vector<svc::GameBackend::Kept> kept) {
        EXPECT_EQ(cls, "Savegame");
        ++staleTold;
        for (auto& k : kept) handedBack.push_back(std::move(k));
    });
    const std::string id = b->currentPlayerId();
    auto copy = [](int level, double saves) { return Json{{"thelevel", level}, {"saverevision", saves}}; };
    int kept = 0;
    auto tell = [&kept] { ++kept; };
    b->queueUpload("Savegame", id, copy(1, 1), UploadRule::Replace, tell);
    step(5);
    ASSERT_EQ(levelOf(b->serverRecord("Savegame", id)), 1);
    loadNow(*b, id);  // the device has seen the record
    b->queueUpload("Savegame", id, copy(2, 2), UploadRule::Replace, tell);
    step(5);
    ASSERT_EQ(kept, 2);
    EXPECT_EQ(staleTold, 0);

    // On the device: the cache counts 2.
    b->queueUpload("Savegame", id, copy(7, 2), UploadRule::Replace, tell);
    step(5);
    EXPECT_EQ(kept, 2) << "not kept over the newer copy";
    EXPECT_EQ(staleTold, 1) << "the game is told";
    EXPECT_EQ(handedBack.size(), 1u) << "with what the copy would have told";
    // Until the game has loaded the record, its copies go aside too, even one counting more.
    b->queueUpload("Savegame", id, copy(8, 9), UploadRule::Replace, tell);
    step(5);
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(staleTold, 2);
    EXPECT_EQ(handedBack.size(), 2u);
    EXPECT_EQ(levelOf(b->cachedRecord("Savegame", id)), 2);
    EXPECT_EQ(levelOf(b->serverRecord("Savegame", id)), 2);
    loadNow(*b, id);  // the game takes the stored record
    // On the server: another device saved it 6 times since.
    b->putServerRecord("Savegame", id, copy(30, 8));
    b->queueUpload("Savegame", id, copy(3, 3), UploadRule::Replace, tell);
    step(5);
    EXPECT_EQ(levelOf(b->serverRecord("Savegame", id)), 30) << "the server's newer record stays";
    EXPECT_EQ(staleTold, 3) << "the game is told";
    loadNow(*b, id);  // the device's copy follows the server's, counting 8
    // An older version's record counts no saves: it is replaced.
    b->putServerRecord("Savegame", id, Json{{"thelevel", 40}});
    b->queueUpload("Savegame", id, copy(4, 9), UploadRule::Replace, tell);
    step(5);
    EXPECT_EQ(levelOf(b->serverRecord("Savegame", id)), 4);
    EXPECT_EQ(staleTold, 3);
    int stale = 0;
    for (const auto& k : b->keptAside()) stale += k.reason == "stale save";
    EXPECT_EQ(stale, 3) << "every refused copy kept aside";
}
