// The app sent away and brought back: world music, pause, the two local notifications under
// number 100, and the heart clock's date records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/DeviceClock.h"
#include "engine/runtime/LocalStore.h"
#include "game/Game.h"
#include "game/Savegame.h"
#include "game/screens/economy/currencyscreens.h"
#include "game/screens/menu/mainMenu.h"
#include "services/Services.h"
#include "tests/support/GameHarness.h"

namespace orv {
namespace {

using test::GameHarness;

// The LocalStore records a deactivation writes when hearts are missing. The first test clears them
// before each case, so a value found afterwards comes from that case alone.
const char* const kDateRecords[] = {"dateminstest0.91", "datehourtest0.91", "datemonthtest0.91",
                                    "datedaytest0.91",  "dateyeartest0.91", "savedhourtest0.91"};

// Gives an empty optional for a record without a value, so comparing a missing record with a
// number fails the check instead of crashing the test.
std::optional<double> stored(const char* record) { return eng::LocalStore::open(record).value(); }

class ShellActivation : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests of this fixture can rely
    // on a loaded game.
    void SetUp() override { ASSERT_TRUE(h.runUntilLoaded()); }
    std::vector<svc::Call> scheduled() const {
        return h.services().callLog.calls("mobilecore", "scheduleNotification");
    }
    // The music and pause ids Game received from the given message index on (the targets may
    // send ids of their own in between).
    std::vector<std::string> idsFrom(std::size_t from) const {
        // Keeps the order in which the ids arrived; the tests compare the whole vector, so a wrong
        // order fails just as a missing id does.
        std::vector<std::string> out;
        for (std::size_t i = from; i < h.messages().size(); ++i) {
            const std::string& id = h.messages()[i].id;
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test: "startworld1" and "startworld4" both pass.
            if (id.rfind("startworld", 0) == 0 || id.rfind("stopworld", 0) == 0 || id == "gamepausedd")
                out.push_back(id);
        }
        return out;
    }
    GameHarness h;
};

TEST_F(ShellActivation, DeactivationSchedulesByHeartsAndKeepsTheDateWhenHeartsAreMissing) {
    struct Case {
        double hearts;
        bool heartsNotification;
        bool datesWritten;
    };
    // 0 hearts bring both notifications and the dates, 3 only the come-back notification and the
    // dates, 5 only the come-back notification.
    for (const Case c : {Case{0, true, true}, Case{3, false, true}, Case{5, false, false}}) {
        SCOPED_TRACE(c.hearts);
        // Needed for the case with 5 hearts: the two cases before it write these records, and
        // leftovers would break the check that none has a value.
        for (const char* r : kDateRecords) eng::LocalStore::open(r).clear();
        h.services().callLog.clear();
        Savegame::state._heartlives = c.hearts;
        // Differs from the clock's hour on purpose of the check below: savedhourtest0.91 must hold
        // this 7, while datehourtest0.91 must hold the clock's 14.
        currencyscreens::state.saveddatenumhour = 7;
        eng::DeviceClock::current().set(2026, 11, 26, 14, 35);  // a Saturday in December
        h.deactivate();
        h.step();

        const auto s = scheduled();
        // Fatal because the lines below index into the list, which must not be done when it is
        // empty.
        ASSERT_EQ(s.size(), c.heartsNotification ? 2u : 1u);
        if (c.heartsNotification) {
            EXPECT_EQ(s[0].args, (std::vector<std::string>{"100", "9000", "Hearts Regenerated!",
                                                           "Hearts \u2764\uFE0F\uFE0F Refilled, come back and play!",
                                                           "Play now"}));
        }
        // The come-back notification is the last one scheduled in each case; with a single call,
        // the first and last entries are the same.
        EXPECT_EQ(s.back().args, (std::vector<std::string>{"100", "86400", "Come back!",
                                                           "Hey, you should come play some more!", "Play now"}));
        if (c.datesWritten) {
            EXPECT_EQ(stored("dateminstest0.91"), 35);
            EXPECT_EQ(stored("datehourtest0.91"), 14);
            // Months count from 0, so December is stored as 11.
            EXPECT_EQ(stored("datemonthtest0.91"), 11);
            EXPECT_EQ(stored("datedaytest0.91"), 26);  // the day of the month
            EXPECT_EQ(stored("dateyeartest0.91"), 2026);
            EXPECT_EQ(stored("savedhourtest0.91"), 7);
            EXPECT_EQ(currencyscreens::state.saveddatevarday, 26);
            EXPECT_EQ(currencyscreens::state.saveddatevarmins, 35);
            EXPECT_EQ(currencyscreens::state.saveddatevaryear, 2026);
        } else {
            for (const char* r : kDateRecords) EXPECT_FALSE(stored(r).has_value()) << r;
        }
        // Brings the game back to the foreground so that the next case starts with a real switch
        // away.
        h.activate();
        h.step();
    }
}

TEST_F(ShellActivation, TheLastDayOfAMonthIsStoredAsItsDate) {
    Savegame::state._heartlives = 2;
    eng::DeviceClock::current().set(2026, 11, 31, 9, 5);
    h.deactivate();
    h.step();
    EXPECT_EQ(stored("datedaytest0.91"), 31);
}

TEST_F(ShellActivation, DeactivationStopsTheMusicThenPausesAndSaves) {
    // Both values are taken before the switch, so that messages and uploads from loading don't
    // count as its result.
    const std::size_t from = h.messages().size();
    const auto uploads = h.callCount("backend", "queueUpload");
    Savegame::state._heartlives = 4;
    h.deactivate();
    h.step();
    // All four worlds are told to stop, whichever was playing, and the pause comes after the last
    // of them.
    EXPECT_EQ(idsFrom(from),
              (std::vector<std::string>{"stopworld1", "stopworld2", "stopworld3", "stopworld4", "gamepausedd"}));
    EXPECT_GT(h.callCount("backend", "queueUpload"), uploads);
}

TEST_F(ShellActivation, ActivationRestartsTheLastWorldsMusicAndCancelsTheNotifications) {
    struct Case {
        double world;
        std::vector<std::string> ids;
    };
    // 100 and 0 fall back to world 1. For 1 to 4 the matching world gets a start in its own place
    // in the sequence and the other three get stops; 5 sends no music id at all.
    const std::vector<Case> cases = {
        {100, {"startworld1", "stopworld2", "stopworld3", "stopworld4"}},
        {0, {"startworld1", "stopworld2", "stopworld3", "stopworld4"}},
        {1, {"startworld1", "stopworld2", "stopworld3", "stopworld4"}},
        {2, {"stopworld1", "startworld2", "stopworld3", "stopworld4"}},
        {3, {"stopworld1", "stopworld2", "startworld3", "stopworld4"}},
        {4, {"stopworld1", "stopworld2", "stopworld3", "startworld4"}},
        {5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        mainMenu::state.worldnumber = c.world;
        Savegame::state._heartlives = 5;
        // Clearing the log on each pass makes the cancel count below that of one activation, not a
        // running total.
        h.services().callLog.clear();
        const std::size_t from = h.messages().size();
        h.activate();
        h.step();
        EXPECT_EQ(idsFrom(from), c.ids);
        const auto cancels = h.services().callLog.calls("mobilecore", "cancelNotification");
        // Two cancels are due even though this test scheduled nothing, and also for world 5, where
        // no music id is sent.
        ASSERT_EQ(cancels.size(), 2u);
        EXPECT_EQ(cancels[0].args.at(0), "100");
    }
}

TEST_F(ShellActivation, ActivationWithMissingHeartsReadsTheDateRecordsBack) {
    // The six values all differ, so a record read into the wrong field shows up. They are written
    // straight to the store, without a deactivation first.
    eng::LocalStore::open("dateminstest0.91").write(12);
    eng::LocalStore::open("datehourtest0.91").write(23);
    eng::LocalStore::open("datemonthtest0.91").write(4);
    eng::LocalStore::open("datedaytest0.91").write(3);
    eng::LocalStore::open("dateyeartest0.91").write(2025);
    eng::LocalStore::open("savedhourtest0.91").write(9);
    Savegame::state._heartlives = 1;
    h.activate();
    h.step();
    const auto& cs = currencyscreens::state;
    EXPECT_EQ(cs.saveddatevarmins, 12);
    EXPECT_EQ(cs.saveddatevarhour, 23);
    EXPECT_EQ(cs.saveddatevarmonth, 4);
    EXPECT_EQ(cs.saveddatevarday, 3);
    EXPECT_EQ(cs.saveddatevaryear, 2025);
    EXPECT_EQ(cs.saveddatenumhour, 9);
}

// A plain TEST under its own suite name: the fixture would finish loading in SetUp, and gtest does
// not allow TEST and TEST_F to share a suite.
TEST(ShellActivationEarly, SentAwayDuringLoadingTheGameGoesOnAndLoads) {
    GameHarness h;
    h.seconds(1);  // before the main menu exists: the music ids reach nothing
    Savegame::state._heartlives = 2;
    h.deactivate();
    h.step();
    h.activate();
    h.step();
    h.seconds(9);  // the bar is growing: "gamepausedd" before the second switch does nothing
    h.deactivate();
    h.step();
    h.activate();
    EXPECT_TRUE(h.runUntilLoaded());
    // Two interruptions must not bring the main menu in twice.
    EXPECT_EQ(h.count("MainMenu"), 1);
}

TEST(ShellActivationEarly, WithoutMobileCoreNothingIsScheduledButTheDatesAreKept) {
    test::HarnessOptions o;
    // Starts from the usual iOS set and turns off one service; the options must be complete before
    // the harness is built from them.
    auto sup = svc::Supported::forFamily(svc::PlatformFamily::Ios);
    sup.mobileCore = false;
    o.family = svc::PlatformFamily::Ios;
    o.supported = sup;
    GameHarness h(o);
    // With 0 hearts both notifications would be due, so a count of zero below comes from the
    // absent service and not from full hearts.
    Savegame::state._heartlives = 0;
    eng::DeviceClock::current().set(2026, 0, 5, 8, 0);
    // Sent away straight after construction, without running the load to its end; the date must be
    // stored even then.
    h.deactivate();
    h.step();
    h.activate();
    h.step();
    EXPECT_EQ(h.callCount("mobilecore", "scheduleNotification"), 0u);
    EXPECT_EQ(h.callCount("mobilecore", "cancelNotification"), 0u);
    EXPECT_EQ(stored("datedaytest0.91"), 5);  // 5 January
}

}  // namespace
}  // namespace orv
