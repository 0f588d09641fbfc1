// The record stands in two copies, the backend's and the device's, at all times: one that is
// lost (its file damaged, or the record in it unreadable) is written back from the other within
// the same start, before play. A save made from an older record than the one stored (a second
// game on the same folder) replaces nothing. And a newer version's fields survive every save.

#include "tests/game/savedgame_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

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

// Two games on one folder (the folder's lock aside), on a record already saved once: A loads and
// waits; B loads, plays (`bPlays`) and quits; then A goes on (`aGoesOn`, in a process of its own,
// whose result is A's exit status).
class TwoGames : public SavedGameTest {
protected:
    int play(const std::function<int()>& aGoesOn, const std::function<void()>& bPlays) {
        boot({});
        EXPECT_TRUE(stepUntilLoaded());
        SavedGame::so().set_globalcurrency(100);
        step(5);
        endRun();

        int loaded[2], go[2];
        if (::pipe(loaded) != 0 || ::pipe(go) != 0) return -1;
        const pid_t a = ::fork();
        if (a == -1) return -1;
        if (a == 0) {  // game A
            nextRun({});
            if (!stepUntilLoaded()) ::_exit(3);
            char c = 1;
            if (::write(loaded[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(4);
            ::_exit(aGoesOn());
        }
        char c = 0;
        EXPECT_EQ(::read(loaded[0], &c, 1), 1);
        nextRun({});  // game B
        EXPECT_TRUE(stepUntilLoaded());
        bPlays();
        endRun();
        EXPECT_EQ(::write(go[1], &c, 1), 1);
        int status = 0;
        EXPECT_EQ(::waitpid(a, &status, 0), a);
        EXPECT_TRUE(WIFEXITED(status)) << "game A ended with " << status;
        nextRun({});
        EXPECT_TRUE(stepUntilLoaded());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool keptAsideWith(const char* reason, const char* key, const Json& value) {
        for (const auto& k : backend().keptAside())
            if (k.reason == reason && Json::parse(k.data)[key] == value) return true;
        return false;
    }
};

// A saves once after B won levels: A's save was made from the older record, it is kept aside,
// and B's progress stays in both copies.
TEST_F(TwoGames, ASaveFromAnOlderRecordNeverReplacesANewerOne) {
    const int a = play(
        [&] {
            SavedGame::so().set_heartlives(4);  // a heart spent: a save
            step(5);
            return 0;
        },
        [&] {
            SavedGame::so().set_thelevel(9);
            SavedGame::so().set_globalcurrency(45);
            SavedGame::so().set_levelstarsnum(8, 3);
            step(5);
        });
    EXPECT_EQ(a, 0);
    EXPECT_EQ(SavedGame::so().thelevel(), 9) << "B's progress stays";
    EXPECT_EQ(SavedGame::so().globalcurrency(), 45);
    EXPECT_EQ(SavedGame::so().levelstarsnum(8), 3);
    EXPECT_EQ(SavedGame::so().heartlives(), 5);
    EXPECT_TRUE(keptAsideWith("stale save", "heartlives", 4)) << "A's save is kept aside";
}

// B goes on for 22 saves: A's first save is refused as made from an older record, and A then
// takes the stored record instead of counting on until its count passes B's. B's progress
// stays, A's purchase is carried onto it, A's record is kept aside, and A plays on from B's.
TEST_F(TwoGames, AGameWhoseSaveIsRefusedAsStaleTakesTheStoredRecord) {
    const int a = play(
        [&] {
            Savegame& r = SavedGame::so();
            r.creditedpurchases().add({"GPA.game-a", "diamond2", 230, true});  // a pack bought
            r.set_globalcurrency(r.globalcurrency() + 230);
            r.set_globalcurrencybought(r.globalcurrencybought() + 230);
            for (int i = 0; i < 30; ++i) {
                SavedGame::so().set_levelscore(10, 100 + i);  // a save every frame
                step();
            }
            step(10);
            return SavedGame::so().thelevel() == 9 ? 0 : 5;
        },
        [&] {
            SavedGame::so().set_thelevel(9);
            for (int i = 0; i < 22; ++i) {
                SavedGame::so().set_levelscore(1, 1000 + i);
                step();
            }
        });
    EXPECT_EQ(a, 0) << "game A plays on from B's record";
    const Savegame& now = SavedGame::so();
    EXPECT_EQ(now.thelevel(), 9) << "B's progress stays";
    EXPECT_EQ(now.levelscore(1), 1021);
    EXPECT_EQ(now.globalcurrency(), 330) << "A's purchase is carried onto it, once";
    EXPECT_EQ(now.globalcurrencybought(), 230);
    EXPECT_TRUE(now.creditedpurchases().find("GPA.game-a"));
    EXPECT_EQ(now.levelscore(10), 129) << "A's saves after it took the record land";
    EXPECT_TRUE(keptAsideWith("stale save", "level10score", 100)) << "A's refused save is kept aside";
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
