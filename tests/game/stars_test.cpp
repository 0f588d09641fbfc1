// The star awards of a won level: what each stores and pays, the worlds' all-stars
// achievements, the analytics event of the result's top star and "3X", the count judged at the
// win against the bar that goes on moving, and an award that outlives its level.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "game/Savegame.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/overlay/ingamemenuscreens.h"
#include "game/screens/play/InGame.h"
#include "game/screens/shell/SavedGame.h"
#include "game/screens/shell/closebtn.h"
#include "services/Services.h"
#include "tests/game/ingame_fixture.h"
#include "tests/support/GameHarness.h"

namespace orv::test {
namespace {

enum class Award { Left, Middle, Right };

class Stars : public PlayField {
protected:
    void TearDown() override {
        PlayField::TearDown();
        setServices(nullptr);
        services_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // Local services of a family; `supported` false: neither game service is offered.
    svc::Services& services(svc::PlatformFamily family = svc::PlatformFamily::Android, bool gameServices = true) {
        dir_ = std::filesystem::temp_directory_path() /
               ("stars-test-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        setServices(nullptr);
        services_.reset();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        auto opts = svc::ServiceOptions::forFamily(family, dir_.string());
        if (!gameServices) opts.supported.playGames = opts.supported.gameCenter = false;
        services_ = svc::makeLocalServices(opts);
        setServices(services_.get());
        return *services_;
    }

    // The play field as the completion leaves it: level n won with `judged` stars.
    void wonAs(int n, int judged) {
        test::run().Level = n - 1;
        test::run().thislevel = n;
        field->levelWon = true;
        field->wonStars = judged;
    }

    void run(Award a) {
        switch (a) {
            case Award::Left: field->startleftstar(); break;
            case Award::Middle: field->startmiddlestar(); break;
            case Award::Right: field->startrightstar(); break;
        }
    }
    // What the three awards of a judged result run.
    void runAwards(int judged) {
        for (int k = 1; k <= judged; ++k) run(static_cast<Award>(k - 1));
    }

    // Diamonds asked for by the currency ids the awards sent.
    int diamondsPaid() const { return sent("+1") + sent("++1") + 3 * sent("+3"); }

    std::vector<svc::Call> calls(const std::string& service, const std::string& op) const {
        return services_ ? services_->callLog.calls(service, op) : std::vector<svc::Call>{};
    }
    // The game ids of the achievements reported, on either service.
    std::vector<std::string> achievements() const {
        std::vector<std::string> out;
        for (const auto& c : calls("playgames", "unlockAchievement")) out.push_back(c.args.at(0));
        for (const auto& c : calls("gamecenter", "reportAchievement")) out.push_back(c.args.at(0));
        return out;
    }
    std::vector<std::string> starEvents() const {
        std::vector<std::string> out;
        for (const auto& c : calls("analytics", "event"))
            if (c.args.at(1) == "StarsEarned") out.push_back(c.args.at(0) + "/" + c.args.at(2));
        return out;
    }

    // Fills every level of world w with 3 stars.
    void fillWorld(int w) {
        for (int n = 15 * (w - 1) + 1; n <= 15 * w; ++n) so.set_levelstarsnum(n, 3);
    }

    Savegame so;

private:
    std::unique_ptr<svc::Services> services_;
    std::filesystem::path dir_;
};

// Each award raises a level by one step from the star below it, and only then pays.
TEST_F(Stars, EachAwardStoresItsStarOverTheOneBelowAndPays) {
    struct Case {
        Award award;
        double held;
        double stored;
        const char* payId;  // nullptr: nothing paid
    };
    const Case cases[] = {
        {Award::Left, 0, 1, "+1"},      {Award::Left, 1, 1, nullptr},  {Award::Left, 3, 3, nullptr},
        {Award::Middle, 0, 0, nullptr}, {Award::Middle, 1, 2, "++1"},  {Award::Middle, 2, 2, nullptr},
        {Award::Middle, 3, 3, nullptr}, {Award::Right, 0, 0, nullptr}, {Award::Right, 1, 1, nullptr},
        {Award::Right, 2, 3, "+3"},     {Award::Right, 3, 3, nullptr},
    };
    for (const auto& c : cases) {
        const int award = static_cast<int>(c.award) + 1;
        so.set_levelstarsnum(8, c.held);
        ids.clear();
        wonAs(8, 3);
        run(c.award);
        EXPECT_DOUBLE_EQ(so.levelstarsnum(8), c.stored) << "award " << award << " over " << c.held;
        EXPECT_EQ(ids.size(), c.payId ? 1u : 0u) << "award " << award << " over " << c.held;
        if (c.payId && !ids.empty()) {
            EXPECT_EQ(ids[0], c.payId);
        }
    }
}

TEST_F(Stars, AFirstThreeStarWinPaysFiveAndStoresThree) {
    services();
    ids.clear();
    wonAs(12, 3);
    runAwards(3);
    EXPECT_DOUBLE_EQ(so.levelstarsnum(12), 3);
    EXPECT_EQ(diamondsPaid(), 5);
    EXPECT_EQ(ids, (std::vector<std::string>{"+1", "++1", "+3"}));
    EXPECT_EQ(starEvents(), std::vector<std::string>{"Level: 12/3"});
}

// A replay with fewer stars than the level holds, or as many: nothing stored, paid or told.
TEST_F(Stars, AReplayWithNoMoreStarsStoresAndPaysNothing) {
    services();
    const std::pair<double, int> replays[] = {{3, 1}, {3, 2}, {2, 1}, {2, 2}, {1, 1}, {3, 3}};
    for (auto [held, judged] : replays) {
        so.set_levelstarsnum(20, held);
        ids.clear();
        field->world2starsnum = -1;
        wonAs(20, judged);
        runAwards(judged);
        EXPECT_DOUBLE_EQ(so.levelstarsnum(20), held) << held << " held, " << judged << " won";
        EXPECT_EQ(diamondsPaid(), 0) << held << " held, " << judged << " won";
        EXPECT_EQ(field->world2starsnum, -1) << "no world check without a new star";
    }
    EXPECT_TRUE(starEvents().empty());
}

// A level that held fewer stars than the result pays only the new ones.
TEST_F(Stars, ABetterReplayPaysOnlyTheNewStars) {
    const std::pair<double, int> cases[] = {{1, 4}, {2, 3}};  // held, diamonds for a three-star win
    for (auto [held, diamonds] : cases) {
        so.set_levelstarsnum(30, held);
        ids.clear();
        wonAs(30, 3);
        runAwards(3);
        EXPECT_DOUBLE_EQ(so.levelstarsnum(30), 3);
        EXPECT_EQ(diamondsPaid(), diamonds) << held << " held";
    }
}

TEST_F(Stars, TheLastLevelStoresNothing) {
    services();
    field->world1starsnum = -1;
    ids.clear();
    wonAs(61, 3);
    runAwards(3);
    for (int n = 1; n <= 75; ++n) EXPECT_DOUBLE_EQ(so.levelstarsnum(n), 0) << n;
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(field->world1starsnum, -1);
    EXPECT_TRUE(starEvents().empty());
    EXPECT_TRUE(achievements().empty());
}

// The analytics event and "3X" follow the count judged at the win: the bar has moved on by the
// time the awards run, into another band, and nothing is lost or told twice for that.
TEST_F(Stars, TheCountJudgedAtTheWinDecidesNotTheMovingBar) {
    struct Case {
        int judged;
        double barWhenAwardsRun;
        const char* event;
    };
    const Case cases[] = {
        {3, 275.37, "Level: 1/3"},  // crossed into two stars after the win
        {3, TimeBar::kEndX, "Level: 1/3"},
        {2, 245.43, "Level: 1/2"},  // crossed into one star
        {2, 300, "Level: 1/2"},
        {1, 300, "Level: 1/1"},
    };
    for (const auto& c : cases) {
        services(svc::PlatformFamily::Ios);
        so.set_levelstarsnum(1, 0);
        Savegame::state._threeX3 = 0;
        ids.clear();
        wonAs(1, c.judged);
        orv::test::hud().timebonustimer->setX(c.barWhenAwardsRun);
        runAwards(c.judged);
        EXPECT_DOUBLE_EQ(so.levelstarsnum(1), c.judged) << c.event;
        EXPECT_EQ(starEvents(), std::vector<std::string>{c.event});
        const bool three = c.judged == 3;
        EXPECT_EQ(achievements(), three ? std::vector<std::string>{"3X"} : std::vector<std::string>{}) << c.event;
        EXPECT_EQ(so.threeX3(), three ? 1 : 0);
    }
}

TEST_F(Stars, ThreeXIsReportedOnceAndOnlyOnLevelOne) {
    services(svc::PlatformFamily::Ios);
    wonAs(1, 3);
    runAwards(3);
    // a later three-star win of level 1 that finds 2 stored (a record loaded back) reports nothing
    so.set_levelstarsnum(1, 2);
    wonAs(1, 3);
    field->startrightstar();
    wonAs(2, 3);
    runAwards(3);
    EXPECT_EQ(achievements(), std::vector<std::string>{"3X"});
    EXPECT_EQ(so.threeX3(), 1);
    const auto reported = calls("gamecenter", "reportAchievement");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(std::stod(reported[0].args.at(1)), 100);
}

// An award beyond the judged count does nothing but its sound and burst.
TEST_F(Stars, AnAwardBeyondTheJudgedCountStoresNothing) {
    so.set_levelstarsnum(9, 1);
    ids.clear();
    wonAs(9, 1);
    field->startmiddlestar();
    so.set_levelstarsnum(9, 2);
    wonAs(9, 2);
    field->startrightstar();
    EXPECT_DOUBLE_EQ(so.levelstarsnum(9), 2);
    EXPECT_TRUE(ids.empty());
}

TEST_F(Stars, AWorldReachingFortyFiveReportsItsAchievementOnce) {
    services();
    fillWorld(3);
    so.set_levelstarsnum(40, 2);  // world 3 at 44
    wonAs(40, 3);
    runAwards(3);
    EXPECT_DOUBLE_EQ(field->world3starsnum, 45);
    EXPECT_EQ(achievements(), std::vector<std::string>{"allstar3"});
    EXPECT_EQ(so.worldcomplete(3), 1);
    // later checks find the flag set
    field->checkworldcomplete();
    wonAs(41, 3);
    so.set_levelstarsnum(41, 2);
    field->startrightstar();
    EXPECT_DOUBLE_EQ(field->world3starsnum, 45);
    EXPECT_EQ(achievements(), std::vector<std::string>{"allstar3"});
}

TEST_F(Stars, TheWorldCheckReportsEveryCompleteWorldInOrder) {
    services(svc::PlatformFamily::Ios);
    fillWorld(4);
    fillWorld(2);
    for (int n = 1; n <= 14; ++n) so.set_levelstarsnum(n, 3);
    so.set_levelstarsnum(15, 2);  // world 1 at 44
    so.set_levelstarsnum(70, 3);  // beyond level 60: no world's
    field->checkworldcomplete();
    EXPECT_DOUBLE_EQ(field->world1starsnum, 44);
    EXPECT_DOUBLE_EQ(field->world2starsnum, 45);
    EXPECT_DOUBLE_EQ(field->world3starsnum, 0);
    EXPECT_DOUBLE_EQ(field->world4starsnum, 45);
    EXPECT_EQ(achievements(), (std::vector<std::string>{"allstar2", "allstar4"}));
    EXPECT_EQ(so.worldcomplete(1), 0);
    EXPECT_EQ(so.worldcomplete(2), 1);
    EXPECT_EQ(so.worldcomplete(4), 1);
    EXPECT_TRUE(calls("playgames", "unlockAchievement").empty());
}

TEST_F(Stars, WithNoGameServiceAWorldIsTriedAgain) {
    services(svc::PlatformFamily::Android, false);
    fillWorld(1);
    field->checkworldcomplete();
    EXPECT_EQ(so.worldcomplete(1), 0);
    EXPECT_TRUE(achievements().empty());
    services(svc::PlatformFamily::Android);
    field->checkworldcomplete();
    EXPECT_EQ(achievements(), std::vector<std::string>{"allstar1"});
    EXPECT_EQ(so.worldcomplete(1), 1);
}

// Awards held by a pause after the win, then let go by the start of play of another level (or
// a new run of the same one), act on nothing.
class HeldAwards : public Stars {
protected:
    void SetUp() override {
        Stars::SetUp();
        field->listen(bursts);
        auto& c = stars;
        for (auto* ps : {&c.leftstarexplosion, &c.middlestarexplosion, &c.rightstarexplosion}) {
            *ps = std::make_unique<eng::ParticleSystem>(eng::ParticleConfig{}, nullptr);
            (*ps)->setX(-563);
        }
    }
    // How many of the three bursts have been moved over the result panel.
    int burstsShown() const {
        auto& c = stars;
        int n = 0;
        for (auto* ps : {c.leftstarexplosion.get(), c.middlestarexplosion.get(), c.rightstarexplosion.get()})
            n += ps->x() > 0 ? 1 : 0;
        return n;
    }
    void TearDown() override {
        field->stopListening(bursts);
        Stars::TearDown();
    }
    // A level in play and won on the next frame, with the bar in the three-star band.
    ResultStars stars;  // the bursts the currency screens would make
    // The currency screens' answer to an award: its burst.
    struct Bursts : PlayFieldListener {
        ResultStars& stars;
        explicit Bursts(ResultStars& s) : stars(s) {}
        void resultStarAwarded(int star) override { stars.burst(star); }
    } bursts{stars};
    void winLevel(int n) {
        auto& s = test::run();
        s.Level = n - 1;
        s.colourblocknumber = 0;
        s.slockblocknumber = 0;
        s.diamondblocknumber = 1;
        orv::test::hud().timebonustimer->setX(300);
        place(4);
        field->myFunction();
        s.diamondblocknumber = 0;
        frames(1);
        ASSERT_TRUE(field->levelWon);
        ASSERT_EQ(field->wonStars, 3);
    }
};

TEST_F(HeldAwards, TheyRunWhenNothingHeldThem) {
    winLevel(5);
    frames(60);
    EXPECT_DOUBLE_EQ(so.levelstarsnum(5), 3);
    EXPECT_EQ(diamondsPaid(), 5);
    EXPECT_EQ(burstsShown(), 3);
    EXPECT_DOUBLE_EQ(stars.rightstarexplosion->x(), 454.65);
    EXPECT_DOUBLE_EQ(stars.rightstarexplosion->y(), 122.7);
}

TEST_F(HeldAwards, AnotherLevelOpenWhenTheyRunGetsNothing) {
    winLevel(5);
    frames(5);
    eng::pauseAll();
    // the player leaves and opens level 7; the held tweens come back before its play starts
    test::run().Level = 6;
    eng::resumeAll();
    frames(60);
    EXPECT_DOUBLE_EQ(so.levelstarsnum(7), 0);
    EXPECT_DOUBLE_EQ(so.levelstarsnum(5), 0);
    EXPECT_EQ(diamondsPaid(), 0);
    EXPECT_EQ(burstsShown(), 0);  // nor a star sound or burst over the new play
}

TEST_F(HeldAwards, ANewRunOfTheSameLevelGetsNothing) {
    winLevel(5);
    frames(5);
    eng::pauseAll();
    test::run().diamondblocknumber = 1;
    field->myFunction();
    frames(60);
    EXPECT_DOUBLE_EQ(so.levelstarsnum(5), 0);
    EXPECT_EQ(diamondsPaid(), 0);
    EXPECT_EQ(burstsShown(), 0);  // nor a star sound or burst over the new play
}

// The currency screens' big stars: those won grow in at their places over the panel, each just
// after its award's time; a star not won stays hidden.
TEST_F(HeldAwards, TheBigStarsWonGrowInAtTheirPlacesJustAfterTheirAwards) {
    for (auto* big : {&stars.leftstar, &stars.middlestar, &stars.rightstar}) {
        *big = std::make_unique<eng::Image>(nullptr);
        (*big)->setVisible(false);
        (*big)->setPosition(0, 0);
    }
    stars.growIn(2);
    EXPECT_TRUE(stars.leftstar->visible());
    EXPECT_TRUE(stars.middlestar->visible());
    EXPECT_FALSE(stars.rightstar->visible());
    frames(17);  // 0.57 s: the first award's time has not come
    EXPECT_DOUBLE_EQ(stars.leftstar->x(), 0);
    frames(20);  // 1.23 s: the first in place, the second on its way
    const auto at = [](const eng::Image& star, const ResultStars::Place& p) {
        EXPECT_NEAR(star.x(), p.x, 1e-9);
        EXPECT_NEAR(star.y(), p.y, 1e-9);
        EXPECT_NEAR(star.width(), p.w, 1e-9);
        EXPECT_NEAR(star.height(), p.h, 1e-9);
    };
    at(*stars.leftstar, ResultStars::kPlaces[0]);
    EXPECT_GT(stars.middlestar->x(), 0);
    frames(15);  // 1.73 s
    at(*stars.middlestar, ResultStars::kPlaces[1]);
    EXPECT_DOUBLE_EQ(stars.rightstar->x(), 0);
}

// Hears the awards the field reports, and the stars won (with the awards heard by then).
struct AwardsHeard final : PlayFieldListener {
    std::vector<int> stars;
    int won = -1;
    std::size_t awardsBeforeWon = 0;
    void resultStarsWon(int n) override {
        won = n;
        awardsBeforeWon = stars.size();
    }
    void resultStarAwarded(int star) override { stars.push_back(star); }
};

struct ReportCase {
    const char* name;
    int tapAfterFrames;  // the next-level tap this many frames after the win; -1 none
};

class AwardReports : public HeldAwards, public ::testing::WithParamInterface<ReportCase> {};

// Each award is reported once, left to right, whether at its time or hurried by a next-level
// tap, and each report bursts its own star.
TEST_P(AwardReports, EachStarIsReportedOnceInItsOrder) {
    const ReportCase& c = GetParam();
    AwardsHeard heard;
    field->listen(heard);
    winLevel(5);
    if (c.tapAfterFrames >= 0) {
        frames(c.tapAfterFrames);
        field->resultLeft();
    }
    frames(90);
    EXPECT_EQ(heard.won, 3);
    EXPECT_EQ(heard.awardsBeforeWon, 0u) << "the stars won come with the result, before their awards";
    EXPECT_EQ(heard.stars, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(burstsShown(), 3);
    field->stopListening(heard);
}

const ReportCase kReports[] = {
    {.name = "AtTheirTimes", .tapAfterFrames = -1},
    {.name = "ATapBeforeAny", .tapAfterFrames = 0},
    {.name = "ATapAfterTheFirst", .tapAfterFrames = 20},
};
INSTANTIATE_TEST_SUITE_P(Table, AwardReports, ::testing::ValuesIn(kReports),
                         [](const auto& p) { return std::string(p.param.name); });

// The whole game: a level won from play, its awards paid through the currency screens.
class WholeGame : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.runUntilLoaded()); }
    // Opens level n, plays it and wins it at once; the bar is first put at barX when given.
    // Returns `settle` seconds after the win (by then the awards and the diamond counts ran);
    // the level score is set to `levelScore` at the win when given.
    void playAndWin(int n, double barX = 0, double settle = 3, int levelScore = -1) {
        h.clearMessages();
        h.send("level" + std::to_string(n));
        ASSERT_TRUE(h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 12));
        h.seconds(0.7);
        h.tap(390.3, 423.6);  // Play
        const bool launched = h.stepUntil([&] { return h.sent("myfunction"); }, 30 * 3);
        if (!launched)
            for (const auto& msg : h.messages()) ADD_FAILURE() << msg.frame << " " << msg.id;
        ASSERT_TRUE(launched);
        h.seconds(1);
        if (barX > 0) {
            eng::killTweensOf(orv::test::hud().timebonustimer.get());
            orv::test::hud().timebonustimer->setX(barX);
        }
        if (levelScore >= 0) test::run().levelscorecountinc = levelScore;
        test::run().diamondblocknumber = 0;
        ASSERT_TRUE(h.stepUntil([&] { return test::run().nxtlvl == 1; }, 30 * 2));
        h.seconds(settle);
    }
    GameHarness h;
};

TEST_F(WholeGame, AFirstThreeStarWinPaysFiveDiamonds) {
    Savegame& so = SavedGame::so();
    so.set_thelevel(10);  // every booster open: the start panel goes straight to Play
    const double before = so.globalcurrency();
    playAndWin(3);
    EXPECT_EQ(h.game().screenInGame->wonStars, 3);
    EXPECT_DOUBLE_EQ(so.levelstarsnum(3), 3);
    EXPECT_DOUBLE_EQ(so.globalcurrency(), before + 5);
    EXPECT_EQ(h.count("+1") + h.count("++1") + h.count("+3"), 3);
}

// The currency screens hear the awards and burst their own stars over the result panel.
TEST_F(WholeGame, TheCurrencyScreensBurstTheStarsAwarded) {
    SavedGame::so().set_thelevel(10);
    const ResultStars& stars = h.game().screencurrency->stars;
    for (auto* ps : {stars.leftstarexplosion.get(), stars.middlestarexplosion.get(), stars.rightstarexplosion.get()})
        ps->setPosition(-563, -563);
    playAndWin(3);
    const std::pair<eng::ParticleSystem*, eng::Point> bursts[] = {{stars.leftstarexplosion.get(), {335.15, 121.7}},
                                                                  {stars.middlestarexplosion.get(), {395.85, 98.75}},
                                                                  {stars.rightstarexplosion.get(), {454.65, 122.7}}};
    for (const auto& [ps, at] : bursts) {
        EXPECT_DOUBLE_EQ(ps->x(), at.x);
        EXPECT_DOUBLE_EQ(ps->y(), at.y);
    }
}

TEST_F(WholeGame, AReplayWithFewerStarsPaysNothing) {
    Savegame& so = SavedGame::so();
    so.set_thelevel(10);  // every booster open: the start panel goes straight to Play
    so.set_levelstarsnum(3, 3);
    const double before = so.globalcurrency();
    playAndWin(3, 230);
    EXPECT_EQ(h.game().screenInGame->wonStars, 1);
    EXPECT_DOUBLE_EQ(so.levelstarsnum(3), 3);
    EXPECT_DOUBLE_EQ(so.globalcurrency(), before);
    EXPECT_FALSE(h.sent("+1"));
}

// The next-level button is back during the tally once a shop opened from the result panel
// closes; a tap then starts the next level once, with every star of the result stored and paid,
// and the tally, stopped, never brings the button back over the next level.
TEST_F(WholeGame, ANextLevelTapDuringTheTallyKeepsTheResult) {
    Savegame& so = SavedGame::so();
    so.set_thelevel(10);
    const double before = so.globalcurrency();
    playAndWin(3, 0, 0.55, 5000);  // a long tally: 100 frames of level score
    InGame* field = h.game().screenInGame.get();
    ASSERT_EQ(field->wonStars, 3);
    ASSERT_DOUBLE_EQ(so.levelstarsnum(3), 1);  // the first award has run, two are due
    auto* next = overlayParts().nextlevelBtn.get();
    // the diamond shop from the result panel's counter, closed again at once
    auto* plus = h.game().screencurrency->currencyplus.get();
    plus->dispatchEventWith(eng::EventType::Triggered, true);
    h.step();
    EXPECT_FALSE(next->visible());
    closeButton()->dispatchEventWith(eng::EventType::Triggered, true);
    h.step();
    const auto& g = test::run();
    ASSERT_LT(g.totalscorenumcountinc, g.totalscorenumcount) << "the tally is still counting";
    EXPECT_TRUE(next->visible());
    EXPECT_TRUE(next->touchable());
    h.clearMessages();
    next->dispatchEventWith(eng::EventType::Triggered, true);
    next->dispatchEventWith(eng::EventType::Triggered, true);  // a second tap in the same moment
    EXPECT_EQ(h.count("level4"), 1);
    EXPECT_DOUBLE_EQ(so.levelstarsnum(3), 3);
    EXPECT_DOUBLE_EQ(so.levelstarsnum(4), 0);
    h.seconds(4);  // past the awards' own times and the tally's length
    EXPECT_EQ(h.count("level4"), 1);
    EXPECT_EQ(h.count("++1"), 1);
    EXPECT_EQ(h.count("+3"), 1);
    EXPECT_DOUBLE_EQ(so.levelstarsnum(3), 3);
    EXPECT_DOUBLE_EQ(so.levelstarsnum(4), 0);
    EXPECT_DOUBLE_EQ(so.globalcurrency(), before + 5);
    EXPECT_GE(so.levelscore(3), 5000);
    EXPECT_EQ(field->incscores, 0);
    EXPECT_DOUBLE_EQ(g.totalscorenumcountinc, 0);  // cleared by the tap and never counted again
    EXPECT_FALSE(next->touchable());
    EXPECT_LT(next->alpha(), 0.05);
    // the big stars whose grow-in was still due stay shrunk away, ready for the next result
    auto& cs = h.game().screencurrency->stars;
    for (const eng::Image* star : {cs.leftstar.get(), cs.middlestar.get(), cs.rightstar.get()}) {
        EXPECT_LT(star->alpha(), 0.05);
        EXPECT_LE(star->width(), 2);
    }
    EXPECT_EQ(g.Level, 3);
    EXPECT_TRUE(h.stepUntil([&] { return h.sent("levelobjective1"); }, 30 * 10)) << "level 4's start panel";
}

}  // namespace
}  // namespace orv::test
