// A level whose file did not load is never opened: after level 1 is won, with level 2's file
// missing, the next-level button leaves the player on the result panel (logged), and no empty
// field of level 2 is started.

#include <gtest/gtest.h>

#include "game/levels/LevelScript.h"
#include "tests/game/mainroad_steps.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

TEST(MissingLevel, TheNextLevelButtonDoesNotOpenALevelThatDidNotLoad) {
    GameHarness h;
    ASSERT_TRUE(road::toMenu(h));
    LevelSet withoutTwo = loadLevelFolder(levelFolder());
    withoutTwo.levels.erase(2);
    setLevels(std::move(withoutTwo));

    ASSERT_TRUE(road::openLevel(h, 1));
    Autopilot pilot(h, AutopilotOptions{.seed = 1});
    ASSERT_TRUE(road::playToWin(h, pilot));
    ASSERT_TRUE(road::waitForTally(h));
    LogCapture log;
    h.clearMessages();
    ASSERT_TRUE(road::tapOn(h, overlayParts().nextlevelBtn.get()));
    h.seconds(3);
    EXPECT_FALSE(h.sent("level2")) << "level 2 was opened";
    EXPECT_TRUE(road::shown(overlayParts().nextlevelBtn.get())) << "the result panel stays";
    EXPECT_EQ(test::run().Level, 0) << "still at level 1";
    EXPECT_TRUE(log.has("next level: level 2 did not load; the player stays on the result panel")) << log.text();
    setLevelFolder(levelFolder());  // the shipped set again for whoever comes next
}

}  // namespace
}  // namespace orv::test
