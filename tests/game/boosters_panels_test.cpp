// The panel turns of the play field, leaving the level and the rewarded video's reports.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/screens/shell/closebtn.h"
#include "tests/game/boosters_fixture.h"
#include "tests/support/ScreenAccess.h"

namespace orv::test {
namespace {

// Adds the level-start panel, the booster locks and buttons and the close button to the booster
// field, since the panel turns tested below move and fade them.
class Panels : public BoosterField {
protected:
    void SetUp() override {
        BoosterField::SetUp();
        // The locks start visible, so a lock expected at alpha 0 must have been hidden by the code
        // under test. The panel's starting width of 76.95 likewise differs from the 346.5 it has
        // to reach.
        for (auto* slot :
             {&overlayParts().boosterlocks[0], &overlayParts().boosterlocks[1], &overlayParts().boosterlocks[2],
              &overlayParts().levelstartscreen, &overlayParts().levelstartscreendent}) {
            *slot = std::make_unique<eng::Image>(nullptr);
            (*slot)->setQuadSize(76.95, 80);
            (*slot)->setAlpha(1);
        }
        for (auto* slot :
             {&overlayParts().boosterBtns[0], &overlayParts().boosterBtns[1], &overlayParts().boosterBtns[2]})
            *slot = std::make_unique<eng::Button>(nullptr);
        closeOnStage();
    }
    void TearDown() override { BoosterField::TearDown(); }
};

// Progress alone does not decide the outcome. With progress 4, level 2 keeps the second lock and
// shows the close button, while level 3 opens that lock and hides the button; progress 6 does the
// same for the third lock between levels 4 and 5.
TEST_F(Panels, BackFromTheBoosterPanelShowsTheCloseButtonAndLocksByProgress) {
    struct Case {
        double progress, level;
        bool close;
        double locks[3];
    };
    const Case cases[] = {
        {2, 0, false, {0, 1, 1}}, {2, 1, false, {0, 1, 1}},  {3, 2, true, {0, 1, 1}}, {4, 2, true, {0, 1, 1}},
        {4, 3, false, {0, 0, 1}}, {5, 4, true, {0, 0, 1}},   {6, 4, true, {0, 0, 1}}, {6, 5, false, {0, 0, 0}},
        {7, 6, true, {0, 0, 0}},  {40, 30, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.progress) + " / " + std::to_string(c.level));
        so.set_thelevel(c.progress);
        test::run().Level = orv::LevelIndex::read(c.level);
        // Opening the card first makes the later atBase() check meaningful: animationin1() has to
        // take the closer back down. The sent ids are cleared as well, so the counts of 1 hold for
        // this case alone.
        closer->open(ClosePanel::BoosterCard, {});
        overlay->clearSentIds();
        overlay->animationin1();
        auto* close = closeButton();
        EXPECT_EQ(close->touchable(), c.close);
        EXPECT_DOUBLE_EQ(close->alpha(), c.close ? 1 : 0);
        EXPECT_TRUE(closer->atBase());
        const auto& sentIds = overlay->sentIds();
        EXPECT_EQ(std::count(sentIds.begin(), sentIds.end(), "menuin"), 1);
        EXPECT_EQ(std::count(sentIds.begin(), sentIds.end(), "animationin3"), 1);
        // The close button was set within the call, but the locks, the panel and the buttons are
        // tweened and need these 8 frames to arrive.
        frames(8);
        eng::Image* locks[3] = {overlayParts().boosterlocks[0].get(), overlayParts().boosterlocks[1].get(),
                                overlayParts().boosterlocks[2].get()};
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(locks[i]->alpha(), c.locks[i], 1e-9) << i;
        EXPECT_NEAR(overlayParts().levelstartscreen->width(), 346.5, 1e-9);
        EXPECT_NEAR(overlayParts().boosterBtns[1]->x(), 386.5, 1e-9);
    }
}

// Both ways of resetting are run over the same dirty state and must leave the same clean one. All
// the checks come before any frame runs, so nothing may be left to a timer.
TEST_F(Panels, AResetBeforeLeavingEndsTheBoostersAndLeavesTheBallBlue) {
    auto& s = test::run();
    struct Cleared final : PlayFieldListener {
        int heard = 0;
        void resultCleared() override { ++heard; }
    } cleared;
    field->listen(cleared);
    for (auto reset : {&InGame::animationout, &InGame::animationout01}) {
        cleared.heard = 0;
        overlayParts().totalscorenum->setText("1500");
        // Green is stored on purpose. An ordinary booster end would go back to the stored colour,
        // so finding Blue afterwards shows that the reset replaced it.
        s.bcolour = s.colour = BallColour::Green;
        field->fireball();
        field->multiball();
        s.scorecount = 1200;
        s.levelscorecount = 300;
        ids.clear();
        ((*field).*reset)();
        EXPECT_EQ(sent("menuout"), 2);  // two overlapping copies of the sound
        EXPECT_EQ(sent("animationout1"), 1);
        // The sum is 0 only when Fire Ball is off and out of its main phase and Multi Ball is
        // neither running nor still clearing.
        EXPECT_EQ(s.boosterOn[orv::boosterIndex(orv::Booster::Fire)] +
                      s.boosterMain[orv::boosterIndex(orv::Booster::Fire)] +
                      s.boosterMain[orv::boosterIndex(orv::Booster::Multi)] +
                      (s.boosterEnd[orv::boosterIndex(orv::Booster::Multi)] != orv::BoosterEnd::None),
                  0);
        EXPECT_EQ(s.mainSpeed, 4);
        EXPECT_EQ(s.colour, BallColour::Blue);
        EXPECT_EQ(s.bcolour, BallColour::Blue);
        EXPECT_EQ(frame(), BallFrame::Blue);
        // Unlike an ordinary end, which fades the balls for 0.21 s, the reset parks them at once.
        EXPECT_DOUBLE_EQ(pieces().blueball->x(), -600);
        EXPECT_EQ(s.scorecount, 0);
        EXPECT_EQ(s.levelscorecount, 0);
        EXPECT_EQ(orv::test::hud().scorenumber->text(), "0");
        EXPECT_EQ(cleared.heard, 1) << "the result cleared is reported";
        EXPECT_EQ(overlayParts().totalscorenum->text(), "0") << "and the overlay put its numbers back";
        EXPECT_FALSE(pieces().bottomparticle->running());
        // Lets the tweens of this reset run out before the next one starts on the same field.
        frames(16);
    }
    // The listener lives on this test's stack, so the field must let go of it before the test
    // returns.
    field->stopListening(cleared);
}

// The closer still reports the shop right after the call and changes to the booster card on the
// next frame.
TEST_F(Panels, TheCloseButtonAfterTheShopShowsTheBoosterCardAfterOneFrame) {
    closer->open(ClosePanel::ShopOverLevelStart, {});
    overlay->animationpurchase();
    EXPECT_TRUE(closer->onTop(ClosePanel::ShopOverLevelStart));
    frames(1);
    EXPECT_TRUE(closer->onTop(ClosePanel::BoosterCard));
    frames(16);
    EXPECT_NEAR(closeButton()->y(), 88.75, 1e-6);
    field->closeout();
    // One frame is enough for the button to go from 88.75 to -405.85, so closeout() must place it
    // there without a visible glide.
    frames(1);
    EXPECT_NEAR(closeButton()->y(), -405.85, 1e-6);
}

TEST_F(Panels, LeavingClearsTheRunAndSendsHomeAfterOneAndAHalfSeconds) {
    auto& s = test::run();
    // Puts a block on the field, so that the empty block list at the end proves something was
    // removed.
    place(5, kindCode(BlockKind::Blue));
    field->multiball();
    s.deathballdone[0] = s.deathballdone[1] = 1;
    field->disposet();
    EXPECT_EQ(s.livesball, 0);
    EXPECT_EQ(s.deathballdone[0] + s.deathballdone[1] + s.deathballdone[2], 0);
    EXPECT_EQ(s.boosterMain[orv::boosterIndex(orv::Booster::Multi)], 0);
    EXPECT_EQ(field->blueballnum, 0);
    EXPECT_DOUBLE_EQ(pieces().ball_mc->alpha(), 0);
    EXPECT_DOUBLE_EQ(pieces().ball_mc->x(), -300);
    EXPECT_FALSE(overlayParts().activateboosterBtns[0]->touchable());
    // 400 is the ball's x before disposet() moved it to -300. Had the trail been sent away after
    // that move, the emitter would stand at 199772 instead of 200472.
    EXPECT_NEAR(pieces().Bluetrail->emitterX(), 400 + 200072, 1e-9);  // from where the ball was
    // 1.5 s are 45 frames: after 43 the message must still be missing, and after 46 it must have
    // been sent exactly once.
    frames(43);
    EXPECT_EQ(sent("..home"), 0);
    frames(3);
    EXPECT_EQ(sent("..home"), 1);
    EXPECT_EQ(sent("blockanimationremove"), 1);
    EXPECT_NEAR(overlayParts().pauseBtn->y(), -104.2, 1e-6);
    EXPECT_NEAR(orv::test::hud().scorenumber->y(), -83.2, 1e-6);
    EXPECT_TRUE(s.blocks.empty());
    EXPECT_TRUE(barsAt(InGame::Look::Blue, 0));
}

// ---- the rewarded video's reports ----

struct Reports {
    const char* name;
    // An offer is open only with no balls left and diamonds still on the field. The rows with 1
    // ball or with 0 diamonds therefore expect no message at all.
    double lives, diamonds;
    const char* steps;  // R: a request; A available, U unavailable, S started, F finished, B aborted, E error
    // The full list in order; an extra, missing or swapped message fails the row.
    std::vector<std::string> sent;
};

class VideoReports : public BoosterField, public ::testing::WithParamInterface<Reports> {};

TEST_P(VideoReports, ReportsBecomeMessagesOnlyWhileTheOfferIsOpen) {
    const Reports r = GetParam();
    withServices();
    test::run().livesball = r.lives;
    test::run().diamondblocknumber = r.diamonds;
    ids.clear();
    using svc::VideoStatus;
    // Plays the steps one after another with no frame between them, so each report has to send its
    // messages within the call.
    for (const char* c = r.steps; *c; ++c) {
        switch (*c) {
            case 'R': field->requestvideo(); break;
            case 'A': field->onRewardedVideoStatus(VideoStatus::Available); break;
            case 'U': field->onRewardedVideoStatus(VideoStatus::Unavailable); break;
            case 'S': field->onRewardedVideoStatus(VideoStatus::Started); break;
            case 'F': field->onRewardedVideoStatus(VideoStatus::Finished); break;
            case 'B': field->onRewardedVideoStatus(VideoStatus::Aborted); break;
            case 'E': field->onRewardedVideoStatus(VideoStatus::Error); break;
        }
    }
    EXPECT_EQ(ids, r.sent);
}

using V = std::vector<std::string>;
// In RRAASFF the second answer and the second finish add nothing, so one offer shows one video. An
// unavailable report gives videoerror straight after a request but is ignored once a video has
// been shown, as in RRAUSF. In RABRAF the abort closes the offer and a new request opens another.
INSTANTIATE_TEST_SUITE_P(
    Video, VideoReports,
    ::testing::Values(Reports{"Watched", 0, 4, "RASF", V{"showvideo", "videowatched", "loadingdone"}},
                      Reports{"Aborted", 0, 4, "RASB", V{"showvideo", "videoaborted", "loadingdone"}},
                      Reports{"NoneAvailable", 0, 4, "RU", V{"videoerror", "loadingdone"}},
                      Reports{"Error", 0, 4, "RE", V{"videoerror", "loadingdone"}},
                      Reports{"BallInPlay", 1, 4, "RASFUE", V{}}, Reports{"LevelWon", 0, 0, "RASFUE", V{}},
                      Reports{"TwoAnswersOneVideo", 0, 4, "RRAASFF", V{"showvideo", "videowatched", "loadingdone"}},
                      Reports{"LateNoneWhileShowing", 0, 4, "RRAUSF", V{"showvideo", "videowatched", "loadingdone"}},
                      Reports{"FinishedWithoutAnOffer", 0, 4, "F", V{}},
                      Reports{
                          "AnOfferAgainAfterAnAbort", 0, 4, "RABRAF",
                          V{"showvideo", "videoaborted", "loadingdone", "showvideo", "videowatched", "loadingdone"}}),
    [](const ::testing::TestParamInfo<Reports>& i) { return std::string(i.param.name); });

TEST_F(BoosterField, DeactivationPausesOnlyAPlayingLevel) {
    auto& s = test::run();
    s.gamerunning = 1;
    field->gamepausedd();
    EXPECT_EQ(sent("gamepaused"), 1);
    s.gamerunning = 0;
    field->gamepausedd();  // a dialog or panel is open: nothing
    // Gives a delayed pause time to appear; the count must stay at the 1 sent above.
    frames(5);
    EXPECT_EQ(sent("gamepaused"), 1);
    EXPECT_FALSE(field->pauseOnPlay());
}

// Here the ball has a tween pending, which sets a launch apart from an open dialog: the pause is
// remembered instead of dropped.
TEST_F(BoosterField, DeactivationDuringALaunchPausesTheMomentPlayStarts) {
    auto& s = test::run();
    s.gamerunning = 0;
    // the ball grows in; its completion starts play
    eng::tweenTo(pieces().ball_mc.get(), 0.15, {{eng::Prop::Alpha, 1}},
                 {.delay = 1, .onComplete = [&] { s.gamerunning = 1; }});
    field->gamepausedd();
    EXPECT_EQ(sent("gamepaused"), 0);
    EXPECT_TRUE(field->pauseOnPlay());
    // Play starts after 1 s of delay and 0.15 s of tween, about 35 frames. At 20 frames the pause
    // is still held back, at 50 it has been sent, and at 80 it has not been repeated.
    frames(20);
    EXPECT_EQ(sent("gamepaused"), 0);
    frames(30);
    EXPECT_EQ(sent("gamepaused"), 1);
    EXPECT_FALSE(field->pauseOnPlay());
    frames(30);
    EXPECT_EQ(sent("gamepaused"), 1);
}

}  // namespace
}  // namespace orv::test
