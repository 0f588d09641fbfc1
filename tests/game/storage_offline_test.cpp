// Play while the backend is out of reach is kept: the record made then is kept on the device, so
// a kill loses none of it; after a restart still out of reach the progress is there; once the
// backend answers, the record is uploaded where the backend holds none, and where it holds one
// the backend's record wins and the one made out of reach is kept aside.

#include "tests/game/savedgame_fixture.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace savedgametest;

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

INSTANTIATE_TEST_SUITE_P(Runs, OfflinePlay,
                         ::testing::Values(OfflineRun{"BackendHoldsNone", false}, OfflineRun{"BackendHoldsOne", true}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
