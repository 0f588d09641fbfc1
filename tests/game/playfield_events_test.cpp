// What the play field reports of the boosters and the ball's comings and goings, heard by a
// listener in order and once, and what the attached overlay (which hears first) does with its
// in-play booster buttons.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/screens/overlay/OverlayParts.h"
#include "tests/game/boosters_fixture.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

// Hears the field's reports, each as one line.
struct Heard final : PlayFieldListener {
    std::vector<std::string> events;
    // The booster's number as text: 1 for the Steel Ball, 2 for the Multi Ball, 3 for the Fire
    // Ball. The tables below write their expected lines with these numbers, and the record's
    // chosen booster counts the same way.
    static std::string n(Booster b) { return std::to_string(boosterNumber(b)); }
    void levelStarting(std::optional<Booster> chosen) override {
        events.push_back("starting " + (chosen ? n(*chosen) : std::string("without")));
    }
    void boosterStarted(Booster b) override { events.push_back("started " + n(b)); }
    void boosterEnding(Booster b) override { events.push_back("ending " + n(b)); }
    void boosterFree(Booster b) override { events.push_back("free " + n(b)); }
    void ballRespawning() override { events.push_back("respawning"); }
    // One digit for each booster in boosterIndex order, so Steel and Fire tappable without Multi
    // reads "ready 101".
    void readyAgain(const std::array<bool, kBoosterCount>& tappable) override {
        std::string line = "ready ";
        for (bool t : tappable) line += t ? '1' : '0';
        events.push_back(line);
    }
    void playRuns(bool boostersInReach) override { events.push_back(boostersInReach ? "runs" : "runs held"); }
    void levelLeaving() override { events.push_back("leaving"); }
};

class FieldEvents : public BoosterField {
protected:
    // Listening starts after the base set-up, so what the field reports while it is being built
    // stays out of the expected lists.
    void SetUp() override {
        BoosterField::SetUp();
        field->listen(heard);
    }
    // The field was given a reference to heard, a member of this fixture, so listening ends first,
    // before the base tear-down and before heard is gone.
    void TearDown() override {
        field->stopListening(heard);
        BoosterField::TearDown();
    }
    // Relies on inplayButtons() being in boosterIndex order, as the "100" and "001" strings below
    // do too.
    static eng::Button& button(Booster b) { return *overlayParts().inplayButtons()[boosterIndex(b)]; }
    // Starts the booster through the field's own entry for it, without a tap on its button, so
    // whatever the button does afterwards comes from the field's report.
    void start(Booster b) {
        if (b == Booster::Steel) field->silverball();
        else if (b == Booster::Multi) field->multiball();
        else field->fireball();
    }
    Heard heard;
};

// ---- a level's start -------------------------------------------------------------------

struct StartCase {
    const char* name;
    // A number and not a Booster, because the record can hold a value that names none, such as 4.
    double chosen;  // the record's booster chosen for the level
    const char* heard;
    const char* shown;  // which in-play buttons are shown
};

class LevelStart : public FieldEvents, public ::testing::WithParamInterface<StartCase> {};

// The pause button and the three booster buttons begin in the state opposite to the one a chosen
// booster should leave, so a start that did nothing would fail.
TEST_P(LevelStart, IsReportedWithTheBoosterChosenAndShowsItsButtonAlone) {
    const StartCase& c = GetParam();
    so.set_boosteron(c.chosen);
    for (auto* b : overlayParts().inplayButtons()) b->setVisible(true);
    overlayParts().pauseBtn->setTouchable(true);
    field->initialize();
    EXPECT_EQ(heard.events, std::vector<std::string>{c.heard});
    std::string shown;
    for (auto* b : overlayParts().inplayButtons()) shown += b->visible() ? '1' : '0';
    EXPECT_EQ(shown, c.shown);
    EXPECT_FALSE(overlayParts().pauseBtn->touchable());
}

// With 1 chosen the Steel Ball's button stays and the other two are hidden, "100". A 0 and the
// unknown 4 are both reported as no booster, and then the three buttons stay shown.
const StartCase kStarts[] = {
    {.name = "NoneChosen", .chosen = 0, .heard = "starting without", .shown = "111"},
    {.name = "SteelBall", .chosen = 1, .heard = "starting 1", .shown = "100"},
    {.name = "FireBall", .chosen = 3, .heard = "starting 3", .shown = "001"},
    {.name = "NoSuchBooster", .chosen = 4, .heard = "starting without", .shown = "111"},
};
INSTANTIATE_TEST_SUITE_P(Table, LevelStart, ::testing::ValuesIn(kStarts),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- a booster's life ------------------------------------------------------------------

struct LifeCase {
    const char* name;
    Booster booster;
    // How long the booster acts before its ending starts. The ending then takes two seconds more,
    // the same for the three boosters.
    int mainSeconds;  // on level 10, the highest reached 20
};

class BoosterLife : public FieldEvents, public ::testing::WithParamInterface<LifeCase> {};

// Walks one booster through its whole life: started, mainSeconds of action, "ending", two seconds
// of blinking, "free". The full list is compared at each stage, so a report that comes twice,
// early or out of order fails there.
TEST_P(BoosterLife, StartEndingAndEndAreReportedOnceAndDriveItsButton) {
    const LifeCase& c = GetParam();
    const std::string k = std::to_string(boosterNumber(c.booster));
    eng::Button& b = button(c.booster);
    b.setAlpha(1), b.setTouchable(true);
    start(c.booster);
    EXPECT_EQ(heard.events, std::vector<std::string>{"started " + k});
    EXPECT_DOUBLE_EQ(b.alpha(), 0.5) << "spent";
    EXPECT_FALSE(b.touchable());
    // The ending is due on exactly this frame: for the Steel Ball 8 * kSecond frames after the
    // start.
    frames(c.mainSeconds * kSecond);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"started " + k, "ending " + k}));
    // the ending blinks the button between 0.5 and 1 every 0.2 s, taking no taps
    int peaks = 0;
    bool up = false;
    // Runs one frame short of two seconds, so the button is checked as untouchable on each frame
    // before the booster is free. A peak counts on the frame where alpha first passes 0.99; up
    // keeps a button that stays bright for several frames from counting again.
    for (int f = 1; f < 2 * kSecond; ++f) {
        frames(1);
        const bool atFull = b.alpha() > 0.99;
        if (atFull && !up) ++peaks;
        up = atFull;
        EXPECT_FALSE(b.touchable()) << f;
    }
    EXPECT_EQ(peaks, 4);
    // The frame that completes the two seconds: the report, the touch and the full alpha come back
    // together.
    frames(1);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"started " + k, "ending " + k, "free " + k}));
    EXPECT_TRUE(b.touchable()) << "may be tapped again";
    EXPECT_DOUBLE_EQ(b.alpha(), 1);
    frames(5 * kSecond);
    EXPECT_EQ(heard.events.size(), 3u) << "nothing more";
}

const LifeCase kLives[] = {
    {.name = "SteelBall", .booster = Booster::Steel, .mainSeconds = 8},
    {.name = "MultiBall", .booster = Booster::Multi, .mainSeconds = 30},
    {.name = "FireBall", .booster = Booster::Fire, .mainSeconds = 8},
};
INSTANTIATE_TEST_SUITE_P(Table, BoosterLife, ::testing::ValuesIn(kLives),
                         [](const auto& p) { return std::string(p.param.name); });

// The Fire Ball's button keeps its pulse when the ball starts burning; the others settle.
TEST_F(FieldEvents, OnlyTheFireBallsButtonKeepsItsPulseWhenStarted) {
    // The three boosters are started one after another on the same field without ending the
    // earlier ones; each button is judged by its own scale alone.
    for (const BoosterRow& r : kBoosters) {
        eng::Button& b = button(r.booster);
        // A scale caught in mid-pulse. Four frames after the start a settled button is back at
        // exactly 1, while the Fire Ball's is still at some other size.
        b.setScale(0.9);
        start(r.booster);
        frames(4);
        EXPECT_EQ(b.scaleX() == 1, r.booster != Booster::Fire) << r.name;
    }
}

struct FreeCase {
    const char* name;
    int balls, diamonds;
    bool free;
};

class BoosterFree : public FieldEvents, public ::testing::WithParamInterface<FreeCase> {};

// The booster is ended directly, without waiting out its main period, so no "ending" line is
// expected between "started 1" and "free 1".
TEST_P(BoosterFree, AnEndedBoosterIsFreeOnlyWhilePlayGoesOn) {
    const FreeCase& c = GetParam();
    start(Booster::Steel);
    // Set after the start, so the counts matter for the end alone.
    test::run().livesball = c.balls;
    test::run().diamondblocknumber = c.diamonds;
    field->endsilverball();
    std::vector<std::string> expected{"started 1"};
    if (c.free) expected.push_back("free 1");
    EXPECT_EQ(heard.events, expected);
    // The start took the button out of reach, so it can be tapped here only if the end gave it
    // back.
    EXPECT_EQ(button(Booster::Steel).touchable(), c.free);
}

// Either count at 0 is enough to hold the booster back: with no ball or no diamond left, play is
// over.
const FreeCase kFrees[] = {
    {.name = "BallsAndDiamondsLeft", .balls = 2, .diamonds = 3, .free = true},
    {.name = "NoBallLeft", .balls = 0, .diamonds = 3, .free = false},
    {.name = "NoDiamondLeft", .balls = 2, .diamonds = 0, .free = false},
};
INSTANTIATE_TEST_SUITE_P(Table, BoosterFree, ::testing::ValuesIn(kFrees),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- a respawn: "Get Ready!" and the boosters that may be tapped again -----------------

struct ReadyCase {
    const char* name;
    int chosen, tapped;  // the booster chosen for the level, the one tapped in play (0 none)
    int running;         // a booster in its main period at the loss (0 none)
    // The expected digits, in boosterIndex order: Steel, Multi, Fire.
    const char* ready;
};

class Respawn : public FieldEvents, public ::testing::WithParamInterface<ReadyCase> {};

// Loses a ball and waits until "Get Ready!" has gone. A booster may be tapped again when it was
// chosen for the level or tapped in play, and is not still in its main period.
TEST_P(Respawn, GetReadyGoneReportsTheBoostersThatMayBeTappedAgain) {
    const ReadyCase& c = GetParam();
    if (c.running) start(*boosterOf(c.running));
    // Drops the "started" line of the booster set running above, so the list begins with the loss.
    heard.events.clear();
    so.set_boosteron(c.chosen);
    so.set_boostertapped(c.tapped);
    // Out of reach beforehand, so a touchable button below must come from the ready report.
    for (auto* b : overlayParts().inplayButtons()) b->setTouchable(false);
    field->hitdeath();
    EXPECT_EQ(heard.events, std::vector<std::string>{"respawning"});
    // A second for "Get Ready!" and a few frames to spare; the ready report comes within them.
    frames(kSecond + 5);
    std::vector<std::string> expected{"respawning"};
    // the respawn ends the Steel Ball chosen for the level, running or not
    if (c.chosen == 1) expected.push_back("free 1");
    expected.push_back(std::string("ready ") + c.ready);
    EXPECT_EQ(heard.events, expected);
    for (const BoosterRow& r : kBoosters)
        EXPECT_EQ(button(r.booster).touchable(), c.ready[boosterIndex(r.booster)] == '1') << r.name;
}

// Chosen 1 with 3 tapped gives "101". A Multi Ball still running gives "000" although it was
// chosen, while a running Steel Ball gives "100", because the respawn ends it before the ready
// report is made.
const ReadyCase kReadies[] = {
    {.name = "NoneChosen", .chosen = 0, .tapped = 0, .running = 0, .ready = "000"},
    {.name = "ChosenForTheLevel", .chosen = 2, .tapped = 0, .running = 0, .ready = "010"},
    {.name = "TappedInPlay", .chosen = 0, .tapped = 3, .running = 0, .ready = "001"},
    {.name = "ChosenAndTapped", .chosen = 1, .tapped = 3, .running = 0, .ready = "101"},
    {.name = "StillInItsMainPeriod", .chosen = 2, .tapped = 0, .running = 2, .ready = "000"},
    {.name = "TheSteelBallEndsWithTheLoss", .chosen = 1, .tapped = 0, .running = 1, .ready = "100"},
};
INSTANTIATE_TEST_SUITE_P(Table, Respawn, ::testing::ValuesIn(kReadies),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- play running, and the level left ----------------------------------------------------

struct RunsCase {
    const char* name;
    bool boostersInReach;
    const char* heard;
};

class PlayRuns : public FieldEvents, public ::testing::WithParamInterface<RunsCase> {};

// The pause button comes back in both rows; the booster buttons follow gamerunningboost, which the
// field passes on in its report.
TEST_P(PlayRuns, ThePauseButtonAndTheBoostersInReachTakeTaps) {
    const RunsCase& c = GetParam();
    overlayParts().pauseBtn->setTouchable(false);
    for (auto* b : overlayParts().inplayButtons()) b->setTouchable(false);
    test::run().gamerunningboost = c.boostersInReach;
    field->myFunction();
    EXPECT_EQ(heard.events, std::vector<std::string>{c.heard});
    EXPECT_TRUE(overlayParts().pauseBtn->touchable());
    for (auto* b : overlayParts().inplayButtons()) EXPECT_EQ(b->touchable(), c.boostersInReach);
}

const RunsCase kRuns[] = {
    {.name = "BoostersInReach", .boostersInReach = true, .heard = "runs"},
    {.name = "BoostersHeldByALoss", .boostersInReach = false, .heard = "runs held"},
};
INSTANTIATE_TEST_SUITE_P(Table, PlayRuns, ::testing::ValuesIn(kRuns),
                         [](const auto& p) { return std::string(p.param.name); });

// Leaving runs in two stages: in the first second the dimmer clears while the buttons stay at y 1,
// in the next they travel to their parked height. They stop taking taps at once, before either
// stage.
TEST_F(FieldEvents, LeavingTheLevelTakesTheButtonsOutOfReachAndUpWithTheHudAndClearsTheDimmer) {
    for (auto* b : overlayParts().inplayButtons()) b->setTouchable(true), b->setPosition(670, 1);
    // A dimmer without a texture is enough, since alpha alone is read; it starts opaque so that
    // the clearing shows.
    overlayParts().square = std::make_unique<eng::Image>(nullptr);
    overlayParts().square->setAlpha(1);
    field->disposet();
    EXPECT_EQ(heard.events, std::vector<std::string>{"leaving"});
    for (auto* b : overlayParts().inplayButtons()) EXPECT_FALSE(b->touchable());
    frames(kSecond);
    EXPECT_DOUBLE_EQ(overlayParts().square->alpha(), 0) << "the dimmer cleared";
    for (auto* b : overlayParts().inplayButtons()) EXPECT_DOUBLE_EQ(b->y(), 1) << "still in view after 1 s";
    frames(kSecond);
    for (auto* b : overlayParts().inplayButtons()) EXPECT_DOUBLE_EQ(b->y(), igm::kInplayParked.y);
    // The two seconds of movement bring no second report.
    EXPECT_EQ(heard.events.size(), 1u);
}

}  // namespace
}  // namespace orv::test
