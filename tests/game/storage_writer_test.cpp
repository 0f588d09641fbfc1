// No frame waits on the disk: while levels are played, every sync of a stored file (the saves
// of the record, the local store, the services' files) is made by the storage writer's thread,
// never by the thread that runs the frames. The disk notes the thread of each sync. The levels
// are played as a headless run plays them (the loop waits for the writer at each frame's end)
// and as a window does (the writer beside the frames, on a disk whose syncs are slowed); either
// way, once the game has quit, the device holds the record as it stood at the quit.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "engine/runtime/StorageWriter.h"
#include "game/screens/play/InGame.h"
#include "game/screens/shell/SavedGame.h"
#include "services/LocalGameBackend.h"
#include "tests/game/mainroad_steps.h"
#include "tests/support/Autopilot.h"
#include "tests/support/FaultVfs.h"

namespace orv::test {
namespace {

struct RunCase {
    const char* name;
    bool waitForWriter;
    std::chrono::milliseconds syncDelay;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class StorageWriterRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(StorageWriterRun, NoSyncRunsOnTheFrameThreadWhileLevelsArePlayed) {
    const RunCase& c = GetParam();
    auto& disk = FaultVfs::install();  // stands before every file the game opens
    GameHarness h(HarnessOptions{.waitForWriter = c.waitForWriter, .collect = false});
    ASSERT_TRUE(road::toMenu(h));
    disk.takeSyncs();  // the start-up reads and makes its files where it stands
    disk.delaySyncs(c.syncDelay);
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
    const std::string player = h.services().backend->currentPlayerId();
    ASSERT_TRUE(h.quit(std::chrono::milliseconds::max()));
    disk.delaySyncs(std::chrono::milliseconds(0));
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

    // Every save on its way was written in turn, the quit's last.
    const svc::Json live = SavedGame::so().toJson();
    const auto kept = h.services().localBackend()->cachedRecord(SavedGame::kRecordClass, player);
    ASSERT_TRUE(kept.has_value());
    for (const char* field : {"thelevel", "saverevision", "globalcurrency", "level1starsnum", "level3starsnum",
                              "level1score", "level3score", "heartlives"})
        EXPECT_EQ(kept->value(field, -1.0), live.value(field, -2.0)) << field;
    EXPECT_GE(live.value("thelevel", 0.0), 3) << "the levels were won";
}

INSTANTIATE_TEST_SUITE_P(Runs, StorageWriterRun,
                         ::testing::Values(RunCase{"Headless", true, std::chrono::milliseconds(0)},
                                           RunCase{"AsAWindowOnASlowDisk", false, std::chrono::milliseconds(5)}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace orv::test
