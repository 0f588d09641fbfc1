// Who the player is survives a damaged file: the local player id (the login key) and the
// backend's guest player id are each kept in three places, and a damaged, emptied, cut, random,
// missing or changed copy is set right from the others, so that the same player and the same
// record come back. A new player is made only when no copy is left, and the log then names
// what it could not use.

#include "tests/game/savedgame_fixture.h"

#include <sqlite3.h>

#include <fstream>
#include <functional>

#include "engine/runtime/LocalStore.h"
#include "services/Identity.h"

namespace {

using namespace savedgametest;
namespace fs = std::filesystem;

// Runs one statement on a closed file of the data folder.
void sql(const fs::path& file, const std::string& statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    ASSERT_EQ(sqlite3_changes(db), 1) << statement;
    sqlite3_close(db);
}

void removeWithSides(const fs::path& f) {
    for (const char* s : {"", "-wal", "-shm"}) fs::remove(f.string() + s);
}

class IdentityTest : public SavedGameTest {
protected:
    void SetUp() override {
        SavedGameTest::SetUp();
        eng::LocalStore::setDirectory(dir);
    }
    void TearDown() override {
        SavedGameTest::TearDown();
        eng::LocalStore::setDirectory({});
    }
    fs::path file(const char* name) const { return fs::path(dir) / name; }

    // Run one: a player with some progress, saved; what it was is remembered.
    void playRunOne(const Boot& b) {
        boot(b);
        ASSERT_TRUE(stepUntilLoaded());
        SavedGame::so().set_thelevel(7);
        SavedGame::so().set_levelstarsnum(3, 2);
        SavedGame::so().set_globalcurrency(44);
        step(5);
        keyBefore = servicePlayerId();
        playerBefore = currentId();
        guestBefore = backend().guestId();
        ASSERT_TRUE(stored().has_value());
        endRun();
    }
    std::string keyBefore, playerBefore, guestBefore;
};

// ---------------------------------------------------------------- a table of damages

struct Damage {
    const char* name;
    Service service;   // PlayGames: a signed-in player, keyed by the local player id; None: a guest
    const char* file;  // the file that is hurt
    std::function<void(const fs::path& file, const char* idKey)> hurt;
    const char* told = "recovered from";  // what the log says of the mend
};

void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

class IdentityDamages : public IdentityTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(IdentityDamages, TheSamePlayerAndRecordComeBack) {
    const Damage& d = GetParam();
    const Boot b{.service = d.service};
    playRunOne(b);
    const char* idKey = d.service == Service::None ? svc::kGuestIdKey : svc::kPlayerIdKey;
    d.hurt(file(d.file), idKey);

    LogCapture log;
    nextRun(b);
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_EQ(servicePlayerId(), keyBefore) << log.text();
    EXPECT_EQ(backend().guestId(), guestBefore);
    EXPECT_EQ(currentId(), playerBefore);
    EXPECT_EQ(SavedGame::so().thelevel(), 7) << "the record is the player's own";
    EXPECT_EQ(SavedGame::so().levelstarsnum(3), 2);
    EXPECT_EQ(SavedGame::so().globalcurrency(), 44);
    EXPECT_TRUE(log.has("identity: the ")) << "the recovery is told";
    EXPECT_TRUE(log.has(d.told)) << log.text();
    EXPECT_FALSE(log.has("a new one is made")) << log.text();
    EXPECT_FALSE(log.has(keyBefore)) << "the login key is never logged";

    // The copy is whole again: the run after needs no recovery.
    LogCapture quiet;
    nextRun(b);
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_EQ(currentId(), playerBefore);
    EXPECT_FALSE(quiet.has(d.told)) << quiet.text();
}

void removed(const fs::path& f, const char*) { removeWithSides(f); }
void emptied(const fs::path& f, const char*) { fs::resize_file(f, 0); }
void cutShort(const fs::path& f, const char*) { fs::resize_file(f, fs::file_size(f) / 3); }
void randomBytes(const fs::path& f, const char*) {
    const auto size = fs::file_size(f);
    std::ofstream out(f, std::ios::binary | std::ios::trunc);
    std::uint32_t x = 12345;
    for (std::uintmax_t i = 0; i < size; ++i) out.put(static_cast<char>((x = x * 1664525u + 1013904223u) >> 24));
}
void rowDeleted(const fs::path& f, const char* key) { sql(f, std::string("DELETE FROM meta WHERE k = '") + key + "'"); }
void rowChanged(const fs::path& f, const char* key) {
    sql(f, std::string("UPDATE meta SET v = 'g00000000000000000042' WHERE k = '") + key + "'");
}

// The copy in the file that uses the id changed and the local store's copy gone: one copy against
// one, and the copy outside the file in use wins (that file is written all the time, the one most
// likely to be hurt).
void rowChangedAndStoreGone(const fs::path& f, const char* key) {
    rowChanged(f, key);
    removeWithSides(f.parent_path() / eng::LocalStore::kFileName);
}

// A copy kept for safety changed, the file in use and the third copy right: the two that agree win.
void playerCopyChanged(const fs::path& f, const char*) { rowChanged(f, svc::kPlayerIdCopyKey); }
void guestCopyChanged(const fs::path& f, const char*) { rowChanged(f, svc::kGuestIdCopyKey); }

INSTANTIATE_TEST_SUITE_P(
    Damages, IdentityDamages,
    ::testing::Values(
        Damage{"PlayerFileRemoved", Service::PlayGames, "services-local.sqlite", removed},
        Damage{"PlayerFileEmptied", Service::PlayGames, "services-local.sqlite", emptied},
        Damage{"PlayerFileCutShort", Service::PlayGames, "services-local.sqlite", cutShort},
        Damage{"PlayerFileRandom", Service::PlayGames, "services-local.sqlite", randomBytes},
        Damage{"PlayerIdRowDeleted", Service::PlayGames, "services-local.sqlite", rowDeleted},
        Damage{"PlayerIdRowChanged", Service::PlayGames, "services-local.sqlite", rowChanged},
        Damage{"GuestFileRemoved", Service::None, "backend-client.sqlite", removed},
        Damage{"GuestFileEmptied", Service::None, "backend-client.sqlite", emptied},
        Damage{"GuestFileCutShort", Service::None, "backend-client.sqlite", cutShort},
        Damage{"GuestFileRandom", Service::None, "backend-client.sqlite", randomBytes},
        Damage{"GuestIdRowDeleted", Service::None, "backend-client.sqlite", rowDeleted},
        Damage{"GuestIdRowChanged", Service::None, "backend-client.sqlite", rowChanged},
        Damage{"PlayerIdCopyChanged", Service::PlayGames, "backend-client.sqlite", playerCopyChanged,
               "was a different one; set right from"},
        Damage{"GuestIdCopyChanged", Service::None, "services-local.sqlite", guestCopyChanged,
               "was a different one; set right from"},
        Damage{"PlayerIdChangedOneCopyLeft", Service::PlayGames, "services-local.sqlite", rowChangedAndStoreGone},
        Damage{"GuestIdChangedOneCopyLeft", Service::None, "backend-client.sqlite", rowChangedAndStoreGone}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------- two damages in a row

// The server's file is damaged and rebuilt from the device's copy; later the device's file is
// lost too. The rebuilt server keeps the login key's way to the player with the record, so the
// login after the second loss still finds the player's record, not a new player.
TEST_F(IdentityTest, TheWayToTheRecordSurvivesTheServerFileAndThenTheClientFile) {
    playRunOne({});
    randomBytes(file("backend-server.sqlite"), nullptr);
    for (const char* side : {"-wal", "-shm"}) fs::remove(file("backend-server.sqlite").string() + side);
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    ASSERT_EQ(SavedGame::so().thelevel(), 7);
    SavedGame::so().set_thelevel(8);
    step(5);
    ASSERT_TRUE(stored().has_value()) << "written back from the device";
    endRun();
    removeWithSides(file("backend-client.sqlite"));

    LogCapture log;
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_EQ(currentId(), playerBefore) << "the same player";
    EXPECT_EQ(SavedGame::so().thelevel(), 8) << log.text();
    EXPECT_EQ(SavedGame::so().levelstarsnum(3), 2);
    EXPECT_EQ(SavedGame::so().globalcurrency(), 44);
}

// ---------------------------------------------------------------- no copy left

TEST_F(IdentityTest, ANewPlayerIsMadeOnlyWhenNoCopyIsLeftAndTheLogNamesWhatItCouldNotUse) {
    playRunOne({});
    randomBytes(file("services-local.sqlite"), nullptr);
    sql(file("backend-client.sqlite"), std::string("DELETE FROM meta WHERE k = '") + svc::kPlayerIdCopyKey + "'");
    removeWithSides(file(eng::LocalStore::kFileName));

    LogCapture log;
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_NE(servicePlayerId(), keyBefore);
    EXPECT_EQ(SavedGame::so().thelevel(), 0) << "a new player starts afresh";
    EXPECT_TRUE(log.has("a new one is made")) << log.text();
    EXPECT_TRUE(log.has("services-local.sqlite.unreadable-1")) << "the damaged file kept aside is named";
    EXPECT_TRUE(log.has("cannot reach the 1 save records")) << log.text();
    EXPECT_TRUE(log.has("SELECT id FROM records WHERE cls = 'Savegame'")) << "where the records it could not use are";
    EXPECT_FALSE(log.has(playerBefore)) << "a record's key stays out of the log";
}

TEST_F(IdentityTest, AFirstStartMakesTheIdsAndKeepsThemInThreePlaces) {
    LogCapture log;
    boot({});
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_TRUE(log.has("identity: a new local player id is made (none was kept on this device)")) << log.text();
    EXPECT_FALSE(log.has("could not be used"));
    const std::string key = servicePlayerId();
    const std::string guest = backend().guestId();
    endRun();
    EXPECT_EQ(eng::LocalStore::open(svc::kPlayerIdRecord).text(), key);
    EXPECT_EQ(eng::LocalStore::open(svc::kGuestIdRecord).text(), guest);
    auto metaOf = [](const fs::path& f, const char* k) {
        sqlite3* db = nullptr;
        sqlite3_open(f.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT v FROM meta WHERE k = ?", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, k, -1, SQLITE_STATIC);
        std::string v = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_finalize(st);
        sqlite3_close(db);
        return v;
    };
    EXPECT_EQ(metaOf(file("services-local.sqlite"), svc::kPlayerIdKey), key);
    EXPECT_EQ(metaOf(file("backend-client.sqlite"), svc::kPlayerIdCopyKey), key);
    EXPECT_EQ(metaOf(file("backend-client.sqlite"), svc::kGuestIdKey), guest);
    EXPECT_EQ(metaOf(file("services-local.sqlite"), svc::kGuestIdCopyKey), guest);
}

}  // namespace
