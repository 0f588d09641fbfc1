// The local game services, stores, analytics, mobile core, push, social, rating prompt and ad
// network: their contracts as the game uses them.

#include <fstream>
#include <set>

#include "TestSupport.h"
#include "services/LocalBilling.h"
#include "services/LocalGameBackend.h"
#include "services/LocalGameServices.h"
#include "services/LocalServices.h"
#include "services/Services.h"
#include "services/Settings.h"

namespace {

using svc::PlatformFamily;

// Each test builds a whole services set with make() on the fixture's data folder, sets event
// handlers, calls a client and runs frames with step() so that queued answers arrive. The folder
// outlives a set within one test, so a second set built on it stands for a restart of the game:
// what it still knows must have been stored.
class ServicesTest : public svctest::DataDirTest {
protected:
    // Starts from the family's defaults and overrides just the backend mode and the device name;
    // the name is fixed so that a test can compare it. A test that needs another option fills
    // ServiceOptions itself. The caller owns the set, and resetting it or leaving its scope is how
    // tests end one run of the game.
    std::unique_ptr<svc::Services> make(PlatformFamily family, svc::BackendMode mode = svc::BackendMode::Reachable) {
        auto o = svc::ServiceOptions::forFamily(family, dir);
        o.backendMode = mode;
        o.deviceName = "Test Device";
        return svc::makeLocalServices(o);
    }
    // A file that can't be opened gives an empty list and no error, so check the size before
    // indexing the result. A newline at the end of the file adds no blank entry.
    std::vector<std::string> readLines(const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
};

// ---------------------------------------------------------------- game services

TEST_F(ServicesTest, EachFamilySupportsItsOwnGameServiceAndStore) {
    struct Case {
        PlatformFamily family;
        // Filled by position in the cases below. All four are bool, so a swapped pair would still
        // compile and check the wrong client.
        bool playGames, gameCenter, google, apple;
    };
    for (const auto& c : {Case{PlatformFamily::Android, true, false, true, false},
                          Case{PlatformFamily::Ios, false, true, false, true}}) {
        auto s = make(c.family);
        // A set holds the clients of both families whichever one it is made for, so the pointers
        // can be followed here; whether a service is there is told by isSupported().
        EXPECT_EQ(s->playGames->isSupported(), c.playGames);
        EXPECT_EQ(s->gameCenter->isSupported(), c.gameCenter);
        EXPECT_EQ(s->googleBilling->isSupported(), c.google);
        EXPECT_EQ(s->appStore->isSupported(), c.apple);
        EXPECT_TRUE(s->analytics->isSupported());
        EXPECT_TRUE(s->mobileCore->isSupported());
        EXPECT_TRUE(s->social->isSupported());
    }
}

TEST_F(ServicesTest, PlayGamesSignInAnswersLaterWithAPlayerThatStaysTheSame) {
    std::string id;
    {
        // This set is gone before the second is built, so the two share nothing but the data
        // folder, and an equal id can't come from a live object.
        auto s = make(PlatformFamily::Android);
        int signedIn = 0;
        s->playGames->events.signedIn = [&] { ++signedIn; };
        s->playGames->signIn();
        // No frame has run since signIn(), so a count of 1 here would mean the handler ran inside
        // the call, and callers would be re-entered before signIn() returned.
        EXPECT_EQ(signedIn, 0);
        step();
        EXPECT_EQ(signedIn, 1);
        id = s->playGames->currentPlayerId();
        EXPECT_FALSE(id.empty());
        EXPECT_FALSE(s->playGames->currentPlayerName().empty());
    }
    auto s = make(PlatformFamily::Android);
    s->playGames->signIn();
    step();
    EXPECT_EQ(s->playGames->currentPlayerId(), id);
}

TEST_F(ServicesTest, SignInFailureGivesTheFailureEventOfEachFamily) {
    auto a = make(PlatformFamily::Android);
    std::string error;
    // Set before signIn(), so that the attempt meets the scripted failure. A failed sign-in must
    // leave both the signed-in flag and the player id unset, not just send the event.
    a->localPlayGames()->script.signInSucceeds = false;
    a->playGames->events.signInFailed = [&](const std::string& e) { error = e; };
    a->playGames->signIn();
    step();
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(a->playGames->isSignedIn());
    EXPECT_TRUE(a->playGames->currentPlayerId().empty());
    // Ends the Android set before an iOS one is built on the same folder.
    a.reset();

    auto o = svc::ServiceOptions::forFamily(PlatformFamily::Ios, dir);
    // Supported and available are separate questions: switching Game Center off leaves
    // isSupported() true, makes isAvailable() false, and authenticate() then answers with the
    // failure event.
    o.gameCenterEnabled = false;
    auto i = svc::makeLocalServices(o);
    EXPECT_TRUE(i->gameCenter->isSupported());
    EXPECT_FALSE(i->gameCenter->isAvailable());
    // The string still holds the Play Games message; left in place, it would let the check below
    // pass without any Game Center event.
    error.clear();
    i->gameCenter->events.authFailed = [&](const std::string& e) { error = e; };
    i->gameCenter->authenticate();
    step();
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(i->gameCenter->isAuthenticated());
}

TEST_F(ServicesTest, AchievementsAndScoresPersistAndShowInTheViews) {
    {
        auto s = make(PlatformFamily::Android);
        s->playGames->signIn();
        step();
        std::vector<std::pair<std::int64_t, std::string>> submitted;
        s->playGames->events.scoreSubmitted = [&](std::int64_t sc, const std::string& b) {
            submitted.emplace_back(sc, b);
        };
        s->playGames->unlockAchievement(svc::playGamesAchievementId("stargate"));
        s->playGames->submitScore(svc::playGamesLeaderboardId(1), 1200);
        s->playGames->submitScore(svc::playGamesLeaderboardId(1), 900);  // not a better score
        step();
        // Both submissions are answered, the lower one too: the event tells that a score was
        // handed in, not that it is a new best. The count is asserted because the entries are
        // indexed next.
        ASSERT_EQ(submitted.size(), 2u);
        EXPECT_EQ(submitted[0], (std::pair<std::int64_t, std::string>{1200, svc::playGamesLeaderboardId(1)}));
        // The board and achievement ids are settings: the call log names them by world and twin.
        EXPECT_EQ(s->callLog.calls("playgames", "submitScore").at(0).args,
                  (std::vector<std::string>{"world 1", "1200"}));
        EXPECT_EQ(s->callLog.calls("playgames", "unlockAchievement").at(0).args, std::vector<std::string>{"stargate"});
    }
    auto s = make(PlatformFamily::Android);
    auto* local = s->localPlayGames();
    // Read before signing in, so the value comes from the folder: of 1200 and 900 the higher was
    // kept, though 900 came last.
    EXPECT_EQ(local->store().bestScore("playgames", svc::playGamesLeaderboardId(1)), 1200);
    s->playGames->signIn();
    step();
    int dismissed = 0;
    s->playGames->events.achievementsViewDismissed = [&] { ++dismissed; };
    // The view is on the board as soon as the call returns; only its dismissal is reported on a
    // later frame.
    s->playGames->showAchievements();
    ASSERT_EQ(s->overlay.current().kind, svc::OverlayKind::Achievements);
    // the game has not described its page: what is held is listed by its Game Center id
    ASSERT_EQ(s->overlay.current().rows.size(), 1u);
    EXPECT_EQ(s->overlay.current().rows[0].title, "stargate");
    EXPECT_TRUE(s->overlay.current().rows[0].marked);
    s->overlay.dismiss();
    EXPECT_FALSE(s->overlay.showing());
    EXPECT_EQ(dismissed, 0);  // the event comes later
    step();
    EXPECT_EQ(dismissed, 1);
    s->playGames->showLeaderboards();
    // One board has a score, so one row is listed. Without a described page its title falls back
    // to the world's number, and the stored 1200 is shown grouped as 1,200.
    ASSERT_EQ(s->overlay.current().rows.size(), 1u);
    EXPECT_EQ(s->overlay.current().rows[0].title, "world 1");
    EXPECT_EQ(s->overlay.current().rows[0].value, "1,200");
}

// The page a game describes: four achievements and two boards.
svc::GameServicePage aPage() {
    // The board numbers leave a gap on purpose of the checks: world 3 stands in row 1, so code
    // that mixed up row index and world number would show the wrong title.
    return {.gameTitle = "Game",
            .achievements = {{"first", "First", "Do the first thing."},
                             {"second", "Second", "Do the second thing."},
                             {"third", "Third", "Do the third thing."},
                             {"fourth", "Fourth", "Do the fourth thing."}},
            .boards = {{1, "World 1"}, {3, "World 3"}}};
}

// Every achievement of the page is listed with its title and line: the unlocked ones first and
// marked, those a report left under way next with their percentage, the rest dimmed; on Game
// Center the best percentage reported is kept, also across a restart.
TEST_F(ServicesTest, TheAchievementListsShowEveryAchievementOfThePageUnlockedFirst) {
    struct Row {
        // The lower-case word completes the expected line "Do the ... thing."; a percent of -1
        // means that the row carries no percentage.
        std::string title, word, value;
        bool marked, dimmed;
        int percent;
    };
    const struct {
        PlatformFamily family;
        std::string subtitle;
        std::vector<Row> rows;
    } cases[] = {
        {PlatformFamily::Android,
         "Game - 1 of 4 unlocked",
         {{"Third", "third", "Unlocked", true, false, -1},
          {"First", "first", "", false, true, -1},
          {"Second", "second", "", false, true, -1},
          {"Fourth", "fourth", "", false, true, -1}}},
        {PlatformFamily::Ios,
         "Game - 1 of 4 completed",
         {{"Third", "third", "Completed", true, false, -1},
          {"Second", "second", "40%", false, false, 40},
          {"First", "first", "", false, true, -1},
          {"Fourth", "fourth", "", false, true, -1}}},
    };
    for (const auto& c : cases) {
        // Each family starts from an empty folder, or the first one's records could reach the
        // second. The folder of the last case is left as it is, and the steps after the loop build
        // on it, so the iOS case has to stay last.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        {
            auto s = make(c.family);
            // Both services are signed in without asking for the family: on the one that isn't
            // supported the call is recorded and does nothing more.
            s->playGames->signIn();
            s->gameCenter->authenticate();
            step();
            if (c.family == PlatformFamily::Android) {
                s->playGames->unlockAchievement(svc::playGamesAchievementId("third"));
            } else {
                // A report of 100 counts as completed, and the row then shows the word and a
                // percent of -1 instead of 100.
                s->gameCenter->reportAchievement("third", 100);
                s->gameCenter->reportAchievement("second", 40);
                s->gameCenter->reportAchievement("second", 30.5);  // less than before: 40 stays
            }
            step();
        }
        auto s = make(c.family);
        // The page has to be known before the view is opened, since its titles, lines and order go
        // into the rows. Without it the list would hold just the stored ids.
        s->describeGame(aPage());
        // Shown without signing in again, so the marks and percentages come from what the first
        // set stored.
        if (c.family == PlatformFamily::Android) s->playGames->showAchievements();
        else s->gameCenter->showAchievements();
        const svc::OverlayView& v = s->overlay.current();
        EXPECT_EQ(v.look,
                  c.family == PlatformFamily::Android ? svc::OverlayLook::PlayGames : svc::OverlayLook::GameCenter);
        EXPECT_EQ(v.title, "Achievements");
        EXPECT_EQ(v.subtitle, c.subtitle);
        ASSERT_EQ(v.rows.size(), c.rows.size());
        // Comparing by index checks the order too. On iOS Third (100) comes first, then Second
        // (40), then First and Fourth, which have no progress and keep the page's order.
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const auto& want = c.rows[i];
            const auto& got = v.rows[i];
            EXPECT_EQ(got.title, want.title) << i;
            EXPECT_EQ(got.detail, "Do the " + want.word + " thing.") << i;
            EXPECT_EQ(got.value, want.value) << i;
            EXPECT_EQ(got.marked, want.marked) << i;
            EXPECT_EQ(got.dimmed, want.dimmed) << i;
            EXPECT_EQ(got.percent, want.percent) << i;
        }
    }
    // on Game Center the report of 100 completes the one under way: no percentage left, and it
    // takes its place among the completed ones, in the page's order
    auto s = make(PlatformFamily::Ios);
    // This set opens the folder the iOS case left behind, with Third at 100 and Second at 40.
    s->describeGame(aPage());
    s->gameCenter->authenticate();
    step();
    s->gameCenter->reportAchievement("second", 100);
    // No frame runs between the report and the view, so the new percentage must be held by the
    // time reportAchievement() returns, even though its event comes later.
    s->gameCenter->showAchievements();
    const auto& rows = s->overlay.current().rows;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].title, "Second");
    EXPECT_EQ(rows[0].value, "Completed");
    EXPECT_EQ(rows[0].percent, -1);
    EXPECT_EQ(rows[1].title, "Third");
}

// A board shows its title, the player's rank and formatted score, or a line saying it is empty:
// Google Play Games lists every board of the page, Game Center shows the one asked for.
TEST_F(ServicesTest, TheBoardsShowTheirTitlesTheRankAndTheScoreOrAnEmptyLine) {
    {
        auto s = make(PlatformFamily::Android);
        s->describeGame(aPage());
        s->playGames->signIn();
        step();
        // World 1 is left without a score, so the two rows cover both looks: an empty board is
        // still listed, dimmed and with no value, instead of being dropped.
        s->playGames->submitScore(svc::playGamesLeaderboardId(3), 1234567);
        s->playGames->showLeaderboards();
        const svc::OverlayView& v = s->overlay.current();
        EXPECT_EQ(v.title, "Leaderboards");
        EXPECT_EQ(v.subtitle, "Game");
        ASSERT_EQ(v.rows.size(), 2u);
        EXPECT_EQ(v.rows[0].title, "World 1");
        EXPECT_EQ(v.rows[0].detail, "No scores yet");
        EXPECT_TRUE(v.rows[0].dimmed);
        EXPECT_EQ(v.rows[0].value, "");
        EXPECT_EQ(v.rows[1].title, "World 3");
        EXPECT_EQ(v.rows[1].badge, "1");
        EXPECT_EQ(v.rows[1].detail, "Local Player, rank 1 of 1");
        EXPECT_EQ(v.rows[1].value, "1,234,567");
        EXPECT_FALSE(v.rows[1].dimmed);
    }
    auto s = make(PlatformFamily::Ios);
    s->describeGame(aPage());
    s->gameCenter->authenticate();
    step();
    // The folder still holds the Play Games score of 1,234,567 for world 3. The row below must
    // show 1,800, so the scores of the two services are kept apart.
    s->gameCenter->reportScore(svc::gameCenterLeaderboardId(3), 1800);
    const struct {
        // The last case asks for an id that is no board of the page: the view still opens, under
        // the general title Leaderboard and with the one empty row.
        std::string board, title, rowTitle, value;
        bool empty;
    } boards[] = {{svc::gameCenterLeaderboardId(3), "World 3", "Local Player", "1,800", false},
                  {svc::gameCenterLeaderboardId(1), "World 1", "No scores yet", "", true},
                  {"not.a.board", "Leaderboard", "No scores yet", "", true}};
    for (const auto& b : boards) {
        // The view before is still showing, so each round also checks that a new view replaces it
        // without a dismissal in between.
        s->gameCenter->showLeaderboard(b.board);
        const svc::OverlayView& v = s->overlay.current();
        EXPECT_EQ(v.look, svc::OverlayLook::GameCenter);
        EXPECT_EQ(v.title, b.title);
        ASSERT_EQ(v.rows.size(), 1u) << b.board;
        EXPECT_EQ(v.rows[0].title, b.rowTitle) << b.board;
        EXPECT_EQ(v.rows[0].value, b.value) << b.board;
        EXPECT_EQ(v.rows[0].dimmed, b.empty) << b.board;
        EXPECT_EQ(v.rows[0].marked, !b.empty) << b.board;
        EXPECT_EQ(v.rows[0].badge, b.empty ? "-" : "1") << b.board;
    }
}

// A plain function, so no fixture is needed. 999 and 1000 stand on either side of the first comma,
// 123456 must not gain one in front of its first digit, and in -1500 the sign must not count as a
// digit of a group.
TEST(FormatScore, GroupsTheDigitsByThousands) {
    const std::pair<std::int64_t, const char*> cases[] = {{0, "0"},
                                                          {7, "7"},
                                                          {999, "999"},
                                                          {1000, "1,000"},
                                                          {1800, "1,800"},
                                                          {123456, "123,456"},
                                                          {1234567, "1,234,567"},
                                                          {-1500, "-1,500"}};
    for (const auto& [score, text] : cases) EXPECT_EQ(svc::formatScore(score), text) << score;
}

TEST_F(ServicesTest, GameCenterReportsAnswerWithSuccessOrFailureEvents) {
    auto s = make(PlatformFamily::Ios);
    // All four handlers write to one list, so the final comparison checks the order between
    // achievements and scores as well as the answers themselves.
    std::vector<std::string> events;
    auto& e = s->gameCenter->events;
    e.achievementReported = [&](const std::string& id) { events.push_back("ach ok " + id); };
    e.achievementFailed = [&](const std::string& id, const std::string&) { events.push_back("ach failed " + id); };
    e.scoreReported = [&](const std::string& b, std::int64_t v) {
        events.push_back("score ok " + b + " " + std::to_string(v));
    };
    e.scoreFailed = [&](const std::string& b, const std::string&) { events.push_back("score failed " + b); };
    // This report fails for good: signing in afterwards doesn't send it again, so the list holds
    // one success for the id, from the second report.
    s->gameCenter->reportAchievement("3X", 100);  // before authentication
    step();
    s->gameCenter->authenticate();
    step();
    ASSERT_TRUE(s->gameCenter->isAuthenticated());
    s->gameCenter->showBanners(true);
    s->gameCenter->reportAchievement("3X", 100);
    s->gameCenter->reportScore(svc::gameCenterLeaderboardId(2), 500);
    step();
    // The last entry is the board id, a space and the score: world 2's id is the app identifier
    // with 2 after it, followed by the score of 500.
    EXPECT_EQ(events, (std::vector<std::string>{"ach failed 3X", "ach ok 3X",
                                                "score ok " + std::string(svc::settings::kAppIdentifier) + "2 500"}));
    EXPECT_EQ(s->localGameCenter()->store().achievements("gamecenter"), std::vector<std::string>{"3X"});
}

TEST_F(ServicesTest, AnUnsupportedGameServiceRecordsTheCallAndDoesNothing) {
    auto s = make(PlatformFamily::Ios);
    bool any = false;
    s->playGames->events.signedIn = [&] { any = true; };
    s->playGames->events.signInFailed = [&](const std::string&) { any = true; };
    s->playGames->signIn();
    s->playGames->showLeaderboards();
    // Several frames are run because answers come late: a check right after the calls would pass
    // even if an event were on its way.
    step(3);
    EXPECT_FALSE(any);
    EXPECT_FALSE(s->overlay.showing());
    // The call is recorded although the service isn't supported, so the log tells what the game
    // asked for and not what was carried out.
    EXPECT_EQ(s->callLog.count("playgames", "signIn"), 1u);
}

// ---------------------------------------------------------------- billing

struct PurchaseCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    PlatformFamily family;
    svc::PurchaseOutcome outcome;
    const char* expected;  // "success", "failed", "cancelled"
};

// Joins the services fixture with the parameter, so a TEST_P body has make() and step() as well as
// GetParam().
class Purchase : public ServicesTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(Purchase, EndsWithTheScriptedEventOnALaterFrame) {
    const auto& c = GetParam();
    auto s = make(c.family);
    std::vector<std::string> got;
    // The two stores use different ids for the same pack, so the id is asked for by family and
    // must come back unchanged in whichever event ends the purchase.
    std::string productId = svc::storeProductId(c.family, 5);
    if (c.family == PlatformFamily::Android) {
        auto& e = s->googleBilling->events;
        e.purchaseSucceeded = [&](const std::string& id, const std::vector<svc::PurchaseRecord>& r) {
            got.push_back("success " + id + " " + std::to_string(r.size()));
        };
        e.purchaseFailed = [&](const std::string& id, const std::string&) { got.push_back("failed " + id); };
        e.purchaseCancelled = [&](const std::string& id) { got.push_back("cancelled " + id); };
        s->googleBilling->start(svc::settings::kBillingPublicKey);
        // The outcome is queued before purchase() is called, one for the one purchase made here.
        s->localGoogleBilling()->book().script.push_back(c.outcome);
        s->googleBilling->purchase(productId);
    } else {
        auto& e = s->appStore->events;
        // Google hands over the id and a list of records, Apple a single record. The written-out 1
        // gives both the same text, so one expectation serves the two families.
        e.purchaseSucceeded = [&](const svc::PurchaseRecord& r) { got.push_back("success " + r.productId + " 1"); };
        e.purchaseFailed = [&](const std::string& id, const std::string&) { got.push_back("failed " + id); };
        e.purchaseCancelled = [&](const std::string& id) { got.push_back("cancelled " + id); };
        s->localAppStore()->book().script.push_back(c.outcome);
        s->appStore->purchase(productId, 1);
    }
    // A store takes longer than a sign-in: its answer must not be there after one frame, and must
    // be there after the 30 that follow.
    step();
    EXPECT_TRUE(got.empty()) << "the store's answer came at once";
    step(30);
    // A success ends in the number of records, as in "success X 1" for a product X, while a
    // failure or a cancel is just "failed X" or "cancelled X". The expected word is made a
    // std::string first because comparing two char pointers would compare addresses.
    const std::string want =
        std::string(c.expected) + " " + productId + (std::string(c.expected) == "success" ? " 1" : "");
    EXPECT_EQ(got, std::vector<std::string>{want});
}

// Every outcome is run for both families, six cases in all; the function at the end takes each
// test's name from its case.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, Purchase,
    ::testing::Values(PurchaseCase{"GoogleSucceeds", PlatformFamily::Android, svc::PurchaseOutcome::Succeed, "success"},
                      PurchaseCase{"GoogleFails", PlatformFamily::Android, svc::PurchaseOutcome::Fail, "failed"},
                      PurchaseCase{"GoogleCancelled", PlatformFamily::Android, svc::PurchaseOutcome::Cancel,
                                   "cancelled"},
                      PurchaseCase{"AppleSucceeds", PlatformFamily::Ios, svc::PurchaseOutcome::Succeed, "success"},
                      PurchaseCase{"AppleFails", PlatformFamily::Ios, svc::PurchaseOutcome::Fail, "failed"},
                      PurchaseCase{"AppleCancelled", PlatformFamily::Ios, svc::PurchaseOutcome::Cancel, "cancelled"}),
    [](const ::testing::TestParamInfo<PurchaseCase>& p) { return std::string(p.param.name); });

TEST_F(ServicesTest, EveryPurchaseHasItsOwnTransactionIdAlsoAfterARestart) {
    std::set<std::string> ids;
    // Two runs of three purchases must give 2 x 3 = 6 ids. A counter that began again with each
    // run would repeat the first three, and the set would hold only 3.
    for (int run = 0; run < 2; ++run) {
        auto s = make(PlatformFamily::Ios);
        s->appStore->events.purchaseSucceeded = [&](const svc::PurchaseRecord& r) { ids.insert(r.transactionId); };
        // The same pack is bought three times without finishing a transaction; unlike the Google
        // store, this one doesn't refuse a pack that was bought before.
        for (int k = 1; k <= 3; ++k) s->appStore->purchase(svc::storeProductId(PlatformFamily::Ios, 1), 1);
        step(40);
    }
    EXPECT_EQ(ids.size(), 6u);
    // One blank id among the six would still leave six different entries, so it is looked for
    // separately.
    EXPECT_EQ(ids.count(""), 0u);
}

TEST_F(ServicesTest, AGoogleProductCanBeBoughtAgainOnlyOnceConsumed) {
    auto s = make(PlatformFamily::Android);
    auto& b = *s->googleBilling;
    // Takes the purchase and consume answers in the order they come, with the transaction id or
    // the error text, so one list tells the whole story: bought, refused, consumed, bought.
    std::vector<std::string> got;
    b.events.purchaseSucceeded = [&](const std::string&, const std::vector<svc::PurchaseRecord>& r) {
        got.push_back("ok " + r.at(0).transactionId);
    };
    b.events.purchaseFailed = [&](const std::string&, const std::string& e) { got.push_back("failed " + e); };
    b.events.itemConsumed = [&](const std::string& id) { got.push_back("consumed " + id); };
    std::vector<svc::PurchaseRecord> owned;
    b.events.inventoryLoaded = [&](const std::vector<svc::PurchaseRecord>& o) { owned = o; };
    b.start(svc::settings::kBillingPublicKey);
    step();
    b.purchase("diamond2");
    step(30);
    // The first purchase hasn't been consumed, so this one must be refused with the store's
    // message and must not add a record: the inventory loaded next holds a single entry.
    b.purchase("diamond2");
    step(30);
    b.loadInventory();
    step();
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(owned[0].productId, "diamond2");
    // Consuming ends the ownership, and that is what lets the next purchase of the same id
    // succeed.
    b.consume("diamond2");
    step();
    b.purchase("diamond2");
    step(30);
    ASSERT_EQ(got.size(), 4u);
    // rfind with a start position of 0 can match only at the beginning, so this asks whether the
    // text starts with "ok ".
    EXPECT_EQ(got[0].rfind("ok ", 0), 0u);
    EXPECT_EQ(got[1], "failed Item already owned");
    EXPECT_EQ(got[2], "consumed diamond2");
    EXPECT_EQ(got[3].rfind("ok ", 0), 0u);
    // Both texts carry the transaction id after the prefix, so their difference shows that the
    // second purchase got an id of its own.
    EXPECT_NE(got[0], got[3]);
}

// An App Store transaction stays unfinished until the game finishes it: every observer added in
// a later start (a new services object on the same folder) is handed it again; once finished, no more.
TEST_F(ServicesTest, AnUnfinishedAppStoreTransactionIsHandedToEveryNewObserver) {
    const std::string pack = svc::storeProductId(PlatformFamily::Ios, 2);
    std::string bought;
    {
        // Buys the pack and ends the set without finishing the transaction, which leaves it in the
        // folder for the starts below.
        auto s = make(PlatformFamily::Ios);
        s->appStore->events.purchaseSucceeded = [&](const svc::PurchaseRecord& r) { bought = r.transactionId; };
        s->appStore->purchase(pack, 1);
        step(40);
        ASSERT_FALSE(bought.empty());
        EXPECT_EQ(s->localAppStore()->book().owned("appstore").size(), 1u) << "paid for, not finished";
    }
    // Start 0 is handed the transaction and leaves it unfinished, start 1 is handed it again and
    // finishes it after the checks, and start 2 must get nothing. Being handed over is therefore
    // not enough to settle a purchase.
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        auto s = make(PlatformFamily::Ios);
        std::vector<svc::PurchaseRecord> handed;
        // The handler is set before the observer is added, so the delivery on the next frames
        // finds it.
        s->appStore->events.purchaseSucceeded = [&](const svc::PurchaseRecord& r) { handed.push_back(r); };
        s->appStore->addTransactionObserver();
        s->appStore->addTransactionObserver();  // one observer: delivered once a start
        step(2);
        if (start < 2) {
            ASSERT_EQ(handed.size(), 1u);
            EXPECT_EQ(handed[0].transactionId, bought);
            EXPECT_EQ(handed[0].productId, pack);
        } else {
            EXPECT_TRUE(handed.empty()) << "finished in the start before";
        }
        if (start == 1) s->appStore->finishTransaction(bought);
        step(2);
    }
}

TEST_F(ServicesTest, TheStoresSellTheFivePacksUnderTheirIds) {
    auto s = make(PlatformFamily::Android);
    std::vector<svc::StoreProduct> products;
    s->googleBilling->events.itemDetails = [&](const std::vector<svc::StoreProduct>& p) { products = p; };
    s->googleBilling->start(svc::settings::kBillingPublicKey);
    // Six ids are asked for and the store sells five: the unknown one is left out of the answer
    // and doesn't make the request fail.
    s->googleBilling->loadItemDetails({"diamond1", "diamond2", "diamond3", "diamond4", "diamond5", "diamond6"});
    step(2);
    ASSERT_EQ(products.size(), 5u);
    EXPECT_EQ(products[0].price, "USD 0.99");
    EXPECT_EQ(products[4].price, "USD 39.99");
    // App Store ids carry the app identifier in front of the pack's name, while the Google ids
    // above are the bare names.
    EXPECT_EQ(svc::storeProductId(PlatformFamily::Ios, 3), std::string(svc::settings::kAppIdentifier) + ".diamond3");
}

// ---------------------------------------------------------------- analytics

TEST_F(ServicesTest, AnalyticsWritesOneJsonLinePerReport) {
    auto s = make(PlatformFamily::Android);
    auto& a = *s->analytics;
    a.start(svc::settings::kAnalyticsPropertyId);
    a.screenView("App-Opened");
    a.event("Diamonds", "Click", "Diamond5-Button");
    a.transaction("diamond5", "Google Play Store", 29.99);
    a.item("diamond5", "2050 diamonds", "Currency", 29.99);
    // Read without running a frame: each report must be in the file when its call returns.
    const auto lines = readLines(s->localAnalytics()->filePath());
    // Four reports give four lines, so start() writes none of its own; otherwise each index below
    // would be off by one.
    ASSERT_EQ(lines.size(), 4u);
    auto j0 = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(j0["kind"], "screen");
    EXPECT_EQ(j0["screen"], "App-Opened");
    auto j1 = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(j1["category"], "Diamonds");
    EXPECT_EQ(j1["label"], "Diamond5-Button");
    auto j2 = nlohmann::json::parse(lines[2]);
    EXPECT_DOUBLE_EQ(j2["revenue"].get<double>(), 29.99);
    auto j3 = nlohmann::json::parse(lines[3]);
    EXPECT_EQ(j3["name"], "2050 diamonds");
    EXPECT_DOUBLE_EQ(j3["price"].get<double>(), 29.99);
    // The property id was handed to start(), and no report may carry it into the file.
    for (const auto& l : lines) EXPECT_EQ(l.find(svc::settings::kAnalyticsPropertyId), std::string::npos);
}

// ---------------------------------------------------------------- mobile core, push, social, rating

TEST_F(ServicesTest, NotificationsAreKeptByNumberAcrossRestartsAndCancelledByNumber) {
    {
        auto s = make(PlatformFamily::Android);
        s->mobileCore->registerForNotifications();
        s->mobileCore->scheduleNotification(100, 9000, "Hearts Regenerated!", "Hearts refilled", "Play now");
        // The number is the same as in the call before, but this one doesn't replace it. Both are
        // kept, which makes three pending, and cancelling 100 later removes the two together and
        // leaves number 7.
        s->mobileCore->scheduleNotification(100, 86400, "Come back!", "Hey, you should come play some more!",
                                            "Play now");
        s->mobileCore->scheduleNotification(7, 60, "Other", "other", "Open");
    }
    auto s = make(PlatformFamily::Android);
    auto* core = s->localMobileCore();
    ASSERT_EQ(core->pendingNotifications().size(), 3u);
    // The list keeps the order of scheduling across the restart, not the order of time: the 86400
    // s one is second although the 60 s one after it is due first.
    EXPECT_EQ(core->pendingNotifications()[1].title, "Come back!");
    EXPECT_DOUBLE_EQ(core->pendingNotifications()[1].secondsAhead, 86400);
    s->mobileCore->cancelNotification(100);
    ASSERT_EQ(core->pendingNotifications().size(), 1u);
    EXPECT_EQ(core->pendingNotifications()[0].number, 7);
    std::string received;
    s->mobileCore->events.resumedFromNotification = [&](const svc::LocalNotification& n) { received = n.title; };
    core->deliver(7, true);
    // deliver() only queues the event; the game hears of it on the next frame.
    EXPECT_TRUE(received.empty());
    step();
    EXPECT_EQ(received, "Other");
}

TEST_F(ServicesTest, ReachabilityFollowsTheBackendMode) {
    auto s = make(PlatformFamily::Android, svc::BackendMode::OfflineCached);
    EXPECT_FALSE(s->mobileCore->isReachable());
    // The mode is changed on a running set, and isReachable() must follow at once. A slow backend
    // still counts as reachable; an offline one doesn't, even with a cache.
    s->localBackend()->setMode(svc::BackendMode::Slow);
    EXPECT_TRUE(s->mobileCore->isReachable());
    EXPECT_EQ(s->mobileCore->deviceName(), "Test Device");
}

TEST_F(ServicesTest, VibrationGoesToTheDeviceHookOrTheLog) {
    auto s = make(PlatformFamily::Android);
    std::vector<double> buzzed;
    svctest::LogCapture capture;
    // Without a hook the call still succeeds and leaves a line in the log, which the capture made
    // just before picks up.
    s->mobileCore->vibrate(0.01);  // no device hook
    EXPECT_NE(capture.text().find("no haptics"), std::string::npos);
    s->localMobileCore()->vibrator = [&](double d) {
        buzzed.push_back(d);
        return true;
    };
    s->mobileCore->vibrate(0.01);
    EXPECT_EQ(buzzed, std::vector<double>{0.01});
    // Both calls are counted, the one that reached the hook and the one that had none.
    EXPECT_EQ(s->callLog.count("mobilecore", "vibrate"), 2u);
}

TEST_F(ServicesTest, PushSetUpAnswersWithATokenLater) {
    auto s = make(PlatformFamily::Android);
    std::string token;
    // Set before setup(), since the token comes as an event on the next frame and isn't returned
    // by the call.
    s->push->events.tokenRegistered = [&](const std::string& t) { token = t; };
    ASSERT_TRUE(s->push->notificationsAvailable());
    s->push->setup(svc::settings::kPushAppId, svc::settings::kPushSenderNumber, true);
    EXPECT_TRUE(token.empty());
    step();
    EXPECT_FALSE(token.empty());
    std::string title;
    s->push->events.notification = [&](const std::string&, int, const std::string& t) { title = t; };
    s->localPush()->deliver("{}", 1, "News", false);
    step();
    EXPECT_EQ(title, "News");
}

TEST_F(ServicesTest, TheTwitterSheetWritesItsTextToTheLogAndAFile) {
    auto s = make(PlatformFamily::Android);
    svctest::LogCapture capture;
    ASSERT_TRUE(s->social->isTwitterAvailable());
    const std::string text = "Hey bet you can't beat my score: 12345 on level: 7 #Orvellion";
    s->social->showTwitter(text);
    // The sheet writes the text as a line of its own with nothing added, so the file can be
    // compared whole.
    EXPECT_EQ(readLines(s->localSocial()->twitterFile()), std::vector<std::string>{text});
    EXPECT_NE(capture.text().find(text), std::string::npos);

    // Once Twitter is unavailable showTwitter() must write nothing: a second line in the file
    // would show that the text got through.
    s->localSocial()->twitterAvailable = false;
    EXPECT_FALSE(s->social->isTwitterAvailable());
    s->social->showTwitter("not shown");
    EXPECT_EQ(readLines(s->localSocial()->twitterFile()).size(), 1u);
}

TEST_F(ServicesTest, FacebookLoginAnswersLaterAndNeedsItsSetUp) {
    auto s = make(PlatformFamily::Ios);
    std::vector<std::string> got;
    s->social->events.facebookLoggedIn = [&] { got.push_back("in"); };
    s->social->events.facebookLoginFailed = [&](const std::string&) { got.push_back("failed"); };
    // Made before facebookInit(), so it has to fail; the failure too is answered by an event, and
    // the step() below lets it arrive.
    s->social->facebookLogin({"public_profile"});
    step();
    s->social->facebookInit(svc::settings::kFacebookAppId, "");
    s->social->facebookLogin({"public_profile"});
    // The one entry is the failure from before: the second login has been asked for but not
    // answered yet.
    EXPECT_EQ(got.size(), 1u);
    step();
    EXPECT_EQ(got, (std::vector<std::string>{"failed", "in"}));
    EXPECT_EQ(s->callLog.calls("social", "facebookLogin").back().args, std::vector<std::string>{"public_profile"});
}

TEST_F(ServicesTest, TheRatingPromptCountsEventsAndReportsAChoiceToRate) {
    auto s = make(PlatformFamily::Android);
    int rated = 0;
    s->ratingPrompt->events.didRate = [&] { ++rated; };
    auto* local = s->localRatingPrompt();
    // The prompt hasn't been created, so the choice has nothing to act on and must not be kept for
    // later: the count is still 0 after a frame.
    local->chooseRate();  // no prompt yet
    step();
    EXPECT_EQ(rated, 0);
    // The four numbers go into the call log as a single argument joined by spaces, which is why
    // the last check reads just the final argument.
    s->ratingPrompt->create("Orvellion", "Please rate", "REVIEW :)", "LATER :|", "NEVER :(", {0, 7, 0, 1});
    s->ratingPrompt->logEvent();
    s->ratingPrompt->logEvent();
    EXPECT_EQ(local->eventsLogged(), 2);
    // Each choice is reported, with no limit of one: two calls before the frame give two events on
    // it.
    local->chooseRate();
    local->chooseRate();
    EXPECT_EQ(rated, 0);
    step();
    EXPECT_EQ(rated, 2);
    EXPECT_EQ(s->callLog.calls("rating", "create").at(0).args.back(), "0 7 0 1");
}

// ---------------------------------------------------------------- ad network

TEST_F(ServicesTest, CurrencyRequestsAnswerTheCoinsEarnedSinceTheLastOne) {
    auto s = make(PlatformFamily::Android);
    auto& ad = *s->adNetwork;
    std::vector<svc::CurrencyReply> replies;
    ad.events.currencyReply = [&](const svc::CurrencyReply& r) { replies.push_back(r); };
    std::vector<std::string> wall;
    ad.events.offerWallStatus = [&](const std::string& st) { wall.push_back(st); };
    // The request isn't dropped when the network hasn't started: it is answered with a failure,
    // which is the first of the four replies checked below.
    ad.requestCurrency();  // before start
    step();
    EXPECT_FALSE(ad.start(svc::settings::kAdAppId, svc::settings::kAdSecurityToken, "Test Device").empty());
    ad.showOfferWall();
    ASSERT_EQ(s->overlay.current().kind, svc::OverlayKind::OfferWall);
    // Coins earned while the wall is open stay with the network until they are asked for; closing
    // the wall sends a status but no coins.
    s->localAdNetwork()->earnCoins(15);
    s->overlay.dismiss();
    step();
    // Two requests in a row: the first takes all 15 coins and the second finds 0. Both are good
    // answers, so a reply of 0 must not be read as a failure.
    ad.requestCurrency();
    ad.requestCurrency();
    step();
    s->localAdNetwork()->currencyFails = true;
    ad.requestCurrency();
    step();
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_FALSE(replies[0].ok);
    EXPECT_TRUE(replies[1].ok);
    EXPECT_EQ(replies[1].newCoins, 15);
    EXPECT_TRUE(replies[2].ok);
    EXPECT_EQ(replies[2].newCoins, 0);
    EXPECT_FALSE(replies[3].ok);
    EXPECT_EQ(wall, (std::vector<std::string>{"opened", "closed"}));
}

// The offer wall lists each offer with what it pays; a tap on one completes it, and its coins
// come with the next currency request (the one the wall's closing brings); a completed offer is
// not listed again, and a wall with no offers left says so and closes at a tap.
TEST_F(ServicesTest, TheOfferWallListsItsOffersAndAFinishedOnePaysAtTheNextRequest) {
    auto s = make(PlatformFamily::Android);
    auto& ad = *s->adNetwork;
    auto* local = s->localAdNetwork();
    std::vector<svc::CurrencyReply> replies;
    ad.events.currencyReply = [&](const svc::CurrencyReply& r) { replies.push_back(r); };
    std::vector<std::string> wall;
    ad.events.offerWallStatus = [&](const std::string& st) {
        wall.push_back(st);
        // Asks from inside the status handler, so the reply arrives after the status itself. This
        // is why the test runs two frames after each opening and closing.
        ad.requestCurrency();  // as the shop does at every status
    };
    ASSERT_FALSE(ad.start(svc::settings::kAdAppId, svc::settings::kAdSecurityToken, "Test Device").empty());
    // The offers are set before the wall is opened, because its rows are made from them at that
    // moment.
    local->offers = {{"Reach level 5", "Play it to level 5", 30}, {"A survey", "Five questions", 15}};
    ad.showOfferWall();
    const svc::OverlayView& v = s->overlay.current();
    ASSERT_EQ(v.kind, svc::OverlayKind::OfferWall);
    EXPECT_EQ(v.look, svc::OverlayLook::AdNetwork);
    ASSERT_EQ(v.rows.size(), 2u);
    EXPECT_EQ(v.rows[0].title, "Reach level 5");
    EXPECT_EQ(v.rows[0].detail, "Play it to level 5");
    EXPECT_EQ(v.rows[0].value, "30 Diamonds");
    EXPECT_EQ(v.rows[1].value, "15 Diamonds");
    EXPECT_TRUE(s->overlay.takesRowTaps());
    step(2);  // "opened", and its request's answer: nothing earned yet

    EXPECT_TRUE(s->overlay.choose(0));
    EXPECT_TRUE(s->overlay.choose(0));  // done already: it pays once
    EXPECT_EQ(s->overlay.current().rows[0].value, "Completed");
    EXPECT_TRUE(s->overlay.current().rows[0].marked);
    EXPECT_EQ(s->overlay.current().rows[1].value, "15 Diamonds");
    s->overlay.dismiss();
    step(2);
    // One reply for the opening and one for the closing: 0 at first, then 30, and not 60 although
    // the row was chosen twice.
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_TRUE(replies[0].ok);
    EXPECT_EQ(replies[0].newCoins, 0);
    EXPECT_EQ(replies[1].newCoins, 30);
    EXPECT_EQ(wall, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_EQ(s->callLog.count("adnetwork", "offerCompleted"), 1u);

    // the next opening lists the offer left; once it is done too, none
    ad.showOfferWall();
    step(2);
    ASSERT_EQ(s->overlay.current().rows.size(), 1u);
    EXPECT_EQ(s->overlay.current().rows[0].title, "A survey");
    // The row number counts within the wall as it is shown now: the first offer is gone, so row 0
    // is the survey.
    EXPECT_TRUE(s->overlay.choose(0));
    s->overlay.dismiss();
    step(2);
    EXPECT_EQ(replies.back().newCoins, 15);
    ad.showOfferWall();
    step(2);
    ASSERT_EQ(s->overlay.current().rows.size(), 1u);
    EXPECT_EQ(s->overlay.current().rows[0].title, "No offers now");
    EXPECT_TRUE(s->overlay.current().rows[0].dimmed);
    // The line saying that no offers are left is a row like the others on the board, but its
    // choice is refused, so it can't be completed or pay anything.
    EXPECT_FALSE(s->overlay.choose(0));  // a tap on it closes the wall
    s->overlay.dismiss();
    step(2);
    EXPECT_EQ(replies.back().newCoins, 0);
    // In order the replies bring 0, 30, 0, 15, 0 and 0 coins: an opening brings nothing, and a
    // closing brings what was completed while the wall was open.
    EXPECT_EQ(replies.size(), 6u);  // one at each opening and each closing
}

struct VideoCase {
    const char* name;
    // Scripted answers to the requests; with an empty list a request is answered as available.
    std::vector<svc::VideoStatus> requestAnswers;
    // Scripted ends of the videos shown; with an empty list a video runs to its end and reports
    // Finished, unless the player closes it first.
    std::vector<svc::VideoStatus> showEndings;
    // When false the flow stops at Available, which shows that a fetched video doesn't start by
    // itself.
    bool showWhenAvailable;
    bool closeEarly;
    std::vector<svc::VideoStatus> expected;
};

class RewardedVideo : public ServicesTest, public ::testing::WithParamInterface<VideoCase> {};

// The game's own flow: request; on "available" show; the statuses that follow.
TEST_P(RewardedVideo, GivesTheStatusSequence) {
    const auto& c = GetParam();
    auto s = make(PlatformFamily::Android);
    auto& ad = *s->adNetwork;
    auto* local = s->localAdNetwork();
    // The scripts go in before the request that uses them. Copying by range lets the client keep
    // them in a container of another type than the case's vector.
    local->requestAnswers.assign(c.requestAnswers.begin(), c.requestAnswers.end());
    local->showEndings.assign(c.showEndings.begin(), c.showEndings.end());
    ad.start(svc::settings::kAdAppId, svc::settings::kAdSecurityToken, "Test Device");
    std::vector<svc::VideoStatus> got;
    ad.events.rewardedVideoStatus = [&](svc::VideoStatus st) {
        // The status is noted before the video is shown, so the list keeps the order in which the
        // statuses came, whatever the call below sets off.
        got.push_back(st);
        if (st == svc::VideoStatus::Available && c.showWhenAvailable) ad.showRewardedVideo();
    };
    ad.requestRewardedVideo();
    EXPECT_TRUE(got.empty());
    // Three frames are enough for the video to be fetched, reported and put on the board, yet far
    // too few for it to end, so it can still be closed early.
    step(3);
    if (c.closeEarly) {
        ASSERT_EQ(s->overlay.current().kind, svc::OverlayKind::Video);
        s->overlay.dismiss();  // the player taps the video away
    }
    // Five seconds of frames outlast the three-second video, so the last status is in and the
    // overlay must be gone.
    step(5 * eng::kFramesPerSecond);
    EXPECT_EQ(got, c.expected);
    EXPECT_FALSE(s->overlay.showing());
}

using VS = svc::VideoStatus;
// ScriptedAbort and ClosedByThePlayer end in the same statuses by different ways, one from the
// script and one from dismissing the overlay. Where the request brings no video, the handler never
// gets Available and so shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Scripts, RewardedVideo,
    ::testing::Values(
        VideoCase{"WatchedToTheEnd", {}, {}, true, false, {VS::Available, VS::Started, VS::Finished}},
        VideoCase{"ScriptedAbort", {}, {VS::Aborted}, true, false, {VS::Available, VS::Started, VS::Aborted}},
        VideoCase{"ClosedByThePlayer", {}, {}, true, true, {VS::Available, VS::Started, VS::Aborted}},
        VideoCase{"ErrorWhilePlaying", {}, {VS::Error}, true, false, {VS::Available, VS::Started, VS::Error}},
        VideoCase{"NoneAvailable", {VS::Unavailable}, {}, true, false, {VS::Unavailable}},
        VideoCase{"RequestError", {VS::Error}, {}, true, false, {VS::Error}},
        VideoCase{"AvailableNotShown", {}, {}, false, false, {VS::Available}}),
    [](const ::testing::TestParamInfo<VideoCase>& p) { return std::string(p.param.name); });

TEST_F(ServicesTest, TheVideoIsACountdownAndASecondShowWhilePlayingIsIgnored) {
    auto s = make(PlatformFamily::Android);
    auto& ad = *s->adNetwork;
    ad.start(svc::settings::kAdAppId, svc::settings::kAdSecurityToken, "Test Device");
    std::vector<svc::VideoStatus> got;
    ad.events.rewardedVideoStatus = [&](svc::VideoStatus st) {
        got.push_back(st);
        // Each of the two requests is answered, so this runs twice. The first call starts the
        // video; the second comes while it is up and must bring neither another Started nor an
        // Error.
        if (st == svc::VideoStatus::Available) ad.showRewardedVideo();  // twice: two requests
    };
    ad.requestRewardedVideo();
    ad.requestRewardedVideo();
    step(2);
    ASSERT_EQ(s->overlay.current().kind, svc::OverlayKind::Video);
    EXPECT_EQ(s->overlay.current().secondsLeft, 3);
    // The countdown drops once per second of frames: 3 after the first two frames, 2 a second
    // later. The three seconds that follow are more than it needs to end.
    step(eng::kFramesPerSecond);
    EXPECT_EQ(s->overlay.current().secondsLeft, 2);
    step(3 * eng::kFramesPerSecond);
    EXPECT_EQ(got, (std::vector<VS>{VS::Available, VS::Available, VS::Started, VS::Finished}));
}

TEST_F(ServicesTest, ShowingWithNothingFetchedReportsAnError) {
    auto s = make(PlatformFamily::Android);
    auto& ad = *s->adNetwork;
    ad.start(svc::settings::kAdAppId, svc::settings::kAdSecurityToken, "Test Device");
    std::vector<VS> got;
    ad.events.rewardedVideoStatus = [&](VS st) { got.push_back(st); };
    // Nothing was requested before this call, so there is no video to play; the game is told with
    // an Error status instead of being left waiting.
    ad.showRewardedVideo();
    step();
    EXPECT_EQ(got, std::vector<VS>{VS::Error});
}

// ---------------------------------------------------------------- secrets and the call log

TEST_F(ServicesTest, NoSecretReachesTheLogOrTheCallLog) {
    // Made before the services set and read after it is gone, so the lines written while it starts
    // and while it shuts down are searched too.
    svctest::LogCapture capture;
    std::string loginKey;
    {
        auto s = make(PlatformFamily::Android);
        s->backend->setup(svc::settings::kBackendGameId, svc::settings::kBackendGameKey,
                          svc::settings::kBackendVersion);
        s->googleBilling->start(svc::settings::kBillingPublicKey);
        s->analytics->start(svc::settings::kAnalyticsPropertyId);
        s->social->facebookInit(svc::settings::kFacebookAppId, "");
        s->push->setup(svc::settings::kPushAppId, svc::settings::kPushSenderNumber, true);
        s->adNetwork->start(svc::settings::kAdAppId, svc::settings::kAdSecurityToken, s->mobileCore->deviceName());
        s->playGames->signIn();
        step();
        // The player id serves as the login key and is made at run time, so it can't be known from
        // the settings; it must be kept out of the logs like the others.
        loginKey = s->playGames->currentPlayerId();
        ASSERT_FALSE(loginKey.empty());
        s->backend->login(loginKey, [](const svc::LoginAnswer&) {});
        step();
        s->backend->load("Savegame", s->backend->currentPlayerId(), [](const svc::LoadAnswer&) {});
        // A game line that happens to name a secret goes through the mask too.
        s->social->showTwitter(std::string("key ") + svc::settings::kBackendGameKey);
        step(3);
        // Looks through the recorded arguments for the login key and the game key; the text of the
        // log is searched for the longer list further down.
        for (const auto& call : s->calls())
            for (const auto& arg : call.args) {
                EXPECT_EQ(arg.find(loginKey), std::string::npos) << call.service << "." << call.op;
                EXPECT_EQ(arg.find(svc::settings::kBackendGameKey), std::string::npos)
                    << call.service << "." << call.op;
            }
        // The login is recorded, with a placeholder where its key was: the call can be counted
        // without showing whom it was for.
        EXPECT_EQ(s->callLog.calls("backend", "login").at(0).args, std::vector<std::string>{svc::kWithheld});
    }
    const std::string text = capture.text();
    // Searched with a plain find, which reports an empty text as found at the start of any string,
    // so each entry added here must have a value.
    for (const std::string& secret :
         {std::string(svc::settings::kBackendGameId), std::string(svc::settings::kBackendGameKey),
          std::string(svc::settings::kBillingPublicKey), std::string(svc::settings::kAnalyticsPropertyId),
          std::string(svc::settings::kFacebookAppId), std::string(svc::settings::kPushAppId),
          std::string(svc::settings::kPushSenderNumber), std::string(svc::settings::kAdSecurityToken), loginKey})
        EXPECT_EQ(text.find(secret), std::string::npos) << "the log names " << secret;
    // Shows that the capture did hold the calls: on an empty log every search above would pass and
    // prove nothing.
    EXPECT_NE(text.find("[backend] login(" + std::string(svc::kWithheld) + ")"), std::string::npos);
}

TEST(CallLogMask, MasksASecretOnlyWhereItStandsAsAWord) {
    svc::CallLog log;
    log.addSecret("00000");
    log.addSecret("SECRETKEY1234567");
    // The five zeros after "app " stand alone and are masked. The same zeros inside 100000 follow
    // a 1, so they are part of a longer number and the score stays readable.
    EXPECT_EQ(log.mask("app 00000, score 100000"), "app ***, score 100000");
    // The slash ends a word, so both occurrences are masked, each by itself.
    EXPECT_EQ(log.mask("SECRETKEY1234567/SECRETKEY1234567"), "***/***");
    // Arguments are masked as they are recorded, so what calls() hands out is masked already. An
    // equals sign also bounds a word, while the zeros within 1000000 do not stand alone.
    log.record("test", "op", {"key=SECRETKEY1234567", "1000000"});
    EXPECT_EQ(log.calls().at(0).args, (std::vector<std::string>{"key=***", "1000000"}));
}

TEST_F(ServicesTest, EveryCallIsRecordedInOrderWithItsArguments) {
    auto s = make(PlatformFamily::Android);
    s->analytics->event("InGame", "Click", "Retry-Button");
    s->mobileCore->scheduleNotification(100, 86400, "Come back!", "Hey", "Play now");
    // Nobody has signed in, and the score is recorded all the same, as the third call.
    s->playGames->submitScore("board", 10);
    ASSERT_EQ(s->calls().size(), 3u);
    EXPECT_EQ(s->calls()[0].service, "analytics");
    // Three arguments are given and four recorded: the last is the event's numeric value, which is
    // 0 when left out.
    EXPECT_EQ(s->calls()[0].args, (std::vector<std::string>{"InGame", "Click", "Retry-Button", "0"}));
    EXPECT_EQ(s->calls()[1].args, (std::vector<std::string>{"100", "86400", "Come back!", "Hey", "Play now"}));
    EXPECT_EQ(s->calls()[2].op, "submitScore");
}

// A test may put its own client in place of a local one; the rest of the set stays local.
TEST_F(ServicesTest, ADoubleCanStandInForALocalClient) {
    // Counts the reports it is given and does nothing else; start() is left out of the count, so
    // one screen view gives exactly 1.
    struct NoAnalytics : svc::Analytics {
        int reports = 0;
        bool isSupported() const override { return false; }
        void start(const std::string&) override {}
        void screenView(const std::string&) override { ++reports; }
        void event(const std::string&, const std::string&, const std::string&, double) override { ++reports; }
        void transaction(const std::string&, const std::string&, double) override { ++reports; }
        void item(const std::string&, const std::string&, const std::string&, double, int) override { ++reports; }
    };
    auto s = make(PlatformFamily::Android);
    auto fake = std::make_unique<NoAnalytics>();
    // Taken before the move, which leaves the unique_ptr empty. The set owns the object from then
    // on, so this pointer is good only while the set keeps it.
    auto* view = fake.get();
    s->analytics = std::move(fake);
    // The accessor gives null when the client in place isn't the local one, so code that reaches
    // for the local client has to allow for that once a double is in.
    EXPECT_EQ(s->localAnalytics(), nullptr);
    EXPECT_NE(s->localBackend(), nullptr);
    s->analytics->screenView("App-Opened");
    EXPECT_EQ(view->reports, 1);
    // The record is written by the local clients themselves, so a call that goes to a double
    // leaves no entry.
    EXPECT_TRUE(s->calls().empty());
}

TEST_F(ServicesTest, TheBackendModeComesFromTheOptionOrTheEnvironment) {
    // Changes the environment of the whole process, so the variable is removed again before the
    // test ends. The word offline stands for the mode without a cache.
    setenv("ORV_BACKEND_MODE", "offline", 1);
    EXPECT_EQ(svc::resolveBackendMode(""), svc::BackendMode::OfflineNoCache);
    EXPECT_EQ(svc::resolveBackendMode("slow"), svc::BackendMode::Slow);  // the option wins
    // An unknown word is not an error and doesn't keep the mode found before: it gives Reachable,
    // the same as no setting at all.
    setenv("ORV_BACKEND_MODE", "nonsense", 1);
    EXPECT_EQ(svc::resolveBackendMode(""), svc::BackendMode::Reachable);
    unsetenv("ORV_BACKEND_MODE");
    EXPECT_EQ(svc::resolveBackendMode(""), svc::BackendMode::Reachable);
}

TEST_F(ServicesTest, AchievementTwinsAndBoardsComeFromTheSettings) {
    // An achievement without a twin gets its Game Center id with "local_" in front, so it still
    // has an id of its own on Play Games.
    EXPECT_EQ(svc::playGamesAchievementId("stargate"), "local_stargate");  // the default build has no twins
    // Worlds count from 1 and the table from 0, so world 3 is entry 2.
    EXPECT_EQ(svc::playGamesLeaderboardId(3), svc::settings::kLeaderboardWorld[2]);
    // World 1 uses the bare app identifier as its Game Center board; later worlds add their
    // number, as world 4 does below.
    EXPECT_EQ(svc::gameCenterLeaderboardId(1), svc::settings::kAppIdentifier);
    EXPECT_EQ(svc::gameCenterLeaderboardId(4), std::string(svc::settings::kAppIdentifier) + "4");
    // A world past the last board gives an empty id instead of reading beyond the table, so
    // callers can test for it.
    EXPECT_TRUE(svc::playGamesLeaderboardId(5).empty());
}

}  // namespace
