#include "game/Savegame.h"
#include "game/ClassState.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/menu/mainMenu.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using orv::Savegame;
using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

// Every stored key in stored order, written out by hand: this is the format of the records that
// players already have.
std::vector<std::string> storedKeys() {
    std::vector<std::string> k = {"thelevel",
                                  "tutorialboostcheck",
                                  "alias",
                                  "GameID",
                                  "Deathblocktut",
                                  "saveddatenummins",
                                  "Speciallockblocktut",
                                  "tutorialboostcheck1",
                                  "tutorialdone",
                                  "lockppop",
                                  "keyppop",
                                  "diamondppop",
                                  "ppop",
                                  "bouncetime"};
    for (int n = 1; n <= 75; ++n) k.push_back("level" + std::to_string(n) + "starsnum");
    for (const char* s : {"booster1activated",
                          "booster2activated",
                          "booster3activated",
                          "boostertapped",
                          "boosteron",
                          "heartlives",
                          "theworld",
                          "globalcurrency",
                          "globalcurrencyback",
                          "globalcurrencybought",
                          "globalcurrencyspent",
                          "globalcurrencyearnt",
                          "stargate1",
                          "stargate2",
                          "stargate3",
                          "Rainbow",
                          "Pop",
                          "Diamonds",
                          "KeySuccess",
                          "threeX3",
                          "AccessGranted1",
                          "Gravity",
                          "Marksman1",
                          "Marksman2",
                          "Marksman3",
                          "Marksman4",
                          "Marksman1ball",
                          "Marksman2ball",
                          "Marksman3ball",
                          "Marksman4ball",
                          "Kaboom",
                          "Kaboomball"})
        k.push_back(s);
    for (int n = 1; n <= 4; ++n) k.push_back("world" + std::to_string(n) + "complete");
    for (int n = 1; n <= 60; ++n) k.push_back("level" + std::to_string(n) + "score");
    for (int n = 1; n <= 15; ++n) k.push_back("WWorld" + std::to_string(n) + "score");
    // Added since: records without it load as ones that have credited no purchase.
    k.push_back("creditedpurchases");
    k.push_back("saverevision");
    // Added later: records without it have let no credited purchase go.
    k.push_back("letgopurchases");
    return k;
}

const std::set<std::string> kIntegerKeys = {"thelevel",         "tutorialboostcheck",  "Deathblocktut",
                                            "saveddatenummins", "Speciallockblocktut", "tutorialboostcheck1",
                                            "tutorialdone"};
const std::set<std::string> kTextKeys = {"alias", "GameID"};
const std::set<std::string> kListKeys = {"creditedpurchases", "letgopurchases"};

class SavegameTest : public ::testing::Test {
protected:
    void SetUp() override {
        orv::resetClassState();
        previous_ = spdlog::default_logger();
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log_);
        auto logger = std::make_shared<spdlog::logger>("test", sink);
        logger->set_level(spdlog::level::debug);
        logger->set_pattern("%l %v");
        spdlog::set_default_logger(logger);
    }
    void TearDown() override {
        spdlog::set_default_logger(previous_);
        orv::resetClassState();
    }

    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        std::istringstream in(log_.str());
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    int linesWith(const std::string& text) const {
        int n = 0;
        for (const auto& l : logLines()) n += l.find(text) != std::string::npos;
        return n;
    }

    // A player well into the game: every property that may hold something other than its
    // initial value does, with values that differ from key to key where the ranges allow.
    static void fillRecord(Savegame& r) {
        r.set_thelevel(37);
        r.set_tutorialboostcheck(4);
        r.set_alias("Ada Lovelace");
        r.set_GameID("G:0815");
        r.set_Deathblocktut(1);
        r.set_saveddatenummins(17);
        r.set_Speciallockblocktut(1);
        r.set_tutorialboostcheck1(3);
        r.set_tutorialdone(2);
        r.set_lockppop(49);
        r.set_keyppop(101);
        r.set_diamondppop(88);
        r.set_ppop(999);
        r.set_bouncetime(1000);
        for (int n = 1; n <= 60; ++n) r.set_levelstarsnum(n, 1 + n % 3);
        r.set_booster1activated(7);
        r.set_booster2activated(12);
        r.set_booster3activated(1005);
        r.set_boostertapped(2);
        r.set_boosteron(3);
        r.set_heartlives(3);
        r.set_theworld(3);
        r.set_globalcurrency(1234567);
        r.set_globalcurrencyback(25);
        r.set_globalcurrencybought(500);
        r.set_globalcurrencyspent(-350);
        r.set_globalcurrencyearnt(421);
        r.set_stargate1(1);
        r.set_stargate2(1);
        r.set_stargate3(1);
        r.set_Rainbow(1);
        r.set_Pop(1);
        r.set_Diamonds(1);
        r.set_KeySuccess(1);
        r.set_threeX3(1);
        r.set_AccessGranted1(1);
        r.set_Gravity(1);
        r.set_Marksman1(1);
        r.set_Marksman2(1);
        r.set_Marksman3(1);
        r.set_Marksman4(1);
        r.set_Marksman1ball(1);
        r.set_Marksman2ball(1);
        r.set_Marksman3ball(1);
        r.set_Marksman4ball(1);
        r.set_Kaboom(1);
        r.set_Kaboomball(1);
        for (int n = 1; n <= 4; ++n) r.set_worldcomplete(n, 1);
        for (int n = 1; n <= 60; ++n) r.set_levelscore(n, 1000 * n + 7);
        for (int n = 1; n <= 15; ++n)
            if (n != 5) r.set_WWorldscore(n, 50000 + n);
        // More than the ledger keeps whole: the oldest are let go, their ids kept.
        for (int n = 0; n <= static_cast<int>(orv::PurchaseLedger::kRecentDone); ++n)
            r.creditedpurchases().add({"GPA.10" + std::to_string(n), "diamond1", 50, true});
        r.creditedpurchases().add({"GPA.1234", "diamond2", 230, true});
        r.set_saverevision(412);
    }

    std::ostringstream log_;
    std::shared_ptr<spdlog::logger> previous_;
};

TEST_F(SavegameTest, NewRecordHoldsTheInitialValues) {
    Savegame dirty;
    fillRecord(dirty);
    orv::resetClassState();

    Savegame r;
    EXPECT_FALSE(r.id().has_value());
    EXPECT_EQ(r.thelevel(), 0);
    EXPECT_EQ(r.theworld(), 1);
    EXPECT_EQ(r.heartlives(), 5);
    EXPECT_FALSE(r.alias().has_value());
    EXPECT_FALSE(r.GameID().has_value());
    const ojson values = r.toJson();
    for (const auto& [key, value] : values.items()) {
        if (kTextKeys.contains(key)) {
            EXPECT_TRUE(value.is_null()) << key;
        } else if (kListKeys.contains(key)) {
            EXPECT_EQ(value, ojson::array()) << key;
        } else {
            const double expected = key == "theworld" ? 1 : key == "heartlives" ? 5 : 0;
            EXPECT_EQ(value.get<double>(), expected) << key;
        }
    }
    EXPECT_EQ(orv::Savegame::state._heartlives, 5);
    EXPECT_EQ(orv::Savegame::state._levelstarsnum[74], 0);
    EXPECT_FALSE(orv::Savegame::state.setCurrencyText);
}

TEST_F(SavegameTest, PropertyTableIsTheStoredFormat) {
    const auto& table = Savegame::properties();
    ASSERT_EQ(table.size(), 203u);
    std::vector<std::string> keys;
    std::map<Savegame::Type, int> count;
    for (const auto& p : table) {
        keys.push_back(p.key);
        ++count[p.type];
        const auto expected = kTextKeys.contains(p.key)      ? Savegame::Type::Text
                              : kListKeys.contains(p.key)    ? Savegame::Type::List
                              : kIntegerKeys.contains(p.key) ? Savegame::Type::Integer
                                                             : Savegame::Type::Number;
        EXPECT_EQ(p.type, expected) << p.key;
    }
    EXPECT_EQ(count[Savegame::Type::Number], 192);
    EXPECT_EQ(count[Savegame::Type::Integer], 7);
    EXPECT_EQ(count[Savegame::Type::Text], 2);
    EXPECT_EQ(count[Savegame::Type::List], 2);
    EXPECT_EQ(keys, storedKeys());

    // Spellings that a tidy-up would be tempted to change.
    const std::set<std::string> present(keys.begin(), keys.end());
    for (const char* odd :
         {"WWorld1score", "WWorld15score", "Deathblocktut", "Speciallockblocktut", "KeySuccess", "threeX3",
          "AccessGranted1", "Marksman1ball", "GameID", "tutorialboostcheck1", "globalcurrencyearnt", "lockppop",
          "level75starsnum", "level60score", "world4complete", "Rainbow", "Kaboomball"})
        EXPECT_TRUE(present.contains(odd)) << odd;
    EXPECT_FALSE(present.contains("level61score"));
    EXPECT_FALSE(present.contains("world5complete"));
}

TEST_F(SavegameTest, EncodingKeepsTableOrderAndTypes) {
    Savegame r;
    fillRecord(r);
    const ojson out = r.toJson();
    ASSERT_EQ(out.size(), 203u);
    auto p = Savegame::properties().begin();
    for (const auto& [key, value] : out.items()) {
        EXPECT_EQ(key, p->key);
        switch (p->type) {
            case Savegame::Type::Integer: EXPECT_TRUE(value.is_number_integer()) << key; break;
            case Savegame::Type::Number: EXPECT_TRUE(value.is_number_float()) << key; break;
            case Savegame::Type::Text: EXPECT_TRUE(value.is_string()) << key; break;
            case Savegame::Type::List: EXPECT_TRUE(value.is_array()) << key; break;
        }
        ++p;
    }
    EXPECT_EQ(out["thelevel"], 37);
    EXPECT_EQ(out["alias"], "Ada Lovelace");
    EXPECT_EQ(out["level3starsnum"], 1.0);
    EXPECT_EQ(out["WWorld15score"], 50015.0);
}

TEST_F(SavegameTest, RoundTripRestoresEveryField) {
    Savegame r;
    fillRecord(r);
    const ojson saved = r.toJson();
    // Every key that can hold progress was set, so the round trip covers each of them.
    orv::resetClassState();
    const ojson initial = Savegame().toJson();
    for (const auto& [key, value] : saved.items()) {
        const bool unused = key == "WWorld5score" ||
                            (key.starts_with("level") && key.ends_with("starsnum") && std::stoi(key.substr(5)) > 60);
        if (!unused) {
            EXPECT_NE(value, initial[key]) << key;
        }
    }

    // Stored as text by the backend and read back in a later run.
    const json stored = json::parse(saved.dump());
    Savegame loaded;
    const auto report = loaded.fromJson(stored);
    EXPECT_TRUE(report.ok);
    EXPECT_TRUE(report.repaired.empty());
    EXPECT_TRUE(report.unknownKeys.empty());
    EXPECT_TRUE(report.missingKeys.empty());
    EXPECT_EQ(loaded.toJson(), saved);
    EXPECT_EQ(loaded.toJson().dump(), saved.dump());

    EXPECT_EQ(orv::Savegame::state._thelevel, 37);
    EXPECT_EQ(orv::Savegame::state._levelstarsnum[59], 1);
    EXPECT_EQ(orv::Savegame::state._levelscore[0], 1007);
    EXPECT_EQ(orv::Savegame::state._wWorldscore[14], 50015);
    EXPECT_EQ(orv::Savegame::state._gameID, "G:0815");
    EXPECT_EQ(orv::Savegame::state._saveddatenummins, 17);
    EXPECT_EQ(orv::Savegame::state._globalcurrencyspent, -350);
    EXPECT_EQ(orv::Savegame::state._boosteractivated[2], 1005);
    EXPECT_EQ(orv::Savegame::state._marksman4ball, 1);
    EXPECT_EQ(orv::Savegame::state._worldcomplete[3], 1);
}

TEST_F(SavegameTest, IntegerPropertiesOverNumberFieldsReadTheIntegerPart) {
    orv::Savegame::state._thelevel = 7.9;
    orv::Savegame::state._tutorialdone = 2.5;
    orv::Savegame::state._deathblocktut = std::numeric_limits<double>::quiet_NaN();
    Savegame r;
    EXPECT_EQ(r.thelevel(), 7);
    EXPECT_EQ(r.tutorialdone(), 2);
    EXPECT_EQ(r.Deathblocktut(), 0);
    EXPECT_EQ(r.toJson()["thelevel"], 7);
}

TEST_F(SavegameTest, WritesUpdateTheCounterAndTheBoosterLabels) {
    std::vector<std::string> counter;
    std::map<std::string, std::string> labels;
    orv::Savegame::state.setCurrencyText = [&](const std::string& t) { counter.push_back(t); };
    for (int b = 0; b < 3; ++b) {
        const std::string n = std::to_string(b + 1);
        orv::Savegame::state.setActivateboosterquantityText[b] = [&labels, n](const std::string& t) {
            labels["activatebooster" + n + "quantity"] = t;
        };
        orv::Savegame::state.setBoosterquantityText[b] = [&labels, n](const std::string& t) {
            labels["booster" + n + "quantity"] = t;
        };
    }

    Savegame r;
    r.set_globalcurrency(1000000);
    EXPECT_EQ(counter, std::vector<std::string>{"1000000"});
    r.set_globalcurrency(0);
    EXPECT_EQ(counter.back(), "0");

    r.set_booster2activated(3);
    EXPECT_EQ(labels,
              (std::map<std::string, std::string>{{"activatebooster2quantity", "3"}, {"booster2quantity", "3"}}));
    r.set_booster3activated(10000);
    EXPECT_EQ(labels["activatebooster3quantity"], "10000");
    EXPECT_EQ(labels["booster3quantity"], "10000");
    EXPECT_EQ(labels.count("booster1quantity"), 0u);

    // A load writes through the same writes: the HUD shows the stored balance and counts.
    counter.clear();
    labels.clear();
    r.fromJson(json{{"globalcurrency", 75}, {"booster1activated", 4}, {"thelevel", 12}, {"tutorialboostcheck", 2}});
    EXPECT_EQ(counter, std::vector<std::string>{"75"});
    EXPECT_EQ(labels["activatebooster1quantity"], "4");
    EXPECT_EQ(labels["booster1quantity"], "4");
    EXPECT_EQ(labels.size(), 2u);
    EXPECT_EQ(linesWith("thelevel 12"), 1);
    EXPECT_EQ(linesWith("tutorialboostcheck 2"), 1);
}

struct BadValue {
    const char* name;
    const char* key;
    ojson stored;
    ojson repaired;
};

class SavegameBadValueTest : public SavegameTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(SavegameBadValueTest, IsRepairedAndLoggedAndTheRestLoads) {
    const BadValue& c = GetParam();
    Savegame r;
    fillRecord(r);
    ojson stored = r.toJson();
    stored[c.key] = c.stored;
    orv::resetClassState();

    std::vector<std::string> counter;
    orv::Savegame::state.setCurrencyText = [&](const std::string& t) { counter.push_back(t); };
    const auto report = r.fromJson(stored);

    const ojson now = r.toJson();
    EXPECT_EQ(now[c.key], c.repaired);
    ASSERT_EQ(report.repaired.size(), 1u);
    EXPECT_EQ(report.repaired[0].key, c.key);
    EXPECT_EQ(report.repaired[0].now, c.repaired);
    for (const auto& [key, value] : now.items()) {
        if (key != c.key) {
            EXPECT_EQ(value, stored[key]) << key;
        }
    }
    ASSERT_FALSE(counter.empty());
    EXPECT_EQ(counter.back(), std::string(c.key) == "globalcurrency"
                                  ? std::to_string(static_cast<long long>(c.repaired.get<double>()))
                                  : "1234567");

    int logged = 0;
    for (const auto& l : logLines())
        logged += l.starts_with("warning") && l.find(c.key) != std::string::npos &&
                  l.find(report.repaired[0].was) != std::string::npos && l.find(c.repaired.dump()) != std::string::npos;
    EXPECT_EQ(logged, 1) << log_.str();
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    LoadedValues, SavegameBadValueTest,
    ::testing::Values(
        BadValue{"HeartsNaN", "heartlives", kNaN, 5.0}, BadValue{"BalanceInfinite", "globalcurrency", kInf, 0.0},
        BadValue{"BalanceAsText", "globalcurrency", "500", 0.0},
        BadValue{"HeartsNegativeAreNone", "heartlives", -1, 0.0},
        BadValue{"HeartsAboveFiveAreFull", "heartlives", 9, 5.0},
        BadValue{"LevelPastTheLastIsTheLast", "thelevel", 62, 61},
        BadValue{"LevelFarPastTheLast", "thelevel", 99999, 61},
        BadValue{"LevelNullIsRebuiltFromTheStarsStored", "thelevel", nullptr, 61},
        BadValue{"WorldZero", "theworld", 0, 1.0}, BadValue{"WorldFiveIsFour", "theworld", 5, 4.0},
        BadValue{"FourStarsAreThree", "level3starsnum", 4, 3.0},
        BadValue{"SevenStarsAreThree", "level3starsnum", 7, 3.0},
        BadValue{"StarsOnALevelThatDoesNotExist", "level70starsnum", 2, 0.0},
        BadValue{"HalfADiamondIsDropped", "globalcurrency", 2.5, 2.0},
        BadValue{"BalanceBeyondExactWholeNumbers", "globalcurrency", 1e300, 9007199254740991.0},
        BadValue{"BoostersNegative", "booster1activated", -3, 0.0},
        BadValue{"KeyCounterAboveItsCap", "keyppop", 150, 101.0},
        BadValue{"PopCounterAboveItsCap", "ppop", 5000, 1000.0},
        BadValue{"LockCounterAboveItsCap", "lockppop", 51, 50.0},
        BadValue{"TutorialsGivenAFraction", "tutorialdone", 3.7, 3},
        BadValue{"MinutesGivenAFraction", "saveddatenummins", 3.7, 3},
        BadValue{"StarsGivenAFraction", "level2starsnum", 2.5, 2.0},
        BadValue{"MinutesAboveTheCountdown", "saveddatenummins", 45, 29},
        BadValue{"IntegerBeyond32Bits", "tutorialboostcheck1", 5000000000.0, 2147483647},
        BadValue{"BoostStageAboveFour", "tutorialboostcheck", 5, 4},
        BadValue{"TappedBoosterFourIsThree", "boostertapped", 4, 3.0},
        BadValue{"SpentPositive", "globalcurrencyspent", 10, 0.0},
        BadValue{"PendingNegative", "globalcurrencyback", -5, 0.0},
        BadValue{"ScoreNegative", "level12score", -100, 0.0}, BadValue{"UnusedWorldScore", "WWorld5score", 300, 0.0},
        BadValue{"AchievementFlagTwo", "Rainbow", 2, 1.0},
        BadValue{"AchievementFlagNegative", "Marksman1ball", -1, 0.0},
        BadValue{"FlagAsBoolean", "KeySuccess", true, 0.0}, BadValue{"AliasAsNumber", "alias", 42, nullptr},
        BadValue{"NumberAsObject", "bouncetime", ojson{{"v", 1}}, 0.0},
        // A save count the game could not count on from starts again (see the save tests).
        BadValue{"SaveCountBeyondExactWholeNumbers", "saverevision", 1e16, 0.0},
        BadValue{"SaveCountFarBeyond", "saverevision", 1e300, 0.0},
        BadValue{"SaveCountOnePastTwoToThe53", "saverevision", ojson::parse("9007199254740993"), 0.0},
        BadValue{"SaveCountAsText", "saverevision", "x", 0.0}, BadValue{"SaveCountNegative", "saverevision", -7, 0.0},
        BadValue{"SaveCountGivenAFraction", "saverevision", 12.5, 12.0},
        BadValue{"LetGoIdsNoList", "letgopurchases", "GPA.1", ojson::array()}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SavegameTest, TheLoginKeyNeverReachesTheLog) {
    Savegame r;
    r.fromJson(json{{"GameID", json{{"key", "A_1234-SECRET"}}}, {"thelevel", 99}});
    r.fromJson(json{{"GameID", "A_1234-SECRET"}, {"thelevel", 4}});
    EXPECT_EQ(r.GameID(), "A_1234-SECRET");
    EXPECT_EQ(linesWith("GameID"), 1);
    EXPECT_EQ(log_.str().find("SECRET"), std::string::npos) << log_.str();
}

TEST_F(SavegameTest, UnknownKeysAreKeptAndMissingKeysLeftAsTheyWere) {
    Savegame r;
    r.set_globalcurrency(40);
    r.set_levelstarsnum(9, 2);
    const auto report =
        r.fromJson(ojson{{"thelevel", 5}, {"level10starsnum", 3}, {"bonusdiamonds", 99}, {"Thelevel", 60}});
    EXPECT_EQ(r.thelevel(), 5);
    EXPECT_EQ(r.levelstarsnum(10), 3);
    EXPECT_EQ(r.levelstarsnum(9), 2);
    EXPECT_EQ(r.globalcurrency(), 40);
    EXPECT_EQ(r.heartlives(), 5);
    EXPECT_EQ(report.unknownKeys, (std::vector<std::string>{"bonusdiamonds", "Thelevel"}));
    EXPECT_EQ(report.missingKeys.size(), 201u);
    EXPECT_TRUE(report.repaired.empty());
    EXPECT_EQ(linesWith("does not know"), 1);
    EXPECT_EQ(linesWith("bonusdiamonds"), 1);
    // A newer version's keys go back as they were, after every key of this one.
    const ojson out = r.toJson();
    EXPECT_EQ(out["bonusdiamonds"], 99);
    EXPECT_EQ(out["Thelevel"], 60);
    EXPECT_EQ(out.size(), Savegame::properties().size() + 2);
    EXPECT_EQ(std::prev(out.end(), 2).key(), "bonusdiamonds") << "a newer version's keys come last";
    EXPECT_EQ(std::prev(out.end()).key(), "Thelevel");
    // A record without them carries none.
    r.fromJson(ojson{{"thelevel", 5}});
    EXPECT_FALSE(r.toJson().contains("bonusdiamonds"));
}

// A highest level that is no level at all (text, below 0, nothing) is rebuilt from the stars and
// best scores stored: the level after the highest one with any. One out of range is clamped.
TEST_F(SavegameTest, AnUnreadableHighestLevelIsRebuiltFromTheStarsAndScores) {
    struct Case {
        const char* what;
        json thelevel;
        std::vector<std::pair<std::string, double>> stored;
        int expected;
    };
    const Case cases[] = {
        {"text, stars of 1-9", "nine", {{"level9starsnum", 2}, {"level3starsnum", 3}}, 10},
        {"negative, a score of 12 only", -4, {{"level12score", 800}}, 13},
        {"null, level 60 won", nullptr, {{"level60starsnum", 1}}, 61},
        {"an object, nothing won", json::object(), {}, 0},
        {"too high: clamped, not rebuilt", 500, {{"level2starsnum", 1}}, 61},
        {"a fraction: rounded down", 7.8, {{"level2starsnum", 1}}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        orv::resetClassState();
        json record = {{"thelevel", c.thelevel}};
        for (const auto& [key, value] : c.stored) record[key] = value;
        Savegame r;
        const auto report = r.fromJson(record);
        EXPECT_EQ(r.thelevel(), c.expected);
        ASSERT_EQ(report.repaired.size(), 1u);
        EXPECT_EQ(report.repaired[0].key, "thelevel");
        EXPECT_EQ(report.repaired[0].now, c.expected) << "kept aside with what it became";
    }
    EXPECT_EQ(linesWith("rebuilt as 10 from the stars and scores"), 1);
}

TEST_F(SavegameTest, ARecordThatIsNotAnObjectChangesNothing) {
    Savegame r;
    fillRecord(r);
    const ojson before = r.toJson();
    for (const json& bad : {json::array({1, 2}), json("thelevel"), json(nullptr), json(7)}) {
        const auto report = r.fromJson(bad);
        EXPECT_FALSE(report.ok);
        EXPECT_EQ(r.toJson(), before);
    }
    EXPECT_EQ(linesWith("not an object"), 4);
}

}  // namespace
