// The storage writer beside the frames, as a window runs it, on a slow disk: a window closed by
// the player sends the app away, and from that moment no sync of any stored file runs on the
// frame thread (the sent-away step's notifications, heart clock and save, and the files' closing,
// all go through the writer or write nothing), while everything the quit handed over is on the
// disk once the game is gone.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "game/screens/shell/SavedGame.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/FileChecks.h"
#include "tests/support/GameHarness.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The rows one query finds in a closed file of the data folder (each row's columns joined by "|").
std::vector<std::string> rowsOf(const fs::path& file, const char* sql) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                std::string row;
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    row += (c ? "|" : "") + std::string(t ? t : "");
                }
                out.push_back(row);
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

class SlowDisk : public ::testing::Test {
protected:
    void SetUp() override { disk = &FaultVfs::install(); }
    void TearDown() override {
        disk->delaySyncs(0ms);
        fs::remove_all(dir);
    }
    FaultVfs* disk = nullptr;
    const fs::path dir = freshTestFolder("slow-disk");
};

TEST_F(SlowDisk, AfterTheWindowClosesNoSyncRunsOnTheFrameThreadAndWhatTheQuitWroteIsKept) {
    if (!GameHarness::windowAvailable()) GTEST_SKIP() << "no video driver can open a window here";
    double revision = 0;
    {
        GameHarness h(HarnessOptions{.dataDir = dir, .windowed = true});
        ASSERT_TRUE(h.runUntilLoaded());
        // No hearts left: the quit schedules both notifications, stores the heart clock and saves.
        SavedGame::so().set_heartlives(0);
        h.step(2);
        revision = SavedGame::so().saverevision();
        disk->delaySyncs(20ms);
        disk->takeSyncs();
        ASSERT_TRUE(h.quit(std::chrono::milliseconds::max()));
    }  // the game, its services and its storage let go: the files closed
    std::map<std::string, int> onFrameThread;
    int onWriter = 0;
    for (const auto& s : disk->takeSyncs()) {
        if (s.thread == std::this_thread::get_id()) ++onFrameThread[s.path];
        else ++onWriter;
    }
    for (const auto& [path, n] : onFrameThread) ADD_FAILURE() << n << " sync(s) of " << path << " on the frame thread";
    EXPECT_GT(onWriter, 0) << "the quit's writes reached the disk";

    EXPECT_EQ(rowsOf(dir / "services-local.sqlite", "SELECT number, title FROM notifications ORDER BY n"),
              (std::vector<std::string>{"100|Hearts Regenerated!", "100|Come back!"}));
    EXPECT_EQ(rowsOf(dir / "localstore.sqlite", "SELECT COUNT(*) FROM records WHERE name LIKE 'date%test0.91'"),
              std::vector<std::string>{"5"})
        << "the heart clock's date";
    const auto saved = rowsOf(dir / "backend-client.sqlite", "SELECT data FROM cache WHERE cls = 'Savegame'");
    ASSERT_EQ(saved.size(), 1u);
    const auto record = svc::Json::parse(saved.front());
    EXPECT_EQ(record.value("heartlives", -1.0), 0);
    EXPECT_GT(record.value("saverevision", 0.0), revision) << "the quit's save is the one kept";
}

}  // namespace
}  // namespace orv::test
