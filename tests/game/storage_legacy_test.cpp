// A data folder written by an earlier version of the game (tests/data/datafolder-0.1: a player
// who won levels 1-3 and turned the music, sound effects and vibration off) loads with all of
// its progress: the same player, every property of the save record, the achievements, the world
// board and the settings; and again after this version has run on it once.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/runtime/LocalStore.h"
#include "game/Savegame.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/shell/SavedGame.h"
#include "services/LocalGameServices.h"
#include "tests/support/GameHarness.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

class OlderFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path from = fs::path(ORV_TEST_DATA_DIR) / "datafolder-0.1";
        dir = fs::temp_directory_path() / ("orv-older-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& e : fs::directory_iterator(from))
            if (e.path().extension() == ".sqlite") fs::copy_file(e.path(), dir / e.path().filename());
        std::ifstream in(from / "expected.json");
        expected = json::parse(in);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Everything the folder must give back, checked right after the record is in hand.
    void expectAllOfIt(GameHarness& h) {
        ASSERT_TRUE(h.stepUntil([] { return SavedGame::live()->gload != 0; }, 30 * 20));
        const json record = SavedGame::so().toJson();
        for (const auto& [key, value] : expected["record"].items()) EXPECT_EQ(record[key], value) << key;
        // The keys added since that version: no purchase credited yet (nor let go), and the
        // saves' count.
        EXPECT_EQ(record.size(), expected["record"].size() + 3);
        EXPECT_EQ(record["creditedpurchases"], json::array());
        EXPECT_EQ(record["letgopurchases"], json::array());
        EXPECT_TRUE(record["saverevision"].is_number());

        auto& store = h.services().localPlayGames()->store();
        EXPECT_EQ(store.playerId(), expected["player_key"].get<std::string>()) << "the same player";
        EXPECT_EQ(h.services().backend->currentPlayerId(), expected["backend_player"].get<std::string>());
        EXPECT_EQ(json(store.achievements("playgames")), expected["achievements"]);
        for (const auto& [board, best] : expected["scores"].items())
            EXPECT_EQ(store.bestScore("playgames", board), best.get<std::int64_t>()) << board;
        for (const auto& [name, value] : expected["localstore"].items())
            EXPECT_EQ(eng::LocalStore::open(name).value(), value.get<double>()) << name;

        ASSERT_TRUE(h.runUntilLoaded());
        const auto& m = mainMenu::state;
        EXPECT_EQ(m.togglemusic, 1) << "music stays off";
        EXPECT_EQ(m.togglesfx, 1);
        EXPECT_EQ(m.togglevibration, 1);
    }

    fs::path dir;
    json expected;
};

TEST_F(OlderFolder, LoadsWithAllItsProgressNowAndAfterThisVersionHasRunOnIt) {
    GameHarness h(HarnessOptions{.dataDir = dir});
    expectAllOfIt(h);
    h.seconds(3);
    h.restart();
    expectAllOfIt(h);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".unreadable-"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace orv::test
