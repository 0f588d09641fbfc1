// No frame waits on the disk: while levels are played, every sync of a stored file (the saves
// of the record, the local store, the services' files) is made by the storage writer's thread,
// never by the thread that runs the frames. The disk notes the thread of each sync.

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "engine/runtime/StorageWriter.h"
#include "game/screens/play/InGame.h"
#include "tests/game/mainroad_steps.h"
#include "tests/support/Autopilot.h"
#include "tests/support/FaultVfs.h"

namespace orv::test {
namespace {

TEST(StorageWriter, NoSyncRunsOnTheFrameThreadWhileLevelsArePlayed) {
    auto& disk = FaultVfs::install();  // stands before every file the game opens
    GameHarness h(HarnessOptions{.collect = false});
    ASSERT_TRUE(road::toMenu(h));
    disk.takeSyncs();  // the start-up reads and makes its files where it stands
    const auto frameThread = std::this_thread::get_id();

    ASSERT_TRUE(road::openLevel(h, 1));
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        Autopilot pilot(h, AutopilotOptions{.seed = static_cast<std::uint32_t>(n)});
        ASSERT_TRUE(road::launch(h));
        ASSERT_TRUE(road::playToWin(h, pilot));
        ASSERT_TRUE(road::waitForTally(h));
        h.seconds(1);
        if (n < 3) {
            ASSERT_TRUE(road::nextLevel(h, n));
        }
    }
    std::map<std::string, int> onFrameThread;
    int onWriter = 0;
    for (const auto& s : disk.takeSyncs()) {
        if (s.thread == frameThread) {
            ++onFrameThread[s.path];
        } else {
            ++onWriter;
        }
    }
    for (const auto& [path, n] : onFrameThread) {
        ADD_FAILURE() << n << " sync(s) of " << path << " on the frame thread";
    }
    EXPECT_GT(onWriter, 3) << "the levels' saves reached the disk";
}

}  // namespace
}  // namespace orv::test
