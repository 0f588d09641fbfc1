// The game binary and its data folder: one game per folder (a second start opens nothing and
// ends with a message, the first plays on; a killed game leaves the folder free), a symbolic
// link planted in the folder is left alone, the folder is never relative to where the game was
// started, and the backend's player ids never reach the log unmasked.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/GameProcess.h"
#include "tests/support/FileChecks.h"

namespace {

namespace fs = std::filesystem;
using namespace orv::apptest;
using orv::test::fileBytes;
using orv::test::fileMode;

constexpr const char* kInUse = "Orvellion is already running with this data folder";
constexpr int kInUseExit = 3;

// What a start that opened the folder's files writes; a refused start writes none of it.
void expectNothingOpened(const std::string& output) {
    for (const char* sign : {"local store", "backend:", "identity:", "services:", "levels:", "made private"})
        EXPECT_EQ(output.find(sign), std::string::npos) << "a refused start wrote \"" << sign << "\":\n" << output;
}

// ---------------------------------------------------------------- one game per folder

// How many times `part` stands in `text`.
std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The folder as the first game finds it: as the game makes it, or with a symbolic link planted
// where its lock file goes (to a file outside, which stays as it was).
class OneGamePerFolder : public ::testing::TestWithParam<bool> {};

TEST_P(OneGamePerFolder, ASecondStartOpensNothingAndEndsWhileTheFirstPlaysOn) {
    const bool linkPlanted = GetParam();
    const fs::path root = orv::test::freshTestFolder("app-folder");
    const fs::path dir = root / "data", outside = root / "outside";
    fs::create_directories(dir);
    std::ofstream(outside) << "not the game's\n";
    if (linkPlanted) fs::create_symlink(outside, dir / "orvellion.lock");
    const fs::path log = dir / "orvellion.log";
    // The first in a window, on real time.
    Game first = start({"--data-dir", dir.string(), "--seconds", "6", "--window", "400x240"});
    ASSERT_TRUE(waitFor(log, "Orvellion: data in", first)) << first.text();
    ASSERT_TRUE(waitFor(log, "backend: local", first)) << first.text();
    const std::string firstLines = fileBytes(log);

    const Game headless = run({"--headless", "--data-dir", dir.string(), "--frames", "30"});
    EXPECT_EQ(headless.exitCode, kInUseExit) << headless.text();
    EXPECT_NE(headless.text().find(kInUse), std::string::npos) << headless.text();
    expectNothingOpened(headless.text());
    const Game windowed = run({"--data-dir", dir.string(), "--frames", "30"});
    EXPECT_EQ(windowed.exitCode, kInUseExit) << windowed.text();
    EXPECT_NE(windowed.text().find(kInUse), std::string::npos) << windowed.text();
    expectNothingOpened(windowed.text());

    EXPECT_TRUE(first.running()) << "the first game was stopped by the second start";
    first.wait();
    EXPECT_EQ(first.exitCode, 0) << first.text();
    const std::string logText = fileBytes(log);
    EXPECT_EQ(logText.rfind(firstLines, 0), 0u) << "the first game's log was not kept:\n" << logText;
    // Each refused start adds its one line, and nothing else.
    EXPECT_EQ(countOf(logText, std::string(kInUse) + " (" + dir.string() + ")"), 2u) << logText;
    EXPECT_EQ(countOf(logText, "Orvellion: data in"), 1u) << logText;
    EXPECT_NE(logText.find("Orvellion: ended after 180 frames"), std::string::npos) << logText;
    if (linkPlanted) {
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "orvellion.lock")));
        EXPECT_EQ(fileBytes(outside), "not the game's\n");
    }
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(DataFolder, OneGamePerFolder, ::testing::Bool(), [](const auto& row) {
    return std::string(row.param ? "WithALinkPlantedAtTheLockFile" : "AsTheGameMadeIt");
});

TEST(OneGameAtATime, AKilledGameLeavesTheFolderFreeForTheNextStart) {
    const fs::path dir = orv::test::freshTestFolder("app-folder");
    Game first = start({"--data-dir", dir.string(), "--seconds", "600", "--window", "400x240"});
    ASSERT_TRUE(waitFor(dir / "orvellion.log", "backend: local", first)) << first.text();
    ::kill(first.pid, SIGKILL);
    first.wait();
    EXPECT_EQ(first.exitCode, -1);

    const Game next = run({"--headless", "--data-dir", dir.string(), "--frames", "30"});
    EXPECT_EQ(next.exitCode, 0) << next.text();
    EXPECT_EQ(next.text().find(kInUse), std::string::npos) << next.text();
    fs::remove_all(dir);
}

// For tests of what the save does when two games share a folder all the same.
TEST(OneGameAtATime, TheLockIsTurnedOffByAnEnvironmentVariable) {
    const fs::path dir = orv::test::freshTestFolder("app-folder");
    Game first = start({"--data-dir", dir.string(), "--seconds", "600", "--window", "400x240"});
    ASSERT_TRUE(waitFor(dir / "orvellion.log", "backend: local", first)) << first.text();
    const Game second =
        run({"--headless", "--data-dir", dir.string(), "--frames", "30"}, {{"ORV_NO_FOLDER_LOCK", "1"}});
    EXPECT_EQ(second.exitCode, 0) << second.text();
    EXPECT_NE(second.text().find("not locked (ORV_NO_FOLDER_LOCK is set)"), std::string::npos) << second.text();
    ::kill(first.pid, SIGKILL);
    first.wait();
    fs::remove_all(dir);
}

// ---------------------------------------------------------------- links in the folder

class PlantedLink : public ::testing::TestWithParam<const char*> {};

// A link in place of a file of the folder, to a file outside it open to others: the game plays
// on without that file, says so, and leaves the target as it was (bytes and mode) and the link
// where it is, also when the folder's start-up tightening runs (the folder open to others).
TEST_P(PlantedLink, IsReportedAndItsTargetLeftAsItWas) {
    const std::string name = GetParam();
    const fs::path root = orv::test::freshTestFolder("app-folder");
    const fs::path dir = root / "data";
    const fs::path outside = root / "outside";
    fs::create_directories(dir);
    if (name.find(".sqlite") != std::string::npos) ASSERT_TRUE(orv::test::makeForeignDatabase(outside));
    else std::ofstream(outside) << "not the game's\n";
    ::chmod(outside.c_str(), 0644);
    ::chmod(dir.c_str(), 0755);
    fs::create_symlink(outside, dir / name);
    const std::string before = fileBytes(outside);

    const Game g = run({"--headless", "--data-dir", dir.string(), "--frames", "60"});
    EXPECT_EQ(g.exitCode, 0) << g.text();
    EXPECT_NE(g.text().find(name + " is a symbolic link"), std::string::npos) << g.text();
    EXPECT_TRUE(fileBytes(outside) == before) << "the link's target was written";
    EXPECT_EQ(fileMode(outside), 0644u) << "the link's target was made private";
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / name)));
    EXPECT_EQ(fileMode(dir), 0700u);
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(DataFolder, PlantedLink,
                         ::testing::Values("orvellion.log", "localstore.sqlite", "backend-server.sqlite",
                                           "backend-client.sqlite", "services-local.sqlite", "analytics.jsonl",
                                           "orvellion.lock"),
                         [](const auto& row) {
                             std::string n = row.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// ---------------------------------------------------------------- where the folder is

TEST(DataHome, ARelativeXdgDataHomeIsIgnoredAndNothingIsMadeWhereTheGameStarted) {
    const fs::path root = orv::test::freshTestFolder("app-folder");
    fs::create_directories(root / "home");
    fs::create_directories(root / "work");
    const Game g =
        run({"--headless", "--frames", "10"},
            {{"HOME", (root / "home").string()}, {"XDG_DATA_HOME", "relative/xdg"}, {"ORV_DATA_DIR", std::nullopt}},
            root / "work");
    EXPECT_EQ(g.exitCode, 0) << g.text();
    const fs::path folder = root / "home" / ".local" / "share" / "orvellion";
    EXPECT_TRUE(fs::is_regular_file(folder / "localstore.sqlite")) << g.text();
    EXPECT_NE(
        fileBytes(folder / "orvellion.log").find("XDG_DATA_HOME is a relative path (relative/xdg); it is ignored"),
        std::string::npos)
        << fileBytes(folder / "orvellion.log");
    EXPECT_TRUE(fs::is_empty(root / "work")) << "the game made files where it was started";
    fs::remove_all(root);
}

// ---------------------------------------------------------------- ids in the log

// Every id of a player the folder's files hold: the backend's players (the keys of the save
// records), its guest, and the local player's id (the backend's login key).
std::vector<std::string> playerIds(const fs::path& dir) {
    std::vector<std::string> ids;
    auto collect = [&](const fs::path& file, const char* sql) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_exec(
                db, sql,
                [](void* out, int, char** values, char**) {
                    if (values[0]) static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
                    return 0;
                },
                &ids, nullptr);
        }
        sqlite3_close(db);
    };
    collect(dir / "backend-server.sqlite", "SELECT player_id FROM players");
    collect(dir / "backend-server.sqlite", "SELECT DISTINCT id FROM records");
    collect(dir / "backend-client.sqlite",
            "SELECT v FROM meta WHERE k IN ('guest_id', 'current_player', 'local_player_id')");
    collect(dir / "backend-client.sqlite", "SELECT id FROM players");
    collect(dir / "services-local.sqlite", "SELECT v FROM meta WHERE k IN ('player_id', 'backend_guest_id')");
    return ids;
}

TEST(PlayerIds, NeverReachTheLogUnmasked) {
    const fs::path dir = orv::test::freshTestFolder("app-folder");
    // The first start makes the ids and logs in; the later ones use the ids stored, with and
    // without a backend to log in to.
    for (const char* mode : {"reachable", "reachable", "offline-cached", "login-failing"}) {
        const Game g = run({"--headless", "--data-dir", dir.string(), "--seconds", "20", "--backend-mode", mode});
        ASSERT_EQ(g.exitCode, 0) << g.text();
        const auto ids = playerIds(dir);
        ASSERT_GE(ids.size(), 2u) << "no ids found in " << dir;
        const std::string logText = fileBytes(dir / "orvellion.log");
        for (const std::string& id : ids) {
            EXPECT_EQ(logText.find(id), std::string::npos) << mode << ": id " << id << " in the log:\n" << logText;
            EXPECT_EQ(g.text().find(id), std::string::npos) << mode << ": id " << id << " on the console";
        }
        EXPECT_NE(logText.find("load(Savegame, ***)"), std::string::npos) << mode << ":\n" << logText;
    }
    fs::remove_all(dir);
}

}  // namespace
