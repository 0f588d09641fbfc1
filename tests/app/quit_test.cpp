// The game binary's quit on a slow disk (the test disk loaded into it, its syncs slowed from just
// before the quit): SIGTERM in a window sends the app away, what that step hands over (the
// notification, the save) is written before the process ends where the disk allows it within
// the quit's bound, and a quit that gives up on a disk slower than that says so; either way the
// game ends normally and the next start finds the folder free and the record it saved before.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>

#include "tests/app/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace orv::apptest;
using orv::test::fileBytes;

bool notificationKept(const fs::path& dir, const std::string& title) {
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2((dir / "services-local.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM notifications WHERE title = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, title.c_str(), -1, SQLITE_TRANSIENT);
            found = sqlite3_step(st) == SQLITE_ROW;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return found;
}

struct QuitCase {
    const char* name;
    int syncMs;    // every sync from just before the quit
    bool givesUp;  // more than the quit's bound of writing waits
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class SlowDiskQuit : public ::testing::TestWithParam<QuitCase> {};

TEST_P(SlowDiskQuit, EndsTheGameWithWhatTheDiskTookInTime) {
    const QuitCase& c = GetParam();
    const fs::path dir = orv::test::freshTestFolder("app-quit");
    int slow[2], ack[2];
    ASSERT_EQ(::pipe(slow), 0);
    ASSERT_EQ(::pipe(ack), 0);
    // The sanitizer builds' runtime need not come first in the library list for this.
    const char* asan = std::getenv("ASAN_OPTIONS");
    Game g = start({"--data-dir", dir.string(), "--window", "400x240", "--seconds", "600"},
                   {{"LD_PRELOAD", ORV_FAULT_VFS_PRELOAD},
                    {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0"},
                    {"ORV_FAULT_SYNC_MS", std::to_string(c.syncMs)},
                    {"ORV_FAULT_SYNC_FD", std::to_string(slow[0])},
                    {"ORV_FAULT_SYNC_ACK_FD", std::to_string(ack[1])}});
    ::close(slow[0]);
    ::close(ack[1]);
    const fs::path log = dir / "orvellion.log";
    ASSERT_TRUE(waitFor(log, "upload of Savegame", g)) << g.text();  // loaded, the new record kept
    char byte = 1;
    ASSERT_EQ(::write(slow[1], &byte, 1), 1);
    ASSERT_EQ(::read(ack[0], &byte, 1), 1);
    ::kill(g.pid, SIGTERM);
    g.wait();
    ::close(slow[1]);
    ::close(ack[0]);
    EXPECT_EQ(g.exitCode, 0) << g.text();
    const std::string logText = fileBytes(log);
    EXPECT_NE(logText.find("quitting: the app is sent away first"), std::string::npos) << logText;
    EXPECT_EQ(logText.find("the disk took more than") != std::string::npos, c.givesUp) << logText;
    if (!c.givesUp) {
        EXPECT_TRUE(notificationKept(dir, "Come back!")) << "what the sent-away step handed over was not written";
    }

    const Game next = run({"--headless", "--data-dir", dir.string(), "--frames", "30"});
    EXPECT_EQ(next.exitCode, 0) << next.text();
    EXPECT_NE(fileBytes(log).find("load Savegame ***: found"), std::string::npos) << "the record saved before";
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Binary, SlowDiskQuit,
                         ::testing::Values(QuitCase{"WithinTheBound", 100, false},
                                           QuitCase{"PastTheBound", 1500, true}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
