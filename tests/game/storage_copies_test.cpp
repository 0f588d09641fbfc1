// The record stands in two copies, the backend's and the device's, at all times: one that is
// lost (its file damaged, or the record in it unreadable) is written back from the other within
// the same start, before play. A save made from an older record than the one stored (a second
// game on the same folder) replaces nothing. And a newer version's fields survive every save.

#include "tests/game/savedgame_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace savedgametest;
namespace fs = std::filesystem;

struct Loss {
    const char* name;
    // Damages the backend's copy of the record `id`; the services are down.
    void (*hurt)(const fs::path& dir, svc::LocalGameBackend* backend, const std::string& id);
};

void PrintTo(const Loss& c, std::ostream* os) { *os << c.name; }

class LostCopy : public SavedGameTest, public ::testing::WithParamInterface<Loss> {};

TEST_P(LostCopy, TheBackendsCopyIsWrittenBackWithinTheStart) {
    boot({});
    ASSERT_TRUE(stepUntilLoaded());
    SavedGame::so().set_thelevel(9);
    SavedGame::so().set_levelstarsnum(8, 3);
    step(5);
    const std::string id = currentId();
    ASSERT_TRUE(stored().has_value());
    GetParam().hurt(dir, &backend(), id);
    LogCapture log;
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_EQ(SavedGame::so().thelevel(), 9) << "played on with the device's copy";
    step(3);  // the upload's frames, long before the loading screen could end
    auto server = stored();
    ASSERT_TRUE(server.has_value()) << "the backend holds the record again";
    EXPECT_EQ((*server)["thelevel"], 9);
    EXPECT_EQ((*server)["level8starsnum"], 3);
    EXPECT_TRUE(log.has("written back")) << log.text();
}

INSTANTIATE_TEST_SUITE_P(Losses, LostCopy,
                         ::testing::Values(Loss{"ServerFileDamaged",
                                                [](const fs::path& dir, svc::LocalGameBackend*, const std::string&) {
                                                    // the services are still up: the file is overwritten in place
                                                    const fs::path f = dir / "backend-server.sqlite";
                                                    std::ofstream(f, std::ios::binary | std::ios::trunc)
                                                        << std::string(4096, '\x5a');
                                                    for (const char* side : {"-wal", "-shm"})
                                                        fs::remove(f.string() + side);
                                                }},
                                           Loss{"RecordUnreadable",
                                                [](const fs::path&, svc::LocalGameBackend* b, const std::string& id) {
                                                    b->putServerRecord("Savegame", id, Json("{ not a record"));
                                                }}),
                         [](const auto& row) { return std::string(row.param.name); });

// Two games on one folder (the folder's lock aside): A loads and waits; B loads, wins levels and
// quits; then A saves. A's save was made from the older record: it is kept aside, and B's
// progress stays in both copies.
TEST_F(SavedGameTest, ASaveFromAnOlderRecordNeverReplacesANewerOne) {
    boot({});
    ASSERT_TRUE(stepUntilLoaded());
    step(5);
    endRun();

    int loaded[2], go[2];
    ASSERT_EQ(::pipe(loaded), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t a = ::fork();
    ASSERT_NE(a, -1);
    if (a == 0) {  // game A
        nextRun({});
        if (!stepUntilLoaded()) ::_exit(3);
        char c = 1;
        if (::write(loaded[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(4);
        SavedGame::so().set_heartlives(4);  // a heart spent: a save
        step(5);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(loaded[0], &c, 1), 1);
    // game B
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    SavedGame::so().set_thelevel(9);
    SavedGame::so().set_globalcurrency(45);
    SavedGame::so().set_levelstarsnum(8, 3);
    step(5);
    endRun();
    ASSERT_EQ(::write(go[1], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(a, &status, 0), a);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "game A ended with " << status;

    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_EQ(SavedGame::so().thelevel(), 9) << "B's progress stays";
    EXPECT_EQ(SavedGame::so().globalcurrency(), 45);
    EXPECT_EQ(SavedGame::so().levelstarsnum(8), 3);
    EXPECT_EQ(SavedGame::so().heartlives(), 5);
    bool keptA = false;
    for (const auto& k : backend().keptAside())
        keptA = keptA || (k.reason == "stale save" && Json::parse(k.data)["heartlives"] == 4);
    EXPECT_TRUE(keptA) << "A's save is kept aside";
}

// Fields this version does not know (a newer version stored them) are carried through every
// save into both copies as they were, so that the newer version finds them again.
TEST_F(SavedGameTest, ANewerVersionsFieldsSurviveEverySave) {
    const std::string id = loggedInId({});
    Json record = recordOf({{"thelevel", 12}});
    record["boosters4activated"] = 7;
    record["seasonpass"] = Json{{"tier", 3}, {"ends", "2027-03-01"}};
    backend().putServerRecord("Savegame", id, record);
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    SavedGame::so().set_thelevel(13);
    step(5);
    for (const auto& copy : {stored(), cached()}) {
        ASSERT_TRUE(copy.has_value());
        EXPECT_EQ((*copy)["thelevel"], 13);
        EXPECT_EQ((*copy)["boosters4activated"], 7);
        EXPECT_EQ((*copy)["seasonpass"], record["seasonpass"]);
    }
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    SavedGame::so().set_thelevel(14);
    step(5);
    EXPECT_EQ((*stored())["seasonpass"], record["seasonpass"]) << "and again in the next run";
}

}  // namespace
