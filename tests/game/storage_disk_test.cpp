// The whole saved-progress side (identity, backend, local store, SavedGame) against a sick disk:
// a full disk or I/O errors at start-up or during a save move nothing aside and lose nothing
// that was committed; a read-only data folder loads the player's progress and the log tells
// what really happened.

#include "tests/game/savedgame_fixture.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>

#include "engine/runtime/LocalStore.h"
#include "services/Sqlite.h"
#include "tests/support/FaultVfs.h"

namespace {

using namespace savedgametest;
using orv::test::DiskFault;
using orv::test::FaultVfs;
namespace fs = std::filesystem;

constexpr int kRetrySeconds = 5;

class DiskTest : public SavedGameTest {
protected:
    void SetUp() override {
        SavedGameTest::SetUp();
        disk = &FaultVfs::install();
        disk->heal();
        eng::LocalStore::setDirectory(dir);
    }
    void TearDown() override {
        disk->heal();
        SavedGameTest::TearDown();
        eng::LocalStore::setDirectory({});
    }

    // Run one: a player with progress and a setting, all committed; the files closed.
    void playRunOne() {
        boot({});
        ASSERT_TRUE(stepUntilLoaded());
        SavedGame::so().set_thelevel(7);
        SavedGame::so().set_levelstarsnum(3, 2);
        SavedGame::so().set_levelscore(3, 2345);
        SavedGame::so().set_globalcurrency(44);
        ASSERT_TRUE(eng::LocalStore::open("togglemusic0000.1").write(1));
        step(5);
        ASSERT_TRUE(stored().has_value());
        key = servicePlayerId();
        endRun();
    }
    void expectRunOnesProgress() {
        EXPECT_EQ(servicePlayerId(), key);
        EXPECT_EQ(SavedGame::so().thelevel(), 7);
        EXPECT_EQ(SavedGame::so().levelstarsnum(3), 2);
        EXPECT_EQ(SavedGame::so().levelscore(3), 2345);
        EXPECT_EQ(SavedGame::so().globalcurrency(), 44);
        EXPECT_EQ(eng::LocalStore::open("togglemusic0000.1").value(), 1.0);
    }
    // Every file of the data folder and its bytes (the log aside).
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.ends_with("-wal") || name.ends_with("-shm")) continue;
            std::ifstream in(e.path(), std::ios::binary);
            out[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return out;
    }
    static bool anyKeptAside(const std::map<std::string, std::string>& f) {
        for (const auto& [name, bytes] : f)
            if (name.find(".unreadable-") != std::string::npos) return true;
        return false;
    }

    FaultVfs* disk = nullptr;
    std::string key;
};

TEST_F(DiskTest, AFullDiskAtStartLoadsTheProgressMovesNothingAndSavesOnceThereIsRoom) {
    playRunOne();
    const auto before = files();
    disk->fail(DiskFault::Full);
    LogCapture log;
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    expectRunOnesProgress();
    EXPECT_FALSE(SavedGame::state.soMadeOffline) << "the stored record is in play";

    SavedGame::so().set_levelstarsnum(4, 3);  // won while the disk is full
    step(30 * 2);
    EXPECT_EQ(files(), before) << "no file moved or changed";
    EXPECT_TRUE(log.has("saving is paused")) << log.text();
    EXPECT_FALSE(log.has("kept aside as")) << log.text();
    EXPECT_FALSE(log.has("a new one is made"));

    disk->heal();
    step(30 * (kRetrySeconds + 1));
    ASSERT_TRUE(stored().has_value());
    EXPECT_EQ((*stored())["level4starsnum"], 3) << "saved once there was room";
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_EQ(SavedGame::so().levelstarsnum(4), 3);
    EXPECT_FALSE(anyKeptAside(files()));
}

TEST_F(DiskTest, IoErrorsAtStartLoseNothingThatWasCommitted) {
    playRunOne();
    const auto before = files();
    disk->fail(DiskFault::IoError);
    {
        LogCapture log;
        nextRun({});
        ASSERT_TRUE(stepUntilLoaded());  // the run goes on with what it has
        SavedGame::so().set_levelstarsnum(5, 1);
        step(30);
        EXPECT_EQ(files(), before) << "no file moved or changed";
        EXPECT_TRUE(log.has("can be read now")) << "the ids are not replaced by new ones: " << log.text();
        EXPECT_FALSE(log.has(key)) << "the login key is never logged";
    }
    disk->heal();
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    expectRunOnesProgress();
    EXPECT_FALSE(anyKeptAside(files()));
}

TEST_F(DiskTest, IoErrorsDuringASaveLoseNothingThatWasCommitted) {
    playRunOne();
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    step(5);
    disk->fail(DiskFault::IoError);
    SavedGame::so().set_thelevel(8);
    SavedGame::so().set_levelstarsnum(8, 1);
    step(30);
    disk->heal();
    step(30 * (kRetrySeconds + 1));
    nextRun({});
    ASSERT_TRUE(stepUntilLoaded());
    EXPECT_EQ(SavedGame::so().thelevel(), 8) << "written once the disk answered again";
    EXPECT_EQ(SavedGame::so().levelstarsnum(8), 1);
    EXPECT_EQ(SavedGame::so().levelscore(3), 2345);
    EXPECT_FALSE(anyKeptAside(files()));
}

// A real read-only folder. Root may write anywhere, so as root the child process that plays
// becomes the "nobody" user first.
TEST_F(DiskTest, AReadOnlyFolderLoadsTheProgressAndTheLogSaysWhatHappened) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        const std::string own = makeTempDir();  // a folder this user may write
        eng::LocalStore::setDirectory(own);
        dir = own;
        playRunOne();
        // A damaged file that should be moved aside and cannot.
        std::ofstream(fs::path(dir) / "analytics.sqlite", std::ios::binary) << std::string(4096, 'x');
        for (const auto& e : fs::directory_iterator(dir)) ::chmod(e.path().c_str(), 0400);
        ::chmod(dir.c_str(), 0500);
        {
            LogCapture log;
            nextRun({});
            if (!stepUntilLoaded()) ::_exit(4);
            expectRunOnesProgress();
            EXPECT_FALSE(SavedGame::state.soMadeOffline) << "the stored record is in play";
            SavedGame::so().set_levelstarsnum(4, 3);
            step(30);
            EXPECT_TRUE(log.has("saving is paused")) << log.text();
            EXPECT_FALSE(log.has("kept aside as")) << "nothing was moved: " << log.text();

            svc::Sqlite damaged;
            EXPECT_FALSE(damaged.open((fs::path(dir) / "analytics.sqlite").string(), ""));
            EXPECT_TRUE(log.has("cannot be moved aside")) << log.text();
            EXPECT_TRUE(fs::exists(fs::path(dir) / "analytics.sqlite"));
        }
        endRun();
        ::chmod(dir.c_str(), 0700);
        fs::remove_all(dir);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the player's process died";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the read-only run failed (see its output above)";
}

}  // namespace
