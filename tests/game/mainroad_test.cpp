// The main road as a new player takes it, through real input only: loading, level 1 (its
// movement tutorial, cards and play, steered by the autopilot) won; then the app is started again
// on the same data folder, or killed outright right after the win, and the progress is still there.
// The whole road: the menu's settings, world 1, the level select, level 1 won, its stars and
// tally, the next-level button, level 2 won; then the player's process ends and a new one finds
// progress, stars, best scores, diamonds and settings, in the record and on screen.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>

#include "game/Savegame.h"
#include "game/screens/play/InGame.h"
#include "tests/game/mainroad_steps.h"
#include "tests/support/Autopilot.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScreenAccess.h"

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

// Diamonds a first win of this many stars pays (1, 1 and 3 for the three stars).
double starPay(double stars) { return (stars >= 1) + (stars >= 2) + 3 * (stars >= 3); }

// The settings panel's labels with music, sound effects and vibration all turned off.
const std::array<std::string, 3> kAllOff{"Turn On", "Turn On", "Turn On"};

// The level just won: its stars over the result panel, stored and paid for; the tally's total is
// the best score kept.
void checkWin(GameHarness& h, int level, double diamondsBefore) {
    InGame* field = h.game().screenInGame.get();
    const int stars = field->wonStars;
    EXPECT_GE(stars, 1);
    EXPECT_EQ(road::starsShown(), stars) << "level " << level;
    Savegame so;
    EXPECT_EQ(so.levelstarsnum(level), stars);
    EXPECT_GT(so.levelscore(level), 0);
    EXPECT_EQ(overlayParts().totalscorenum->text(), std::to_string(static_cast<long long>(so.levelscore(level))));
    const double paid = diamondsBefore + starPay(stars);
    EXPECT_TRUE(h.stepUntil([&] { return Savegame().globalcurrency() == paid; }, 30 * 12))
        << "level " << level << ": " << Savegame().globalcurrency() << " diamonds, " << paid << " expected";
}

bool playedMusic(const GameHarness& h) {
    for (const eng::PlayRecord& p : h.audio().played())
        if (p.music) return true;
    return false;
}

// The player's first run: from the first launch to level 2 won; what was earned goes to `out`.
void firstRun(const std::filesystem::path& dir, road::Progress& out) {
    GameHarness h(HarnessOptions{.dataDir = dir});
    ASSERT_TRUE(road::toMenu(h));
    // signed in to the game services and the backend; a new record made and stored
    EXPECT_EQ(h.callCount("playgames", "signIn"), 1u);
    EXPECT_EQ(h.callCount("backend", "login"), 1u);
    EXPECT_GE(h.callCount("backend", "queueUpload"), 1u);
    EXPECT_EQ(Savegame().thelevel(), 0);
    EXPECT_TRUE(playedMusic(h)) << "the menu's tune did not start";

    // every setting turned off by its toggle
    EXPECT_EQ(road::visitSettings(h, true), kAllOff);
    EXPECT_EQ(road::progress().settings, (std::array<double, 3>{1, 1, 1}));

    double diamonds = Savegame().globalcurrency();
    ASSERT_TRUE(road::openLevel(h, 1));
    {
        Autopilot pilot(h, AutopilotOptions{.seed = 1});
        ASSERT_TRUE(road::playToWin(h, pilot)) << "level 1 not won";
        const auto& panels = pilot.outcome().panels;
        EXPECT_GE(std::count(panels.begin(), panels.end(), "continue"), 2) << "level 1's cards were not shown";
    }
    EXPECT_TRUE(h.sent("removeleftsidetut") && h.sent("removerightsidetut")) << "the movement tutorial did not run";
    ASSERT_TRUE(road::waitForTally(h));
    checkWin(h, 1, diamonds);

    diamonds = Savegame().globalcurrency();
    ASSERT_TRUE(road::nextLevel(h, 1));
    {
        Autopilot pilot(h, AutopilotOptions{.seed = 2});
        ASSERT_TRUE(road::playToWin(h, pilot)) << "level 2 not won";
    }
    ASSERT_TRUE(road::waitForTally(h));
    checkWin(h, 2, diamonds);
    h.seconds(2);
    out = road::progress();
}

TEST(MainRoad, FromTheFirstLaunchToLevelTwoAndAllOfItAfterANewStart) {
    const auto dir = freshFolder("orv-whole-road");
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The player's process: plays, shuts the game down as the app ends, reports and exits.
        ::close(pipeFds[0]);
        road::Progress earned;
        firstRun(dir, earned);
        const bool ok = !::testing::Test::HasFailure();
        const bool sent = ::write(pipeFds[1], &earned, sizeof earned) == static_cast<ssize_t>(sizeof earned);
        ::_exit(ok && sent ? 0 : 1);
    }
    ::close(pipeFds[1]);
    road::Progress earned;
    const bool got = ::read(pipeFds[0], &earned, sizeof earned) == static_cast<ssize_t>(sizeof earned);
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first run failed (see its output above)";
    ASSERT_TRUE(got);
    EXPECT_GE(earned.thelevel, 2);
    EXPECT_GE(earned.stars[1], 1);

    // A new process on the same data folder.
    GameHarness again(HarnessOptions{.dataDir = dir});
    ASSERT_TRUE(road::toMenu(again));
    EXPECT_EQ(road::progress(), earned);
    EXPECT_FALSE(playedMusic(again)) << "music is off, yet a tune played";

    // on screen: the settings panel shows them off, the world card and the level select the stars
    EXPECT_EQ(road::visitSettings(again, false), kAllOff);
    ASSERT_TRUE(road::openLevelSelect(again));
    auto& menu = *again.game().screenmainMenu;
    EXPECT_EQ(menu.worldstarnum[0]->text(),
              std::to_string(static_cast<int>(earned.stars[0] + earned.stars[1])) + "/45");
    for (int n = 1; n <= 2; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        EXPECT_TRUE(road::shown(menu.levelstars[i].get())) << "level " << n;
        EXPECT_EQ(menu.levelstars[i]->currentFrame(), static_cast<int>(earned.stars[i]) - 1) << "level " << n;
        EXPECT_EQ(menu.levelBtn[i]->currentFrame(), 1) << "level " << n << " is locked";
    }
    EXPECT_FALSE(playedMusic(again));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orv::test
