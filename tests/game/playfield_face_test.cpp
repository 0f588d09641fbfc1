// The play field's face as the other screens use it: the verbs that run their own steps, and
// what the field reports to the screens that listen to it.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/collision_fixture.h"
#include "tests/game/steps_between.h"
#include "tests/support/ScreenAccess.h"

namespace colltest {
namespace {

class FieldFace : public CollisionTest {
protected:
    // The fixture's own field, so what a verb does can be read back through run(), pieces() and
    // hud().
    orv::PlayField& face() { return *field_; }
    // Puts a death block in cell 5, 6 and the ball on it. Nothing is lost yet: the hit comes with
    // the collide() that the test calls next.
    void skullBlockUnderBall() { dropOnto(placeCell(death, 5, 6)); }
};

// ---- verbs ----------------------------------------------------------------------------------

struct VerbCase {
    const char* name;
    std::function<void(orv::PlayField&)> verb;
    // What nextLevelReady() answers, set to true before the verb.
    bool nextLevelReady;  // after the verb
    int diamonds;
    bool ballSeeThrough;
};

class Verb : public FieldFace, public ::testing::WithParamInterface<VerbCase> {};

// A won level with a skull ball out and the switch sign up: each verb leaves it as it says.
TEST_P(Verb, LeavesTheFieldAsItSays) {
    // The state is chosen so that an untouched value shows: a ball at full alpha, two diamonds, a
    // lock, a skull ball in mid-field. The three verbs share the skull and switch results; they
    // differ in the next-level flag, the diamonds and the ball's alpha.
    const VerbCase& c = GetParam();
    auto& s = orv::test::run();
    s.nxtlvl = true;
    s.diamondblocknumber = 2;
    s.slockblocknumber = 1;
    putSkull(0, 300, 300);
    orv::test::pieces().switchimage->setVisible(true);
    ball().setAlpha(1);
    c.verb(face());
    EXPECT_EQ(face().nextLevelReady(), c.nextLevelReady);
    EXPECT_EQ(face().diamondsLeft(), c.diamonds);
    EXPECT_EQ(ball().alpha() == 0, c.ballSeeThrough);
    // The queries count skull balls from 1 and the pieces from 0, so skullBallOut(1) and skull(0)
    // mean the same ball.
    EXPECT_FALSE(face().skullBallOut(1));
    EXPECT_FALSE(skull(0).visible());
    EXPECT_DOUBLE_EQ(skull(0).x(), InGame::kSkullParked.x);
    EXPECT_FALSE(orv::test::pieces().switchimage->visible());
}

// Quit and Restart are one verb with a flag; the restart also drops the diamonds from 2 to 0 and
// makes the ball transparent. Neither touches the next-level flag: opening the next level is what
// clears it.
const VerbCase kVerbs[] = {
    {.name = "Quit",
     .verb = [](orv::PlayField& f) { f.leaveLevel(false); },
     .nextLevelReady = true,
     .diamonds = 2,
     .ballSeeThrough = false},
    {.name = "Restart",
     .verb = [](orv::PlayField& f) { f.leaveLevel(true); },
     .nextLevelReady = true,
     .diamonds = 0,
     .ballSeeThrough = true},
    {.name = "NextLevel",
     .verb = [](orv::PlayField& f) { f.nextLevel({}); },
     .nextLevelReady = false,
     .diamonds = 2,
     .ballSeeThrough = false},
};
INSTANTIATE_TEST_SUITE_P(Table, Verb, ::testing::ValuesIn(kVerbs),
                         [](const auto& p) { return std::string(p.param.name); });

struct BallsCase {
    const char* name;
    std::function<void(orv::PlayField&)> verb;
    int balls;           // to play after it
    // Counted from the first life ball; the rest must stay where the test put them.
    int lifeBallsMoved;  // the first n HUD life balls go to lifeY
    double lifeY;
    bool lastChance;  // the last chance is taken
};

class BallsVerb : public FieldFace, public ::testing::WithParamInterface<BallsCase> {};

// Starts as after the last ball: none to play, a card holding the loss, the life balls far above
// the screen.
TEST_P(BallsVerb, GivesTheBallsAndMovesTheirLifeBalls) {
    const BallsCase& c = GetParam();
    auto& s = orv::test::run();
    s.livesball = 0;
    s.death = orv::BallLossHold::Card;
    const auto lifes = orv::test::hud().lifeBalls();
    // A height no verb moves them to, so a life ball that was left alone is told from one that
    // moved.
    for (auto* l : lifes) l->setY(-300);
    c.verb(face());
    // Long enough for the life balls to reach their place; they are compared exactly, not as
    // nearly there.
    seconds(0.4);
    EXPECT_EQ(face().ballsLeft(), c.balls);
    EXPECT_EQ(face().lastChanceTaken(), c.lastChance);
    // For the last chance lifeBallsMoved is 1, so life ball 0 is expected at kLifeY and balls 1
    // and 2 still at -300.
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(lifes[i]->y(), i < c.lifeBallsMoved ? c.lifeY : -300) << i;
}

// A free run and another chance both give three balls back. The last chance gives one and is
// remembered as taken. The restart gives none and sends the three life balls to their parked
// height.
const BallsCase kBalls[] = {
    {.name = "AFreeRun",
     .verb = [](orv::PlayField& f) { f.playTapped(orv::PlayTap::FreeRun); },
     .balls = 3,
     .lifeBallsMoved = 3,
     .lifeY = orv::hud::kLifeY,
     .lastChance = false},
    {.name = "AnotherChance",
     .verb = [](orv::PlayField& f) { f.continueRun(orv::Continue::AnotherChance); },
     .balls = 3,
     .lifeBallsMoved = 3,
     .lifeY = orv::hud::kLifeY,
     .lastChance = false},
    {.name = "LastChance",
     .verb = [](orv::PlayField& f) { f.continueRun(orv::Continue::LastChance); },
     .balls = 1,
     .lifeBallsMoved = 1,
     .lifeY = orv::hud::kLifeY,
     .lastChance = true},
    {.name = "Restart",
     .verb = [](orv::PlayField& f) { f.leaveLevel(true); },
     .balls = 0,
     .lifeBallsMoved = 3,
     .lifeY = orv::hud::kLifeParkedY,
     .lastChance = false},
};
INSTANTIATE_TEST_SUITE_P(Table, BallsVerb, ::testing::ValuesIn(kBalls),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- the verbs of a flow: the overlay's steps run where they fall ------------------------

// What the field shows at a moment of a flow: the ball's frame and colour, the balls to play, the
// dimmer and the ball on the move, the key sign parked, the bar and the blue bars on the move,
// the score text white.
std::string fieldNow() {
    // Builds one line in a fixed order, with a word added only where its condition holds, so a
    // whole moment is compared as one string. It changes nothing, and so can be called in the
    // middle of a verb.
    auto& s = orv::test::run();
    auto& h = orv::test::hud();
    auto& p = orv::test::pieces();
    std::string out = "frame " + std::to_string(p.ball_mc->currentFrame()) + " colour " +
                      std::to_string(static_cast<int>(s.colour)) + " balls " + std::to_string(s.livesball);
    // Asks whether a tween is set up, not whether anything has moved yet, so a step shows in the
    // line as soon as it has been taken, without waiting a frame.
    if (eng::isTweening(h.square.get())) out += " dimming";
    if (eng::isTweening(p.ball_mc.get())) out += " ball-moves";
    if (!p.ball_mc->visible()) out += " ball-hidden";
    if (p.keyimage->y() == InGame::kKeyParkedY) out += " key-parked";
    if (eng::isTweening(h.timebonustimer.get())) out += " bar-moves";
    if (eng::isTweening(h.bordertopblue.get())) out += " blue-bars";
    if (h.scorenumber->color() == 0xFFFFFF) out += " score-white";
    return out;
}

using FlowCase = orv::test::StepsBetweenCase<orv::PlayField>;

class FlowVerb : public FieldFace, public ::testing::WithParamInterface<FlowCase> {};

// Each row hands its verb two steps of the caller. The field is described when the first runs,
// when the second runs and at the end, which pins down which of the field's own steps fall before,
// between and after them.
TEST_P(FlowVerb, RunsTheOverlaysStepsBetweenItsOwnInTheirOrder) {
    const FlowCase& c = GetParam();
    auto& s = orv::test::run();
    auto& h = orv::test::hud();
    auto& p = orv::test::pieces();
    // the dimmer and the time-bonus bar, which the fixture leaves out
    h.square = image(800, 480), h.square->setAlpha(0);
    h.timebonustimer = image(300, 20);
    // The fixture may have left these moving. Without this a word such as " ball-moves" could be
    // there before the verb has done anything.
    eng::killTweensOf(p.ball_mc.get());
    eng::killTweensOf(h.square.get());
    eng::killTweensOf(h.timebonustimer.get());
    eng::killTweensOf(h.bordertopblue.get());
    // The opposite of what the verbs leave behind: a red, hidden ball, two balls to play, the key
    // sign on the field and a red score. A step that was skipped therefore shows in the line.
    p.ball_mc->setCurrentFrame(orv::BallFrame::Red);
    p.ball_mc->setVisible(false);
    // The run holds the colour twice; both start red so that they agree.
    s.colour = s.bcolour = orv::BallColour::Red;
    s.livesball = 2;
    p.keyimage->setY(200);
    h.scorenumber->setColor(0xFF0000);
    const auto [seen, expected] = orv::test::stepsSeen(c, face(), fieldNow);
    EXPECT_EQ(seen, expected);
}

// The next level has more places for the caller's steps than the two a row can watch, so three
// rows share it. Read together they give the order: tap heard, score white, result left, key sign
// parked, bar and ball back, play cleared to colour 100, blue bars last. A card tap has given the
// third ball and turned the ball blue before the first step; the dimmer starts between the steps
// and the ball moves after the second.
const FlowCase kFlows[] = {
    {.name = "ACardHoldsPlay",
     .verb = [](orv::PlayField& f, auto a, auto b) { f.playTapped(orv::PlayTap::Card, a, b); },
     .atFirst = "frame 0 colour 1 balls 3 ball-hidden",
     .atSecond = "frame 0 colour 1 balls 3 dimming ball-hidden",
     .after = "frame 0 colour 1 balls 3 dimming ball-moves ball-hidden"},
    {.name = "TheNextLevelTapHeardAsTheResultIsLeft",
     .verb = [](orv::PlayField& f, auto a, auto b) { f.nextLevel({.tapHeard = a, .afterResultLeft = b}); },
     .atFirst = "frame 3 colour 5 balls 2 ball-hidden",
     .atSecond = "frame 3 colour 5 balls 2 ball-hidden score-white",
     .after = "frame 0 colour 100 balls 2 key-parked bar-moves blue-bars score-white"},
    {.name = "TheWonLevelLeftBehind",
     .verb = [](orv::PlayField& f, auto a, auto b) { f.nextLevel({.beforeKeySign = a, .beforeBar = b}); },
     .atFirst = "frame 3 colour 5 balls 2 ball-hidden score-white",
     .atSecond = "frame 3 colour 5 balls 2 ball-hidden key-parked score-white",
     .after = "frame 0 colour 100 balls 2 key-parked bar-moves blue-bars score-white"},
    {.name = "TheBallBackForTheNextLevel",
     .verb = [](orv::PlayField& f, auto a, auto b) { f.nextLevel({.afterBallShown = a, .afterCleared = b}); },
     .atFirst = "frame 3 colour 5 balls 2 key-parked bar-moves score-white",
     .atSecond = "frame 0 colour 100 balls 2 key-parked bar-moves score-white",
     .after = "frame 0 colour 100 balls 2 key-parked bar-moves blue-bars score-white"},
    {.name = "ARestartsBallsAway",
     .verb = [](orv::PlayField& f, auto a, auto b) { f.leaveLevel(true, {.beforeBalls = a, .beforeBars = b}); },
     .atFirst = "frame 0 colour 100 balls 2 ball-hidden key-parked bar-moves score-white",
     .atSecond = "frame 0 colour 1 balls 0 ball-hidden key-parked bar-moves score-white",
     .after = "frame 0 colour 1 balls 0 ball-hidden key-parked bar-moves blue-bars score-white"},
    {.name = "TheScoreBackAfterACard",
     .verb = orv::test::oneStepBetween<orv::PlayField>([](orv::PlayField& f, auto a) {
         // The card has one step here, between the pops and the score. In rows wrapped in
         // oneStepBetween the lines for the second step and for the end are the same.
         f.cardOpens({.popsDelay = 30, .scoreSize = 13, .halts = false}, {.betweenPopsAndScore = a});
     }),
     .atFirst = "frame 3 colour 5 balls 2 ball-hidden",
     .atSecond = "frame 3 colour 5 balls 2 ball-hidden score-white",
     .after = "frame 3 colour 5 balls 2 ball-hidden score-white"},
};
INSTANTIATE_TEST_SUITE_P(Table, FlowVerb, ::testing::ValuesIn(kFlows),
                         [](const auto& p) { return std::string(p.param.name); });

// What the field shows of a moment the other screens name: play running or stopped, the booster
// clock, the trails far off, where the plus buttons lead, what holds a lost ball, the balls to
// play, the continues on offer, the field dimmed and the overlay's tutorial check still set.
std::string momentNow() {
    // Written like fieldNow, but for the values that stopping and resuming play change. The
    // numbers after "plus" and "hold" are those of the enums, so reordering PlusFlow or
    // BallLossHold changes the expected lines.
    auto& s = orv::test::run();
    std::string out = s.gamerunning ? "playing" : "stopped";
    if (s.timer->running()) out += " clock";
    // Trails count as away by the blue one's emitter alone, which is then far beyond anything on
    // the screen.
    if (orv::test::pieces().Bluetrail->emitterX() > 100000) out += " trails-away";
    out += " plus " + std::to_string(static_cast<int>(orv::test::closer().plusFlow())) + " hold " +
           std::to_string(static_cast<int>(s.death)) + " balls " + std::to_string(s.livesball);
    // One word for either offer; a row cannot tell which of the two is still open.
    if (s.anotherchance || s.lastchance) out += " continues";
    if (orv::test::hud().square->alpha() > 0) out += " dimmed";
    if (ingamemenuscreens::state.tutorialcheck != 0) out += " tutorial-check";
    return out;
}

struct MomentCase {
    // The verb with its three expected lines, in the same form as the flows above.
    FlowCase steps;
    bool playing;  // before the moment: play running, the booster clock with it, the trails beside the balls
};

class Moment : public FieldFace, public ::testing::WithParamInterface<MomentCase> {};

// Sets the same field for each row apart from playing, then runs the verb around the caller's
// steps. The dimmer, the continues, the card's hold and the tutorial check are all set beforehand,
// so a line that lacks one of them shows the verb cleared it.
TEST_P(Moment, RunsTheFieldsStepsOfTheMomentAroundTheCallersInTheirOrder) {
    const MomentCase& c = GetParam();
    auto& s = orv::test::run();
    auto& h = orv::test::hud();
    h.square = image(800, 480), h.square->setAlpha(1);
    s.gamerunning = c.playing;
    s.boosterMain[orv::boosterIndex(orv::Booster::Steel)] = true;
    // The clock has to be set by hand: gamerunning is a plain value here and writing it starts or
    // stops nothing.
    if (c.playing) s.timer->start();
    else s.timer->stop();
    // Trails start beside the balls in a row that is playing and away in one that is stopped, so
    // "trails-away" in the first line of a pause is the verb's work.
    field_->trailsAway(!c.playing);
    // This is the 4 in the lines below; a row with another number after "plus" shows that the verb
    // led the buttons elsewhere.
    orv::test::closer().plusLeadsTo(orv::PlusFlow::Dialog);
    s.death = orv::BallLossHold::Card;
    s.livesball = 0;
    s.anotherchance = 1;
    ingamemenuscreens::state.tutorialcheck = 4;
    const auto [seen, expected] = orv::test::stepsSeen(c.steps, face(), momentNow);
    EXPECT_EQ(seen, expected);
}

using Face = orv::PlayField;
// A pause sends the trails away first, and stops play and the clock between the caller's steps.
// Resuming starts play between them and the clock after the second, and brings the trails back
// when it comes from the pause menu. The level-start panel and the booster menu leave the clock
// running: the panel has stopped play before the first step and lets go of the lost ball after the
// second, while the menu stops play between them and turns the plus buttons to 6 at the end.
const MomentCase kMoments[] = {
    {.steps = {.name = "TheGamePauses",
               .verb = [](Face& f, auto a, auto b) { f.playHalts(orv::Halt::Pause, a, b); },
               .atFirst = "playing clock trails-away plus 4 hold 3 balls 0 continues dimmed tutorial-check",
               .atSecond = "stopped trails-away plus 4 hold 3 balls 0 continues dimmed tutorial-check",
               .after = "stopped trails-away plus 4 hold 3 balls 0 continues dimmed tutorial-check"},
     .playing = true},
    {.steps = {.name = "PlayResumesFromThePauseMenu",
               .verb = [](Face& f, auto a, auto b) { f.playResumes(true, a, b); },
               .atFirst = "stopped plus 4 hold 3 balls 0 continues dimmed tutorial-check",
               .atSecond = "playing plus 4 hold 3 balls 0 continues dimmed tutorial-check",
               .after = "playing clock plus 4 hold 3 balls 0 continues dimmed tutorial-check"},
     .playing = false},
    {.steps = {.name = "PlayGoesOnAfterAConfirmation",
               .verb = [](Face& f, auto a, auto b) { f.playResumes(false, a, b); },
               .atFirst = "stopped trails-away plus 4 hold 3 balls 0 continues dimmed tutorial-check",
               .atSecond = "playing trails-away plus 4 hold 3 balls 0 continues dimmed tutorial-check",
               .after = "playing clock trails-away plus 4 hold 3 balls 0 continues dimmed tutorial-check"},
     .playing = false},
    {.steps = {.name = "TheLevelStartPanelComes",
               .verb = [](Face& f, auto a, auto b) { f.playHalts(orv::Halt::LevelStartPanel, a, b); },
               .atFirst = "stopped clock plus 4 hold 3 balls 0 continues dimmed tutorial-check",
               .atSecond = "stopped clock plus 3 hold 3 balls 0 continues dimmed tutorial-check",
               .after = "stopped clock plus 3 hold 0 balls 0 continues dimmed tutorial-check"},
     .playing = true},
    {.steps = {.name = "TheBoosterMenuOpens",
               .verb = [](Face& f, auto a, auto b) { f.playHalts(orv::Halt::BoosterMenu, a, b); },
               .atFirst = "playing clock trails-away plus 4 hold 3 balls 0 continues dimmed tutorial-check",
               .atSecond = "stopped clock trails-away plus 4 hold 3 balls 0 continues dimmed tutorial-check",
               .after = "stopped clock trails-away plus 6 hold 3 balls 0 continues dimmed tutorial-check"},
     .playing = true},
    {.steps = {.name = "AHeartIsSpent",
               .verb =
                   orv::test::oneStepBetween<Face>([](Face& f, auto a) { f.playTapped(orv::PlayTap::HeartSpent, a); }),
               .atFirst = "stopped trails-away plus 4 hold 3 balls 3 continues tutorial-check",
               .atSecond = "stopped trails-away plus 4 hold 3 balls 3 tutorial-check",
               .after = "stopped trails-away plus 4 hold 3 balls 3 tutorial-check"},
     .playing = false},
    {.steps = {.name = "Retry",
               .verb = orv::test::oneStepBetween<Face>([](Face& f, auto a) { f.retry(a); }),
               .atFirst = "stopped trails-away plus 0 hold 3 balls 0 continues dimmed tutorial-check",
               .atSecond = "stopped trails-away plus 0 hold 3 balls 0 continues dimmed",
               .after = "stopped trails-away plus 0 hold 3 balls 0 continues dimmed"},
     .playing = false},
};
INSTANTIATE_TEST_SUITE_P(Table, Moment, ::testing::ValuesIn(kMoments),
                         [](const auto& p) { return std::string(p.param.steps.name); });

// What the field shows of a card opening or closing: the booster clock, the score pops fading,
// the score text white, the dimmer on the move, the key sign dimmed, the ball coming back and
// what holds a lost ball.
std::string cardNow() {
    // The clock is named in both states, since a card may stop it, start it or leave it as it was.
    // The pops are judged by the x5 one alone, and the key sign counts as dimmed below half alpha.
    auto& s = orv::test::run();
    auto& h = orv::test::hud();
    auto& p = orv::test::pieces();
    std::string out = s.timer->running() ? "clock" : "no-clock";
    if (eng::isTweening(p.greenx5.get())) out += " pops-fading";
    if (h.scorenumber->color() == 0xFFFFFF) out += " score-white";
    if (eng::isTweening(h.square.get())) out += " dimming";
    if (p.keyimage->alpha() < 0.5) out += " key-dim";
    if (eng::isTweening(p.ball_mc.get())) out += " ball-back";
    return out + " hold " + std::to_string(static_cast<int>(s.death));
}

class CardMoment : public FieldFace, public ::testing::WithParamInterface<MomentCase> {};

// Built like the moments above, for cards. The row's playing flag sets the booster clock alone
// here; gamerunning and the trails are left as the fixture has them.
TEST_P(CardMoment, RunsTheFieldsStepsOfTheCardAroundTheOverlaysInTheirOrder) {
    const MomentCase& c = GetParam();
    auto& s = orv::test::run();
    auto& h = orv::test::hud();
    auto& p = orv::test::pieces();
    h.square = image(800, 480), h.square->setAlpha(0);
    // The fixture has no such pop, and cardNow asks for its tween, so one is added for the card to
    // fade.
    add(p.greenx5, std::make_unique<eng::TextField>(40, 20, "x5", "font", 15, 0xFFFFFF));
    // The ball must be at rest before the verb, or " ball-back" would say nothing about the card
    // closing.
    eng::killTweensOf(p.ball_mc.get());
    s.boosterMain[orv::boosterIndex(orv::Booster::Steel)] = true;
    if (c.playing) s.timer->start();
    else s.timer->stop();
    s.death = orv::BallLossHold::Card;
    // The key is held and its sign at full alpha, so a dimmed sign can only be the card's doing.
    s.key = true;
    p.keyimage->setAlpha(1);
    h.scorenumber->setColor(0xFF0000);
    const auto [seen, expected] = orv::test::stepsSeen(c.steps, face(), cardNow);
    EXPECT_EQ(seen, expected);
}

// With clocksStop the clock has stopped before the first step; the pops, the score and the dimmer
// follow, and the key sign dims after the second. With halts false there is no dimmer and the
// clock runs on. On closing, resumed play has its clock back before the caller's step, while the
// ball and the dimmer follow it. Trying the Fire Ball changes the hold from 3 to 1 before that
// step; trying another booster leaves it at 3.
const MomentCase kCardMoments[] = {
    {.steps = {.name = "ACardOpensWithTheClocksStopped",
               .verb =
                   [](Face& f, auto a, auto b) {
                       // beforePops and afterHalt enclose the pops, the score and the halt, so the
                       // line at the second step shows all three done.
                       f.cardOpens({.clocksStop = true, .scoreSize = 13, .keySignDims = true},
                                   {.beforePops = a, .afterHalt = b});
                   },
               .atFirst = "no-clock hold 3",
               .atSecond = "no-clock pops-fading score-white dimming hold 3",
               .after = "no-clock pops-fading score-white dimming key-dim hold 3"},
     .playing = true},
    {.steps = {.name = "ACardOpensOverPlay",
               .verb =
                   [](Face& f, auto a, auto b) {
                       // The two steps stand on either side of the score turning white: the pops
                       // are fading at the first, and the score is white by the second.
                       f.cardOpens({.popsDelay = 30, .halts = false}, {.betweenPopsAndScore = a, .beforeHalt = b});
                   },
               .atFirst = "clock pops-fading hold 3",
               .atSecond = "clock pops-fading score-white hold 3",
               .after = "clock pops-fading score-white hold 3"},
     .playing = true},
    {.steps = {.name = "PlayResumesFromACard",
               .verb = orv::test::oneStepBetween<Face>(
                   [](Face& f, auto a) { f.cardCloses(orv::CardClose::PlayResumes, a); }),
               .atFirst = "clock hold 3",
               .atSecond = "clock dimming ball-back hold 3",
               .after = "clock dimming ball-back hold 3"},
     .playing = false},
    {.steps = {.name = "TheFireBallTried",
               .verb = orv::test::oneStepBetween<Face>(
                   [](Face& f, auto a) { f.cardCloses(orv::CardClose::FireBallTried, a); }),
               .atFirst = "no-clock hold 1",
               .atSecond = "no-clock dimming hold 1",
               .after = "no-clock dimming hold 1"},
     .playing = false},
    {.steps = {.name = "ABoosterTried",
               .verb = orv::test::oneStepBetween<Face>(
                   [](Face& f, auto a) { f.cardCloses(orv::CardClose::BoosterTried, a); }),
               .atFirst = "no-clock hold 3",
               .atSecond = "no-clock dimming hold 3",
               .after = "no-clock dimming hold 3"},
     .playing = false},
};
INSTANTIATE_TEST_SUITE_P(Table, CardMoment, ::testing::ValuesIn(kCardMoments),
                         [](const auto& p) { return std::string(p.param.steps.name); });

// What the field shows while a level is left: the balls to play and the ball's colour, the key
// sign parked, the score text white, the trails far off, a score still counted and the switch
// sign up.
std::string leavingNow() {
    // Describes the field by what leaving a level puts back. "scores" stays for as long as
    // scorecount is not 0, so the word vanishes at the step that resets it.
    auto& s = orv::test::run();
    auto& p = orv::test::pieces();
    std::string out = "balls " + std::to_string(s.livesball) + " colour " + std::to_string(static_cast<int>(s.colour));
    if (p.keyimage->y() == InGame::kKeyParkedY) out += " key-parked";
    if (orv::test::hud().scorenumber->color() == 0xFFFFFF) out += " score-white";
    if (p.Bluetrail->emitterX() > 100000) out += " trails-away";
    if (s.scorecount != 0) out += " scores";
    if (p.switchimage->visible()) out += " switch";
    return out;
}

class Leaving : public FieldFace, public ::testing::WithParamInterface<FlowCase> {};

// Everything leaving should undo is set first: two balls, a red ball, 900 points, the key sign on
// the field, the switch sign up, the score text red and the trails beside the ball.
TEST_P(Leaving, RunsTheFieldsStepsOfLeavingAroundTheOverlaysInTheirOrder) {
    auto& s = orv::test::run();
    auto& p = orv::test::pieces();
    s.livesball = 2;
    s.colour = s.bcolour = orv::BallColour::Red;
    s.scorecount = 900;
    p.keyimage->setY(200);
    p.switchimage->setVisible(true);
    orv::test::hud().scorenumber->setColor(0xFF0000);
    field_->trailsAway(false);
    const auto [seen, expected] = orv::test::stepsSeen(GetParam(), face(), leavingNow);
    EXPECT_EQ(seen, expected);
}

// A quit and a restart do the same work in a different order. The quit puts the scores back and
// parks the key sign first, then clears play: balls 0, colour 100, trails away. The restart turns
// the score text white and clears play while the 900 points are still counted, then resets them,
// takes the balls and ends with colour 1. No row lists "switch", so the sign is already down at
// the first step.
const FlowCase kLeavings[] = {
    {.name = "AQuitLeavesTheLevelFirst",
     .verb = [](Face& f, auto a, auto b) { f.leaveLevel(false, {.afterLeft = a, .afterScores = b}); },
     .atFirst = "balls 2 colour 5 scores",
     .atSecond = "balls 2 colour 5 key-parked",
     .after = "balls 0 colour 100 key-parked trails-away"},
    {.name = "AQuitPutsTheScoresBackBeforePlayIsCleared",
     .verb = [](Face& f, auto a, auto b) { f.leaveLevel(false, {.beforeScores = a, .afterCleared = b}); },
     .atFirst = "balls 2 colour 5 scores",
     .atSecond = "balls 0 colour 100 key-parked trails-away",
     .after = "balls 0 colour 100 key-parked trails-away"},
    {.name = "ARestartClearsPlayBeforeTheScores",
     .verb = [](Face& f, auto a, auto b) { f.leaveLevel(true, {.beforeClearing = a, .beforeScores = b}); },
     .atFirst = "balls 2 colour 5 score-white scores",
     .atSecond = "balls 2 colour 100 score-white trails-away scores",
     .after = "balls 0 colour 1 key-parked score-white trails-away"},
};
INSTANTIATE_TEST_SUITE_P(Table, Leaving, ::testing::ValuesIn(kLeavings),
                         [](const auto& p) { return std::string(p.param.name); });

// While the hold stays on Card the loss already shown is still being dealt with; continuing has to
// release it.
TEST_F(FieldFace, AContinueLetsTheNextLossCount) {
    orv::test::run().death = orv::BallLossHold::Card;
    face().continueRun(orv::Continue::LastChance);
    EXPECT_EQ(orv::test::run().death, orv::BallLossHold::None);
}

// Every tap on Play brings the in-play booster buttons back with play, whatever it leads to; the
// ball turns blue at once where play goes on at once, a second later where a heart is spent.
TEST_F(FieldFace, APlayTapBringsTheBoosterButtonsBackAndTheBallBlueWherePlayGoesOn) {
    struct Case {
        orv::PlayTap how;
        bool blueAtOnce, blueASecondLater;
    };
    // With no hearts left the ball stays red even a second later, although the booster buttons
    // come back there too.
    const Case cases[] = {{orv::PlayTap::Card, true, true},
                          {orv::PlayTap::HeartSpent, false, true},
                          {orv::PlayTap::BallsLeft, true, true},
                          {orv::PlayTap::FreeRun, true, true},
                          {orv::PlayTap::HeartsOut, false, false}};
    // The cases share one field and run in turn, so the flag and the colour are set again each
    // time; otherwise the blue ball of one case would pass for the result of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        auto& s = orv::test::run();
        s.gamerunningboost = false;
        s.colour = s.bcolour = orv::BallColour::Red;
        // Counts runs of the caller's second step. The step holds this counter by reference, so
        // the waits below must outlast the heart's delay within the same pass.
        int later = 0;
        face().playTapped(c.how, {}, [&] { ++later; });
        EXPECT_TRUE(s.gamerunningboost);
        EXPECT_EQ(s.colour == orv::BallColour::Blue, c.blueAtOnce);
        // This wait and the next make 1.1 s, with the heart's second falling between them: still
        // red at 0.9 s, blue at 1.1 s.
        seconds(0.9);
        if (c.how == orv::PlayTap::HeartSpent) {
            EXPECT_EQ(later, 0) << "the heart's second is not over";
            EXPECT_EQ(s.colour, orv::BallColour::Red);
        }
        seconds(0.2);
        EXPECT_EQ(s.colour == orv::BallColour::Blue, c.blueASecondLater);
        // The other three taps take no second step, so the counter must still be 0 for them.
        const bool takesASecondStep = c.how == orv::PlayTap::Card || c.how == orv::PlayTap::HeartSpent;
        EXPECT_EQ(later, takesASecondStep ? 1 : 0);
    }
}

// The next-level tap opens the level after the won one (none after level 60), and the scores go
// back to 0 only once the result panel has gone.
TEST_F(FieldFace, TheNextLevelOpensTheLevelAfterAndPutsTheScoresBackOnceTheResultHasGone) {
    struct Case {
        // Both are level indexes, as the run holds them, counted from 0.
        int won, opened;
    };
    // The last index has nothing after it, so it is expected to stay where it is and still be
    // valid.
    for (const Case c : {Case{6, 7}, Case{0, 1}, Case{orv::kLastLevelIndex, orv::kLastLevelIndex}}) {
        SCOPED_TRACE(c.won);
        auto& s = orv::test::run();
        s.Level = c.won;
        s.nxtlvl = true;
        s.scorecount = 900;
        s.totalscorenumcount = 1200;
        face().nextLevel({});
        EXPECT_EQ(face().levelIndex(), c.opened);
        EXPECT_TRUE(face().levelIndexValid());
        EXPECT_FALSE(face().nextLevelReady());
        // Read straight after the call, before any frame has run. Resetting the scores at this
        // point would empty the panel while it is still in view.
        EXPECT_EQ(s.scorecount, 900) << "the result still shows the scores";
        seconds(0.6);
        EXPECT_EQ(s.scorecount, 0);
        EXPECT_EQ(face().totalScore(), 0);
    }
}

// Two locks are counted before, and nothing opens them, so the 0 comes from leaving the level.
TEST_F(FieldFace, LeavingTheLevelCountsNoLockOn) {
    orv::test::run().slockblocknumber = 2;
    face().leaveLevel(false);
    EXPECT_EQ(face().specialLocksLeft(), 0);
}

// Fills the run with traces of play, a score, a red ball, a moving skull ball and a life ball in
// view, then checks that the retry removes them. The values are back as soon as retry() returns;
// only the life balls need time to move.
TEST_F(FieldFace, RetryPutsTheFieldBackAsAtItsStart) {
    auto& s = orv::test::run();
    s.scorecount = 900;
    s.levelscorecountinc = 300;
    s.colour = s.bcolour = orv::BallColour::Red;
    putSkull(1, 300, 300);
    // Index 1 is the second skull ball, the one skullBallOut(2) asks about. Its direction has to
    // return to 0 as well, or it would keep its old movement.
    s.dxDirection[1] = 2;
    orv::test::hud().life1->setY(41.9);
    face().retry();
    EXPECT_EQ(sent("blockout"), 1);
    EXPECT_EQ(s.scorecount, 0);
    EXPECT_EQ(s.levelscorecountinc, 0);
    EXPECT_EQ(s.colour, orv::BallColour::Blue);
    EXPECT_EQ(s.bcolour, orv::BallColour::Blue);
    EXPECT_EQ(ball().currentFrame(), orv::BallFrame::Blue);
    EXPECT_FALSE(face().skullBallOut(2));
    EXPECT_EQ(s.dxDirection[1], 0);
    EXPECT_FALSE(skull(1).visible());
    seconds(0.6);
    EXPECT_LT(orv::test::hud().life1->y(), 0) << "the life balls went up";
}

// Writes the run directly and reads it through the face, which fixes how the two count: boosters
// and skull balls are numbered from 1 in the queries and from 0 in the arrays.
TEST_F(FieldFace, TheQueriesReadTheRun) {
    auto& s = orv::test::run();
    s.Level = 6, s.livesball = 2, s.gamerunning = true, s.key = true, s.lastchance = true;
    // The Multi Ball is booster 2, and deathballdone[2] is skull ball 3.
    s.boosterMain[orv::boosterIndex(orv::Booster::Multi)] = true, s.deathballdone[2] = true;
    EXPECT_EQ(face().levelIndex(), 6);
    EXPECT_TRUE(face().levelIndexValid());
    EXPECT_EQ(face().ballsLeft(), 2);
    EXPECT_TRUE(face().isPlaying());
    EXPECT_TRUE(face().hasKey());
    EXPECT_TRUE(face().lastChanceTaken());
    EXPECT_FALSE(face().boosterInAction(1));
    EXPECT_TRUE(face().boosterInAction(2));
    // There is no booster 4, and the query answers false for it.
    EXPECT_FALSE(face().boosterInAction(4));
    EXPECT_TRUE(face().skullBallGone(3));
    EXPECT_FALSE(face().skullBallGone(1));
    // One below the range, one above it and one that is not whole; each is read without failing
    // and simply names no level.
    for (double notALevel : {-1.0, 61.0, 2.5}) {
        s.Level = orv::LevelIndex::read(notALevel);
        EXPECT_FALSE(face().levelIndexValid()) << notALevel;
    }
}

// A number read as a level index keeps its whole part; one that is not whole names no level and
// equals no level index, as a number compared with one would.
TEST(LevelIndex, ANumberReadKeepsItsWholePartAndNamesALevelOnlyWhenWhole) {
    struct Case {
        double n;
        int index;
        bool valid;
        bool equalsIndex;  // compares equal to its whole part
    };
    // The fraction is cut off, not rounded: 59.99 gives 59 and -0.5 gives 0. Being valid and being
    // equal are separate matters: 61 is whole, so it equals 61, yet it names no level, while 2.5
    // equals not even its own whole part, 2.
    const Case cases[] = {{0, 0, true, true},     {60, 60, true, true},     {6, 6, true, true},
                          {2.5, 2, false, false}, {-0.5, 0, false, false},  {-1, -1, false, true},
                          {61, 61, false, true},  {59.99, 59, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const orv::LevelIndex l = orv::LevelIndex::read(c.n);
        EXPECT_EQ(l.index, c.index);
        EXPECT_EQ(static_cast<int>(l), c.index);
        EXPECT_EQ(l.valid(), c.valid);
        EXPECT_EQ(l == c.index, c.equalsIndex);
    }
    // An index built from an int is whole by nature. The next check compares two level indexes,
    // where matching whole parts are not enough if one was read from 7.5.
    EXPECT_TRUE(orv::LevelIndex(7).valid());
    EXPECT_FALSE(orv::LevelIndex::read(7.5) == orv::LevelIndex(7)) << "the same whole part, but not whole";
}

// ---- what the play field reports ---------------------------------------------------------

// Hears the field's reports, and what the attached overlay had done by then.
struct Heard final : orv::PlayFieldListener {
    std::vector<std::string> events;
    // Taken inside ballLost(), since the order of hearing can only be seen at that moment; by the
    // end of the test the button would be off either way.
    bool pauseOffWhenLost = false;
    void levelWon(int levelIndex) override { events.push_back("won " + std::to_string(levelIndex)); }
    void ballLost() override {
        events.push_back("lost");
        pauseOffWhenLost = !orv::test::overlayParts().pauseBtn->touchable();
    }
    void livesOut() override { events.push_back("out"); }
};

struct LossCase {
    const char* name;
    int lives;
    // Written to the record, not to the run: it decides whether a loss costs a ball.
    int progress;  // the highest level reached
    std::vector<std::string> heard;
};

class LossReport : public FieldFace, public ::testing::WithParamInterface<LossCase> {};

// Goes through a real hit on a death block, so the reports are those of the collision and not of a
// direct call.
TEST_P(LossReport, AListenerHearsTheLossAndTheLivesRunningOut) {
    const LossCase& c = GetParam();
    Heard heard;
    field_->listen(heard);
    orv::test::run().livesball = c.lives;
    record().set_thelevel(c.progress);
    // In reach beforehand, so that finding it out of reach in ballLost() means the overlay has
    // already acted.
    orv::test::overlayParts().pauseBtn->setTouchable(true);
    skullBlockUnderBall();
    collide();
    EXPECT_EQ(heard.events, c.heard);
    EXPECT_TRUE(heard.pauseOffWhenLost) << "the overlay hears first";
    // heard is a local and the field outlives it, so it must be taken off the field before the
    // test returns.
    field_->stopListening(heard);
}

// Progress 8 with one ball left reports "lost" and then "out". At progress 7 the same hit reports
// the loss alone, because the last ball is not used up.
const LossCase kLosses[] = {
    {.name = "BallsLeft", .lives = 3, .progress = 8, .heard = {"lost"}},
    {.name = "TheLastBall", .lives = 1, .progress = 8, .heard = {"lost", "out"}},
    {.name = "BelowLevelEightNoneIsTaken", .lives = 1, .progress = 7, .heard = {"lost"}},
};
INSTANTIATE_TEST_SUITE_P(Table, LossReport, ::testing::ValuesIn(kLosses),
                         [](const auto& p) { return std::string(p.param.name); });

// The overlay's answer to a loss, by whether the offers come: with the last ball gone every
// button of play is out of reach; with balls left the booster slots are left as they were.
struct ReachCase {
    const char* name;
    int lives;
    bool slotsTakeTaps;  // after the loss
};

class LossReach : public FieldFace, public ::testing::WithParamInterface<ReachCase> {};

// Two groups of buttons are told apart: the in-play ones and the pause button go out of reach
// after either loss, the panel's booster slots only when the last ball is gone.
TEST_P(LossReach, TheOverlayPutsThePlayButtonsOutOfReach) {
    const ReachCase& c = GetParam();
    auto& overlay = orv::test::overlayParts();
    orv::test::run().livesball = c.lives;
    // At this progress a loss takes a ball, so one life really runs out in the second row.
    record().set_thelevel(8);
    for (auto* b : overlay.panelBoosters()) b->setTouchable(true);
    for (auto* b : overlay.inplayButtons()) b->setTouchable(true);
    overlay.pauseBtn->setTouchable(true);
    skullBlockUnderBall();
    collide();
    for (auto* b : overlay.panelBoosters()) EXPECT_EQ(b->touchable(), c.slotsTakeTaps);
    for (auto* b : overlay.inplayButtons()) EXPECT_FALSE(b->touchable());
    EXPECT_FALSE(overlay.pauseBtn->touchable());
}

// With three balls one loss leaves two, and play will go on; with one it leaves none, and the
// offers come.
const ReachCase kReaches[] = {
    {.name = "BallsLeft", .lives = 3, .slotsTakeTaps = true},
    {.name = "TheLastBall", .lives = 1, .slotsTakeTaps = false},
};
INSTANTIATE_TEST_SUITE_P(Table, LossReach, ::testing::ValuesIn(kReaches),
                         [](const auto& p) { return std::string(p.param.name); });

// "Retry!" is reported once, and the overlay puts its tutorial checks and result back.
TEST_F(FieldFace, ARetryIsReportedAndTheOverlayStartsItsChecksAgain) {
    // Overrides the one report it is after; the listener's other reports can be left out.
    struct Retries final : orv::PlayFieldListener {
        int heard = 0;
        void levelRetried() override { ++heard; }
    } retries;
    field_->listen(retries);
    auto& m = ingamemenuscreens::state;
    // Values a retry has to clear; left at 0 they would prove nothing.
    m.tutorialcheck = 4, m.leftside = m.rightside = 1;
    orv::test::overlayParts().square->setAlpha(0.7);
    face().retry();
    EXPECT_EQ(retries.heard, 1);
    EXPECT_EQ(m.tutorialcheck, 0);
    EXPECT_EQ(m.leftside + m.rightside, 0);
    EXPECT_DOUBLE_EQ(orv::test::overlayParts().square->alpha(), 0) << "the dimmer clear";
    // The listener is local to this test, so it leaves the field first.
    field_->stopListening(retries);
}

// Two rules of listening are checked along with the win: adding a listener twice still gives one
// report, and one that was added and removed gets none.
TEST_F(FieldFace, AWonLevelIsReportedWithItsIndexAndAListenerThatStoppedHearsNothing) {
    Heard heard, gone;
    field_->listen(heard);
    field_->listen(heard);  // once is enough
    field_->listen(gone);
    field_->stopListening(gone);
    // The report carries the index as the run holds it, so "won 4" is expected and not the number
    // shown to the player.
    orv::test::run().Level = 4;
    orv::test::overlayParts().pauseBtn->setTouchable(true);
    field_->completeLevel();
    EXPECT_EQ(heard.events, std::vector<std::string>{"won 4"});
    EXPECT_TRUE(gone.events.empty());
    // the overlay heard it first: the result panel is coming in, the pause button out of reach
    EXPECT_FALSE(orv::test::overlayParts().pauseBtn->touchable());
    field_->stopListening(heard);
}

}  // namespace
}  // namespace colltest
