// The main road as a new player takes it, through real input only: loading, level 1 (its
// movement tutorial, cards and play, steered by the autopilot) won; then the app is started again
// on the same data folder, or killed outright right after the win, and the progress is still there.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "game/Savegame.h"
#include "game/screens/InGame.h"
#include "tests/support/Autopilot.h"
#include "tests/support/GameHarness.h"

namespace orv::test {
namespace {

std::filesystem::path freshFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Plays level 1 from a new player's start to its win and waits until its stars are stored.
bool winLevelOne(GameHarness& h) {
    if (!h.runUntilLoaded()) return false;
    h.send("level1");
    InGame* field = h.game().screenInGame.get();
    Autopilot pilot(h, AutopilotOptions{.seed = 1});
    for (int frame = 0; frame < 30 * 360 && !field->levelWon; ++frame) pilot.step();
    if (!field->levelWon) return false;
    const int stars = field->wonStars;
    return h.stepUntil([&] { return Savegame().levelstarsnum(1) == stars; }, 30 * 5);
}

struct Progress {
    double stars, score, diamonds;
};
Progress progress() {
    Savegame so;
    return {so.levelstarsnum(1), so.levelscore(1), so.globalcurrency()};
}

TEST(MainRoad, AWinIsThereAfterTheAppStartsAgain) {
    const auto dir = freshFolder("orv-road");
    Progress won{};
    {
        GameHarness h(HarnessOptions{.dataDir = dir});
        ASSERT_TRUE(winLevelOne(h));
        h.seconds(12);  // the tally and the diamond count end
        won = progress();
        ASSERT_GE(won.stars, 1);
        EXPECT_GT(won.score, 0);
        EXPECT_GE(won.diamonds, won.stars >= 3 ? 5 : won.stars);  // 1, 1 and 3 per star
    }
    GameHarness again(HarnessOptions{.dataDir = dir});
    ASSERT_TRUE(again.runUntilLoaded());
    const Progress loaded = progress();
    EXPECT_EQ(loaded.stars, won.stars);
    EXPECT_EQ(loaded.score, won.score);
    EXPECT_EQ(loaded.diamonds, won.diamonds);
    std::filesystem::remove_all(dir);
}

TEST(MainRoad, AWinIsKeptWhenTheAppIsKilledRightAfterIt) {
    const auto dir = freshFolder("orv-kill");
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The player's process: win, let the frame's save go out, then die without any shutdown.
        GameHarness h(HarnessOptions{.dataDir = dir});
        if (!winLevelOne(h)) ::_exit(3);
        h.step(2);
        ::raise(SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the player's process ended with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    GameHarness again(HarnessOptions{.dataDir = dir});
    ASSERT_TRUE(again.runUntilLoaded());
    const Progress loaded = progress();
    EXPECT_GE(loaded.stars, 1);
    EXPECT_GT(loaded.score, 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orv::test
