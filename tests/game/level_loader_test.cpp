// The loader's checks: a broken level file is named with the entry and field at fault and left
// out, while the other files still load.
#include "game/levels/LevelLoader.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A file that cannot be opened gives an empty string, on which json::parse in baseLevel throws, so
// a wrong levels folder stops the test at once.
std::string readText(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p);
    out << text;
}

// Pads to two digits, as the level files are named: 2 gives "02.json", 16 gives "16.json".
std::string fileName(int n) {
    std::string s = std::to_string(n) + ".json";
    return n < 10 ? "0" + s : s;
}

// Level 1's shipped file, renumbered: a valid base for each broken copy.
json baseLevel(int n) {
    // Parsed afresh on each call, so one case's edits never reach another's copy.
    json j = json::parse(readText(fs::path(ORV_LEVELS_DIR) / "01.json"));
    j["level"] = n;
    j["tutorialgate"] = false;
    return j;
}

// The text is a function because a case learns its level number only from its place in kBroken.
struct BrokenCase {
    const char* name;
    std::function<std::string(int)> text;  // the file's text for level n
    // Counted from 0, like the index in the field's name: entry 5 goes with "entries[5].kind".
    int entry;                             // -1: not in an entry
    std::string field;                     // the field the error names
    std::string says;                      // part of the message
};

// The edit runs after the renumbering, so a case can also spoil the level number itself, as
// WrongLevelNumber does.
std::string mutate(int n, const std::function<void(json&)>& f) {
    json j = baseLevel(n);
    f(j);
    return j.dump(1);
}

// A case's place sets its level: index 0 becomes 02.json, index 1 becomes 03.json. The entry
// indices and counts rest on the content of the shipped level 1, which has 40 entries, 28 of them
// counted as colour blocks, and an entry 5 in column 9. If that file changes, these numbers must
// follow it.
const std::vector<BrokenCase> kBroken = {
    {"BadJson", [](int n) { return "{ \"level\": " + std::to_string(n) + ", \"entries\": [ "; }, -1, "",
     "not valid JSON"},
    {"Kind16", [](int n) { return mutate(n, [](json& j) { j["entries"][5]["kind"] = 16; }); }, 5, "entries[5].kind",
     "16 is not a block kind"},
    {"Cell12", [](int n) { return mutate(n, [](json& j) { j["entries"][7]["cell"][0] = 12; }); }, 7, "entries[7].cell",
     "column 12"},
    {"Row12", [](int n) { return mutate(n, [](json& j) { j["entries"][8]["cell"][1] = 12; }); }, 8, "entries[8].cell",
     "row 12"},
    {"ColourCountMismatch", [](int n) { return mutate(n, [](json& j) { j["colourblocks"] = 27; }); }, -1,
     "colourblocks", "entries hold 28"},
    {"DiamondCountMismatch", [](int n) { return mutate(n, [](json& j) { j["entries"][36]["kind"] = 9; }); }, -1,
     "diamondblocks", "entries hold 3"},
    {"SpecialLockCountMismatch", [](int n) { return mutate(n, [](json& j) { j["slockblocks"] = 1; }); }, -1,
     "slockblocks", "entries hold 0"},
    {"NanViaString", [](int n) { return mutate(n, [](json& j) { j["entries"][3]["delay"] = "NaN"; }); }, 3,
     "entries[3].delay", "expected a number, got string"},
    {"InfiniteNumber",
     [](int n) {
         // A JSON library value cannot write out an infinite number, so a marker is dumped first
         // and its 7 characters are then swapped for 1e999, which is too large for a double. The
         // marker must occur nowhere earlier in the text, as only the first match is replaced.
         std::string t = mutate(n, [](json& j) { j["finishdelay"] = 12345.5; });
         return t.replace(t.find("12345.5"), 7, "1e999");
     },
     -1, "", "number overflow"},
    {"TooManyEntries",
     [](int n) {
         // Starting from the shipped 40 entries, this appends 105 copies of the first one.
         return mutate(n, [](json& j) {
             while (j["entries"].size() < 145) j["entries"].push_back(j["entries"][0]);
         });
     },
     -1, "entries", "145 entries"},
    {"FirstEntryNotGrey",
     [](int n) { return mutate(n, [](json& j) { std::swap(j["entries"][0], j["entries"][40 - 6]); }); }, 0,
     "entries[0].kind", "first entry must be grey"},
    {"UnknownEntrance", [](int n) { return mutate(n, [](json& j) { j["entrance"] = "zoom-in"; }); }, -1, "entrance",
     "zoom-in"},
    {"ColumnNineWithoutItsX", [](int n) { return mutate(n, [](json& j) { j["column9x"] = nullptr; }); }, 5,
     "entries[5].cell", "column 9"},
    {"HiddenNotFirst",
     [](int n) { return mutate(n, [](json& j) {
                     // The whole entry is replaced, so its kind and cell go too and being hidden
                     // is what sets it apart.
                     j["entries"][10] = {{"hidden", true}, {"delay", 1.2}};
                 }); }, 10,
     "entries[10].hidden", "only the first entry"},
    {"CellAndFreePosition",
     [](int n) { return mutate(n, [](json& j) {
                     // The entry keeps its cell and gains a free position, so both forms stand in
                     // it at once.
                     j["entries"][4]["at"] = json::array({6, 95.3});
                 }); }, 4, "entries[4]",
     "both a cell and a free position"},
    {"WrongLevelNumber", [](int n) { return mutate(n, [n](json& j) { j["level"] = n + 1; }); }, -1, "level",
     "holds level"},
    {"MissingBall", [](int n) { return mutate(n, [](json& j) { j.erase("ball"); }); }, -1, "ball", "missing"},
    {"DelayBeyondTenMinutes", [](int n) { return mutate(n, [](json& j) { j["entries"][6]["delay"] = 600.5; }); }, 6,
     "entries[6].delay", "delay 600.5 s is above 600 s"},
    {"FinishDelayBeyondTenMinutes", [](int n) { return mutate(n, [](json& j) { j["finishdelay"] = 1e9; }); }, -1,
     "finishdelay", "is above 600 s"},
};

// The folder is written and loaded once for the whole suite, and the tests only read the result.
// All the broken files therefore lie side by side in one load, which is what shows that a fault in
// one does not spoil another.
class BrokenFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The random suffix keeps runs at the same time on one machine out of each other's folder.
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("orv_levels_test_" + std::to_string(rd()));
        fs::create_directories(dir_);
        // Level 1 as shipped, then one broken file per case from level 2 on.
        fs::copy_file(fs::path(ORV_LEVELS_DIR) / "01.json", dir_ / "01.json");
        for (std::size_t i = 0; i < kBroken.size(); ++i) {
            // The tests work out the same number from the index, so this offset of 2 must match
            // the one in EachFaultIsNamedWithItsFileEntryAndField.
            const int n = static_cast<int>(i) + 2;
            writeText(dir_ / fileName(n), kBroken[i].text(n));
        }
        writeText(dir_ / "README.md", "not a level");
        // Loaded only after every file is in place. Held by pointer so that it can be made here
        // and freed in TearDownTestSuite.
        set_ = new orv::LevelSet(orv::loadLevelFolder(dir_));
    }
    static void TearDownTestSuite() {
        delete set_;
        set_ = nullptr;
        // With an error code, remove_all reports a failed clean-up without throwing, so leftovers
        // do not fail the suite.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static fs::path dir_;
    static orv::LevelSet* set_;
};
fs::path BrokenFiles::dir_;
orv::LevelSet* BrokenFiles::set_ = nullptr;

TEST_F(BrokenFiles, EachFaultIsNamedWithItsFileEntryAndField) {
    for (std::size_t i = 0; i < kBroken.size(); ++i) {
        const auto& c = kBroken[i];
        const int n = static_cast<int>(i) + 2;
        const std::string name = fileName(n);
        SCOPED_TRACE(c.name);
        bool found = false;
        for (const auto& e : set_->errors) {
            // One fault may raise several errors for a file, so the loop looks for the one that
            // matches in file, entry and field and passes over the rest.
            if (e.file != name || e.entry != c.entry || e.field != c.field) continue;
            found = true;
            EXPECT_NE(e.message.find(c.says), std::string::npos) << e.text();
            EXPECT_NE(e.text().find(name), std::string::npos) << e.text();
            // A fault of the whole file, such as BadJson, has no field to look for.
            if (!c.field.empty()) {
                EXPECT_NE(e.text().find(c.field), std::string::npos);
            }
        }
        EXPECT_TRUE(found) << "no error for " << name << " at '" << c.field << "'";
        EXPECT_FALSE(set_->has(n)) << "the broken level " << n << " was offered";
    }
}

TEST_F(BrokenFiles, TheOtherLevelsStillLoad) {
    // An assertion rather than an expectation, because find(1) is dereferenced below.
    ASSERT_TRUE(set_->has(1));
    EXPECT_EQ(set_->levels.size(), 1u);
    EXPECT_EQ(set_->find(1)->entries.size(), 40u);
    for (const auto& e : set_->errors) EXPECT_NE(e.file, "01.json") << e.text();
}

// A level file that is not there, or a folder where it should be, is named at load.
TEST(LevelLoader, MissingFilesAndFoldersInTheirPlaceAreNamed) {
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("orv_levels_gaps_" + std::to_string(rd()));
    // A folder bearing a level file's name. This call also creates the parent, so it must come
    // before the copy.
    fs::create_directories(dir / "03.json");
    fs::copy_file(fs::path(ORV_LEVELS_DIR) / "01.json", dir / "01.json");
    // Stands before the load so that it can catch the lines the load logs.
    orv::test::LogCapture log;
    const auto set = orv::loadLevelFolder(dir);
    EXPECT_TRUE(set.has(1));
    EXPECT_FALSE(set.has(3));
    // Gives the first error's message for a file. The fallback is spelled as a std::string because
    // both returns of the lambda must have one type.
    auto errorOf = [&](const std::string& file) {
        for (const auto& e : set.errors)
            if (e.file == file) return e.message;
        return std::string("(none)");
    };
    EXPECT_EQ(errorOf("02.json"), "missing");
    EXPECT_EQ(errorOf("03.json"), "not a file");
    EXPECT_EQ(errorOf("61.json"), "missing");
    EXPECT_EQ(errorOf("01.json"), "(none)");
    EXPECT_TRUE(log.has("level 2: 02.json is missing")) << log.text();
    EXPECT_TRUE(log.has("level 61: 61.json is missing"));
    EXPECT_TRUE(log.has("03.json: not a file")) << log.text();
    fs::remove_all(dir);
}

TEST(LevelLoader, MissingFolderGivesNoLevelsAndAnError) {
    auto set = orv::loadLevelFolder("/nonexistent/orv/levels");
    EXPECT_TRUE(set.levels.empty());
    // A single error stands for the whole folder, not one for each level file that cannot be found
    // in it.
    ASSERT_EQ(set.errors.size(), 1u);
}

// A small grow-in level with a start cell, a free position and the hidden grey.
TEST(LevelLoader, ReadsPositionsOfEveryForm) {
    const char* text = R"({
      "level": 17, "entrance": "grow-in", "finishdelay": 2.05,
      "colourblocks": 2, "diamondblocks": 1, "slockblocks": 0, "column9x": 596.05,
      "ball": {"x": 745.95, "y": 275},
      "entries": [
        {"hidden": true, "delay": 1.2},
        {"kind": 8, "cell": [4, 6], "from": [4, 5], "delay": 1.4},
        {"kind": 6, "cell": [9, 11], "delay": 1.5},
        {"kind": 12, "at": [137.35, 316.15], "delay": 1.6}
      ]})";
    auto r = orv::parseLevel(text, "17.json", 17);
    for (const auto& e : r.errors) ADD_FAILURE() << e.text();
    ASSERT_TRUE(r.level);
    const auto& d = *r.level;
    EXPECT_EQ(d.entrance, orv::EntranceStyle::GrowIn);
    // The file gives one point, and the second pair of the ball's start takes the same values.
    EXPECT_EQ(d.ball, (orv::BallStart{745.95, 275, 745.95, 275}));
    EXPECT_TRUE(d.skullballs.empty());
    ASSERT_EQ(d.entries.size(), 4u);
    EXPECT_TRUE(d.entries[0].hidden);
    // The hidden entry has no position in the file, yet it gets a fixed centre far above the
    // stage.
    EXPECT_EQ(d.entries[0].centreX(), 564.2);
    EXPECT_EQ(d.entries[0].centreY(), -5000);
    // The corner comes from the cell. Rows lie about 31.55 apart, so row 6 is at 95.3 + 6 x 31.55
    // = 284.6, and the start cell one row up is at 253.05.
    EXPECT_EQ(d.entries[1].x, 268.6);
    EXPECT_EQ(d.entries[1].y, 284.6);
    ASSERT_TRUE(d.entries[1].start);
    EXPECT_EQ(*d.entries[1].start, (orv::Point{268.6, 253.05}));
    // Column 9 has no fixed x: it is taken from the level's own column9x.
    EXPECT_EQ(d.entries[2].x, 596.05);
    EXPECT_EQ(d.entries[2].y, 442.4);
    // A free position leaves the cell unset and is used as it stands.
    EXPECT_FALSE(d.entries[3].cell);
    EXPECT_EQ(d.entries[3].x, 137.35);
    // The special-lock exception holds for levels 16 and 26 only.
    EXPECT_EQ(d.level(), 16);
    EXPECT_EQ(d.world(), 2);
}

TEST(LevelLoader, TwoSpecialLocksStoredAsOneOnlyInLevels16And26) {
    auto text = [](int n) {
        json j = baseLevel(n);
        j["entrance"] = "grow-in";
        // The file states one special lock while the two entries changed below make two.
        j["slockblocks"] = 1;
        j["entries"][2]["kind"] = 15;
        j["entries"][3]["kind"] = 15;
        // Two colour blocks became locks, so 28 - 2 = 26 keeps this count right and leaves the
        // lock count as the mismatch under test.
        j["colourblocks"] = 26;
        return j.dump();
    };
    EXPECT_TRUE(orv::parseLevel(text(16), "16.json", 16).level);
    EXPECT_TRUE(orv::parseLevel(text(26), "26.json", 26).level);
    auto r = orv::parseLevel(text(20), "20.json", 20);
    EXPECT_FALSE(r.level);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ(r.errors[0].field, "slockblocks");
}

TEST(LevelLoader, FlyInNeedsItsStartScale) {
    auto text = [](const json& scale) {
        json j = baseLevel(40);
        j["entrance"] = "fly-in";
        // A null scale leaves the key out altogether, so json(nullptr) in the list of bad values
        // tests a missing startscale.
        if (!scale.is_null()) j["startscale"] = scale;
        return j.dump();
    };
    auto ok = orv::parseLevel(text(2), "40.json", 40);
    ASSERT_TRUE(ok.level);
    EXPECT_EQ(ok.level->startscale, 2);
    // The grey entry starts at 3 although the file says 2; the blue one takes the file's value.
    EXPECT_EQ(ok.level->startScaleOf(ok.level->entries[0]), 3);  // grey
    EXPECT_EQ(ok.level->startScaleOf(ok.level->entries[2]), 2);  // blue
    // In turn: missing, a number outside the accepted values, and a string where a number is due.
    for (const json& bad : {json(nullptr), json(4), json("3")}) {
        auto r = orv::parseLevel(text(bad), "40.json", 40);
        EXPECT_FALSE(r.level) << bad.dump();
        ASSERT_FALSE(r.errors.empty());
        EXPECT_EQ(r.errors[0].field, "startscale");
    }
    // A start cell belongs to grow-in levels only.
    json j = baseLevel(40);
    j["entrance"] = "fly-in";
    // An accepted scale, so that the start cell is the first fault reported.
    j["startscale"] = 3;
    j["entries"][1]["from"] = json::array({1, 1});
    auto r = orv::parseLevel(j.dump(), "40.json", 40);
    EXPECT_FALSE(r.level);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ(r.errors[0].field, "entries[1].from");
}

TEST(Grid, CellTopLeftCorners) {
    struct Case {
        orv::Cell cell;
        std::optional<double> column9x;
        std::optional<orv::Point> expected;
    };
    // Column 9 yields a corner only when column9x is given, and the other columns ignore it: cell
    // (2, 7) stays at 137.25 with 597.05 passed. A column or row of 12, or a negative one, yields
    // nothing.
    const std::vector<Case> cases = {
        {{0, 0}, std::nullopt, orv::Point{6, 95.3}},
        {{11, 11}, std::nullopt, orv::Point{728.4, 442.4}},
        {{2, 7}, 597.05, orv::Point{137.25, 316.15}},
        {{9, 3}, 596.05, orv::Point{596.05, 189.95}},
        {{9, 3}, 597.05, orv::Point{597.05, 189.95}},
        {{9, 3}, std::nullopt, std::nullopt},
        {{12, 0}, 597.05, std::nullopt},
        {{0, 12}, 597.05, std::nullopt},
        {{-1, 0}, 597.05, std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = orv::cellTopLeft(c.cell, c.column9x);
        EXPECT_EQ(got, c.expected) << c.cell.column << "," << c.cell.row;
    }
}

TEST(BallStartTable, BadRowsAreNamed) {
    // Row 1 is good. The others fail in turn by their level number, a string for x, and a
    // skullball slot of 3.
    auto t = orv::parseBallStarts(
        R"({"1": {"ball": {"x": 745.95, "y": 275}}, "62": {"ball": {"x": 1, "y": 2}},
            "3": {"ball": {"x": "7", "y": 2}},
            "4": {"ball": {"x": 1, "y": 2}, "skullballs": [{"slot": 3, "x": 1, "y": 2}]}})",
        "ballstart.json");
    // Bad rows are left out one by one, and the good row is kept.
    EXPECT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows.at(1).ball, (orv::BallStart{745.95, 275, 745.95, 275}));
    // A set makes the check independent of the order in which the errors are reported. Each field
    // path begins with its row's key.
    std::set<std::string> fields;
    for (const auto& e : t.errors) fields.insert(e.field);
    EXPECT_EQ(fields, (std::set<std::string>{"62", "3.ball.x", "4.skullballs[0].slot"}));
}

}  // namespace
