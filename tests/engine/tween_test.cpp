/*
 * Drives tweens and delayed calls by stepping a real Loop, then compares the targets' values and
 * the order in which completions add names to a log. The clock is 30 frames to the second, so an
 * expected frame is seconds times 30: 0.5 s is frame 15. The engine functions take no loop
 * argument and work on the loop that exists at the time, so a test needs its Loop before it makes
 * a tween. The Tweens fixture supplies one loop, one target and one log per test. The TweenLoop
 * tests build their own loops, as they check what happens when a loop goes away, is absent or is
 * run twice from scratch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Loop.h"
#include "engine/tween/Tween.h"
#include "tween_support.h"

namespace {

using eng::Prop;
using enginetest::Box;

// gtest builds a new fixture for each test, so frames count from 0 and the log starts empty. The
// loop is declared first and so destroyed last: box goes while its loop still exists, even when a
// test leaves an endless tween running.
class Tweens : public ::testing::Test {
protected:
    eng::Loop loop;
    Box box;
    std::vector<std::string> log;

    // The callback holds its own copy of the text but a bare pointer to the fixture, so it must
    // not run after the test has ended.
    std::function<void()> note(std::string s) {
        return [this, s] { log.push_back(s); };
    }
    // Steps until the log has grown, at most limit frames; returns the frames stepped.
    int stepsUntilLogged(int limit = 10000) {
        // Compares the size, not the content, so several completions in one frame still count as
        // one step. Reaching the limit gives -1, which fails a comparison with a frame count
        // instead of looping forever.
        const std::size_t before = log.size();
        for (int i = 1; i <= limit; ++i) {
            loop.step();
            if (log.size() != before) return i;
        }
        return -1;
    }
};

TEST_F(Tweens, RunsOnTheFrameClockAndCompletesOnItsLastFrame) {
    eng::tweenTo(&box, 1.0, {{Prop::X, 100}}, {.ease = eng::ease::linear, .onComplete = note("done")});
    loop.run(15);
    EXPECT_NEAR(box.x(), 50, 1e-9);
    loop.run(14);
    EXPECT_TRUE(log.empty()) << "29 frames are not yet one second";
    // Frame 30 is the last one. The value is compared exactly, unlike the one half way, because
    // the end must land on the target without a rounding rest.
    loop.step();
    EXPECT_EQ(box.x(), 100);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    EXPECT_EQ(eng::tweenCount(), 0u);
}

TEST_F(Tweens, NoEaseNamedMeansQuadraticEaseOut) {
    double bar = 0;
    // The target here is a plain double, so the end value is given directly and no property is
    // named.
    eng::tweenTo(&bar, 1.0, 100);
    loop.run(15);
    EXPECT_NEAR(bar, 75, 1e-9);  // 1 - (1 - 0.5)^2
}

TEST_F(Tweens, DelayWaitsAndStartValueIsReadWhenTheTweenStarts) {
    eng::tweenTo(&box, 1.0, {{Prop::X, 100}}, {.delay = 0.5, .ease = eng::ease::linear, .onComplete = note("done")});
    loop.run(10);
    EXPECT_EQ(box.x(), 0);
    box.v[0] = 40;  // moved by someone else before the tween starts
    loop.run(5);    // frame 15: starts, 0 s run
    // The start value is 40, read at frame 15, not the 0 that x held when the tween was made.
    // Fifteen frames later it is half way: 40 + 0.5 * (100 - 40) = 70.
    EXPECT_EQ(box.x(), 40);
    loop.run(15);
    EXPECT_NEAR(box.x(), 70, 1e-9);
    // 30 frames have been stepped so far; the 15 frames of delay and 30 of running end at frame
    // 45.
    EXPECT_EQ(stepsUntilLogged(), 15) << "ends 0.5 s + 1 s after it was made";
    EXPECT_EQ(box.x(), 100);
}

TEST_F(Tweens, RepeatAndYoyo) {
    // endFrame is 30 * (repeat + 1) plus 30 * repeatDelay for each gap: the fifth case gives 60 +
    // 15 = 75. With yoyo the odd-numbered cycles run forwards and the even ones back, so one
    // repeat ends at 0 and two repeats end at 100.
    struct Case {
        int repeat;
        bool yoyo;
        double repeatDelay;
        int endFrame;  // frame of the completion; -1: never
        double atFrame45;
        double endX;
    };
    // 1 s linear tweens of x from 0 to 100, all made at frame 0. The fifth waits 0.5 s between
    // the cycles: at 1.5 s its cycle 2 begins.
    const Case cases[] = {
        {0, false, 0, 30, 100, 100}, {1, false, 0, 60, 50, 100},  {1, true, 0, 60, 50, 0},
        {2, true, 0, 90, 50, 100},   {1, false, 0.5, 75, 0, 100}, {-1, true, 0, -1, 50, 0},
    };
    constexpr std::size_t n = std::size(cases);
    Box boxes[n];
    int endedAt[n];
    for (std::size_t i = 0; i < n; ++i) {
        // -1 stands for "not completed", the same mark the endless case has as its endFrame, so
        // one comparison serves all the cases.
        endedAt[i] = -1;
        eng::tweenTo(&boxes[i], 1.0, {{Prop::X, 100}},
                     {.ease = eng::ease::linear,
                      .repeat = cases[i].repeat,
                      .yoyo = cases[i].yoyo,
                      .repeatDelay = cases[i].repeatDelay,
                      .onComplete = [&, i] { endedAt[i] = static_cast<int>(loop.frame()); }});
    }
    loop.run(45);
    for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(boxes[i].x(), cases[i].atFrame45, 1e-9) << "case " << i;
    loop.run(1000 - 45);
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(endedAt[i], cases[i].endFrame) << "case " << i;
        // The endless case has no end value to compare; its position is checked after the loop
        // instead.
        if (cases[i].endFrame >= 0) {
            EXPECT_EQ(boxes[i].x(), cases[i].endX) << "case " << i;
        }
    }
    EXPECT_TRUE(eng::isTweening(&boxes[n - 1])) << "an endless tween runs on";
    // 33 cycles take 990 frames. Cycle 34 goes back from 100, and 10 of its 30 frames take off a
    // third, which leaves 66.67.
    EXPECT_NEAR(boxes[n - 1].x(), 200.0 / 3, 1e-6) << "1000 frames: a third into its 34th cycle, backwards";
}

TEST_F(Tweens, ShorterThanAFrameEndsAtTheNextFrame) {
    double f = 0;
    // 0.01 s is less than a third of a frame, and the call further down has no delay at all.
    // Neither runs inside the call that makes it: they wait for the next step and then run in the
    // order they were made.
    eng::delayedCall(0.01, note("call"));
    eng::tweenTo(&f, 0.01, 5, {.onComplete = note("tween")});
    eng::delayedCall(0, note("zero"));
    EXPECT_EQ(stepsUntilLogged(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"call", "tween", "zero"}));
    EXPECT_EQ(f, 5);
}

TEST_F(Tweens, ZeroLengthTweenAppliesAtOnceAndCompletesNextFrame) {
    box.v[0] = 7;
    eng::tweenTo(&box, 0, {{Prop::X, 0}, {Prop::Y, 0}}, {.onComplete = note("done")});
    EXPECT_EQ(box.x(), 0) << "applies at once";
    box.v[0] = 3;  // set again before the next frame: the tween does not set it a second time
    EXPECT_EQ(stepsUntilLogged(), 1);
    EXPECT_EQ(box.x(), 3);
    // With a delay it is a one-shot timer that sets its values when it fires.
    eng::tweenTo(&box, 0, {{Prop::X, 321.2}}, {.delay = 0.5, .onComplete = note("finish")});
    // The delay turns off the immediate setting seen above: x keeps its 3 until the timer fires 15
    // frames later.
    EXPECT_EQ(box.x(), 3);
    EXPECT_EQ(stepsUntilLogged(), 15);
    EXPECT_EQ(box.x(), 321.2);
}

// ---- overwrite ------------------------------------------------------------------------------

TEST_F(Tweens, NewTweenOfTheSamePropertyTakesItOverAndTheEmptiedOneFiresNoCompletion) {
    // No ease is named, so this one runs with the quadratic ease-out; the expected start value
    // below is worked out from that.
    eng::Tween older = eng::tweenTo(&box, 1.0, {{Prop::X, 100}}, {.onComplete = note("older")});
    loop.run(10);
    EXPECT_GT(box.x(), 0);
    eng::tweenTo(&box, 0.5, {{Prop::X, -50}}, {.ease = eng::ease::linear, .onComplete = note("newer")});
    loop.step();
    // X was its single property. With that taken it has nothing left to move, so it ends without
    // calling its completion.
    EXPECT_FALSE(older.active());
    // The older one, made first, still updates in this frame; the newer one starts from there.
    const double p = 11.0 / 30, from = 100 * p * (2 - p);
    // At frame 11 the older tween brings x to about 59.89. The newer one starts there and does the
    // first of its 15 frames in the same step: 59.89 - 109.89 / 15 = 52.56.
    EXPECT_NEAR(box.x(), from + (-50 - from) / 15, 1e-9) << "moves on from where it was";
    // Runs well past frame 30, where the older tween would have completed, so a late completion
    // would show in the log.
    loop.run(60);
    EXPECT_EQ(box.x(), -50);
    EXPECT_EQ(log, std::vector<std::string>{"newer"});
}

TEST_F(Tweens, TweensOfOtherPropertiesOrObjectsAreLeftAlone) {
    Box other;
    eng::tweenTo(&box, 1.0, {{Prop::X, 100}, {Prop::Y, 200}}, {.onComplete = note("xy")});
    eng::tweenTo(&other, 1.0, {{Prop::X, 100}}, {.onComplete = note("other")});
    loop.run(5);
    // Takes x alone out of the first tween, which keeps y and so still completes at frame 30. The
    // two short tweens made at frame 5 end at frame 20, ahead of it.
    eng::tweenTo(&box, 0.5, {{Prop::X, 10}}, {.onComplete = note("x")});
    eng::tweenTo(&box, 0.5, {{Prop::Alpha, 0.5}}, {.onComplete = note("alpha")});
    loop.run(60);
    EXPECT_EQ(log, (std::vector<std::string>{"x", "alpha", "xy", "other"}));
    EXPECT_EQ(box.x(), 10) << "x was taken over";
    EXPECT_EQ(box.y(), 200) << "y went on to its target";
    EXPECT_EQ(other.x(), 100);
}

TEST_F(Tweens, ScaleOverlapsBothAxes) {
    eng::Tween pulse =
        eng::tweenTo(&box, 0.5, {{Prop::ScaleX, 0.9}, {Prop::ScaleY, 0.95}}, {.repeat = -1, .yoyo = true});
    loop.run(3);
    // Shorter than a frame, so it starts and ends within the next step. The pulse repeats without
    // end, so only a takeover of both its axes can make it inactive.
    eng::tweenTo(&box, 0.01, {{Prop::Scale, 1}});
    loop.step();
    EXPECT_FALSE(pulse.active()) << "a tween of the scale ends the pulse of both axes";
}

TEST_F(Tweens, PropertylessAndZeroLengthTimersNeverReplaceEachOther) {
    // A tween with an empty property list has nothing that another could take over, so it serves
    // as a plain timer on the target.
    eng::tweenTo(&box, 0, {}, {.delay = 0.2, .onComplete = note("a")});
    eng::tweenTo(&box, 0.3, {}, {.onComplete = note("b")});
    eng::tweenTo(&box, 0, {}, {.delay = 0.1, .onComplete = note("c")});
    // Two finish timers of one title (zero length, with a delay, and moving it).
    eng::tweenTo(&box, 0, {{Prop::X, 321.2}}, {.delay = 0.4, .onComplete = note("finish1")});
    eng::tweenTo(&box, 0, {{Prop::X, 321.2}}, {.delay = 0.4, .onComplete = note("finish2")});
    // A real tween of x neither ends them nor is ended by them.
    eng::tweenTo(&box, 0.2, {{Prop::X, 5}}, {.onComplete = note("slide")});
    loop.run(30);
    // The due frames are c 3, a and slide 6, b 9, and the two finish timers 12. Where two share a
    // frame, the one made first comes first.
    EXPECT_EQ(log, (std::vector<std::string>{"c", "a", "slide", "b", "finish1", "finish2"}));
}

TEST_F(Tweens, TakeoverHappensWhenTheNewTweenStartsNotWhenItIsMade) {
    // A grow-in delayed 0.5 s lets the running pulse go on until it starts.
    eng::Tween pulse = eng::tweenTo(&box, 0.3, {{Prop::Width, 90}}, {.repeat = -1, .yoyo = true});
    eng::Tween growIn = eng::tweenTo(&box, 0.6, {{Prop::Width, 80}},
                                     {.delay = 0.5, .ease = eng::ease::backInOut, .onComplete = note("grown")});
    // One frame short of the 0.5 s delay: the grow-in exists but has not started, and so has not
    // taken the width yet.
    loop.run(14);
    EXPECT_TRUE(pulse.active());
    EXPECT_FALSE(growIn.started());
    loop.step();
    EXPECT_TRUE(growIn.started());
    EXPECT_FALSE(pulse.active());
    loop.run(20);
    EXPECT_EQ(box.tweenGet(Prop::Width), 80);
    EXPECT_EQ(log, std::vector<std::string>{"grown"});

    // A still-pending older tween is not ended by a newer one that starts first: it takes the
    // property back when it starts (the newest start wins).
    log.clear();
    // Counted from here, "early" ends at frame 15, while "late" starts at frame 30 and ends at
    // frame 36, which leaves x at 50.
    eng::tweenTo(&box, 0.2, {{Prop::X, 50}}, {.delay = 1.0, .onComplete = note("late")});
    eng::tweenTo(&box, 0.5, {{Prop::X, 100}}, {.onComplete = note("early")});
    loop.run(60);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(box.x(), 50);
}

TEST_F(Tweens, ManyCallsInOneFrameLeaveOnlyTheLastGrowIn) {
    // Like the score tally: many calls in one frame, each replacing the pending grow-in.
    for (int i = 0; i < 8; ++i) {
        eng::tweenTo(&box, 0.6, {{Prop::Width, 80}, {Prop::Alpha, 1}},
                     {.delay = 0.5, .onComplete = note("grown" + std::to_string(i))});
    }
    // The eight share one start frame, 15, and the last made keeps both properties. It ends 18
    // frames later, at frame 33, inside these 40; the seven it displaced log nothing.
    loop.run(40);
    EXPECT_EQ(log, std::vector<std::string>{"grown7"});
    EXPECT_EQ(box.alpha(), 1);
}

// ---- completion order and callbacks -----------------------------------------------------------

TEST_F(Tweens, CompletionsOfOneFrameRunInCreationOrder) {
    double f = 0;
    eng::delayedCall(0.5, note("call1"));
    // The delay counts towards the end: 3 frames of waiting and 12 of running also end at frame
    // 15, so this one takes its place among the others by creation order.
    eng::tweenTo(&box, 0.4, {{Prop::X, 1}}, {.delay = 0.1, .onComplete = note("tween1")});
    eng::tweenTo(&box, 0.5, {}, {.onComplete = note("timer")});
    eng::tweenTo(&f, 0.5, 1, {.onComplete = note("field")});
    eng::delayedCall(0.5, note("call2"));
    eng::tweenTo(&box, 1.0, {{Prop::Y, 1}}, {.onComplete = note("long")});
    EXPECT_EQ(stepsUntilLogged(), 15);
    EXPECT_EQ(log, (std::vector<std::string>{"call1", "tween1", "timer", "field", "call2"}));
    // Made later, ending in the same frame as an older one: still after it.
    log.clear();
    // Made at frame 15 and due at frame 30, just when the 1 s tween from above ends.
    eng::delayedCall(0.5, note("made-later"));
    EXPECT_EQ(stepsUntilLogged(), 15);
    EXPECT_EQ(log, (std::vector<std::string>{"long", "made-later"}));
}

TEST_F(Tweens, CompletionMayKillPauseAndCreateSafely) {
    // Callbacks change the set of tweens while the completions of frame 15 are being run. This one
    // drops a call due in the same frame and adds two new entries, which must wait for a later
    // frame even with a delay of 0.
    eng::delayedCall(0.5, [&] {
        log.push_back("first");
        eng::killDelayedCallsOf(&box);                    // due in this same frame: dropped
        eng::delayedCall(0, note("made-in-completion"));  // exists when the pause comes
        eng::tweenTo(&box, 0.5, {}, {.onComplete = note("timer-made-in-completion")});
    });
    eng::delayedCall(0.5, note("owned"), &box);
    eng::delayedCall(0.5, [&] {
        log.push_back("pauser");
        // Holds back what exists now, including the call below that is already due in this frame
        // and the two entries made by the first callback. The call made on the next line comes
        // after the pause and so runs on.
        eng::pauseAll();
        eng::delayedCall(0.1, note("made-after-the-pause"));
    });
    eng::delayedCall(0.5, note("paused-before-it-ran"));
    loop.run(15);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "pauser"}));
    loop.run(5);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "pauser", "made-after-the-pause"}));
    eng::resumeAll();
    log.clear();
    loop.step();
    // Both were overdue when the pause ended, so they run in the first step, the older one first.
    EXPECT_EQ(log, (std::vector<std::string>{"paused-before-it-ran", "made-in-completion"}));
    EXPECT_EQ(stepsUntilLogged(), 14) << "the timer had 15 frames left, one already run";
    EXPECT_EQ(log.back(), "timer-made-in-completion");
}

TEST_F(Tweens, EndedTweenHeldBackByAPauseCompletesLaterWithoutSettingItsValuesAgain) {
    // Made before the tween, so its callback runs ahead of the tween's completion in frame 15. The
    // tween has still set alpha to 1 in that frame; just its completion is held back.
    eng::delayedCall(0.5, [] { eng::pauseAll(); });
    eng::tweenTo(&box, 0.5, {{Prop::Alpha, 1}}, {.onComplete = note("faded")});
    loop.run(15);
    EXPECT_EQ(box.alpha(), 1);
    EXPECT_TRUE(log.empty()) << "ended in the frame of the pause: its completion waits";
    // A value the tween would not produce: if the late completion set the end value again, alpha
    // would read 1 below.
    box.v[static_cast<int>(Prop::Alpha)] = 0.25;  // set by the game meanwhile
    loop.run(10);
    eng::resumeAll();
    loop.step();
    EXPECT_EQ(log, std::vector<std::string>{"faded"});
    EXPECT_EQ(box.alpha(), 0.25);
}

TEST_F(Tweens, ThrowingCallbacksAndBrokenTargetsAreDroppedAndTheLoopGoesOn) {
    int frames = 0;
    // Counts the frames the loop gets through; 10 at the end shows that no exception cut a step
    // short.
    loop.addFrameHandler(eng::HandlerKey::of(&frames, 1), [&] { ++frames; });
    eng::delayedCall(0.1, [] { throw std::runtime_error("boom"); });
    eng::delayedCall(0.1, note("after"));
    Box broken;
    broken.throwOnSet = true;
    eng::tweenTo(&broken, 1, {{Prop::X, 1}}, {.onComplete = note("never")});
    // The update callback throws, yet the tween goes on and completes at frame 6. A target that
    // throws while being set, as above, loses its tween and gets no completion.
    eng::tweenTo(&box, 0.2, {{Prop::X, 1}},
                 {.onComplete = note("updated"), .onUpdate = [] { throw std::logic_error("bad update"); }});
    loop.run(10);
    EXPECT_EQ(log, (std::vector<std::string>{"after", "updated"}));
    EXPECT_FALSE(eng::isTweening(&broken));
    EXPECT_EQ(frames, 10);
}

TEST_F(Tweens, DestroyedTargetTakesItsTweensWithIt) {
    auto doomed = std::make_unique<Box>();
    eng::tweenTo(doomed.get(), 1, {{Prop::X, 1}}, {.onComplete = note("never")});
    // A timer with no properties is bound to its target's life as well, although it would not set
    // anything on it.
    eng::tweenTo(doomed.get(), 0, {}, {.delay = 0.5, .onComplete = note("never-timer")});
    loop.run(5);
    EXPECT_TRUE(eng::isTweening(doomed.get()));
    doomed.reset();
    // 60 frames go past both due times, 15 and 30 frames after the start, so a leftover entry
    // would have to log or touch the destroyed target.
    loop.run(60);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(eng::tweenCount(), 0u);
}

TEST_F(Tweens, KillTweensOfLeavesDelayedCallsAndOtherTargets) {
    Box other;
    eng::tweenTo(&box, 1, {{Prop::X, 1}}, {.onComplete = note("box")});
    eng::tweenTo(&box, 1, {}, {.onComplete = note("box-timer")});
    eng::tweenTo(&other, 1, {{Prop::X, 1}}, {.onComplete = note("other")});
    // box is the owner of this call, not a tween target, so killTweensOf leaves it alone. The
    // property-less timer above counts as a tween and goes.
    eng::delayedCall(1, note("call"), &box);
    eng::killTweensOf(&box);
    loop.run(30);
    EXPECT_EQ(log, (std::vector<std::string>{"other", "call"}));
}

TEST_F(Tweens, HandleInspectsAndControlsOneTween) {
    eng::Tween t = eng::tweenTo(&box, 1, {{Prop::X, 100}}, {.ease = eng::ease::linear, .onComplete = note("done")});
    // Copies of a handle refer to the same tween: the pause made through t shows in the copy, and
    // the resume through the copy wakes t.
    eng::Tween copy = t;
    loop.run(15);
    EXPECT_TRUE(t.active());
    EXPECT_NEAR(t.progress(), 0.5, 1e-9);
    t.pause();
    loop.run(30);
    EXPECT_TRUE(copy.paused());
    EXPECT_NEAR(box.x(), 50, 1e-9);
    eng::pauseAll();
    eng::resumeAll();
    EXPECT_TRUE(t.paused()) << "resumeAll leaves a tween paused by its own handle";
    copy.resume();
    loop.run(15);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    EXPECT_FALSE(t.active());
    t.kill();  // harmless on an ended tween
    // A handle that was not given a tween reports inactive and accepts kill.
    eng::Tween none;
    EXPECT_FALSE(none.active());
    none.kill();
}

// ---- pause and cancel -------------------------------------------------------------------------

TEST_F(Tweens, PauseAllFreezesWhatExistsAndResumeBringsBackExactlyThat) {
    eng::tweenTo(&box, 1, {{Prop::X, 100}}, {.ease = eng::ease::linear, .onComplete = note("old")});
    eng::delayedCall(0.5, note("old-call"));
    // 6 of 30 frames at a linear ease bring x to 20, where the pause must hold it for the next 60
    // frames.
    loop.run(6);
    eng::pauseAll();
    Box menu;
    eng::tweenTo(&menu, 0.3, {{Prop::Alpha, 1}}, {.onComplete = note("menu")});
    eng::delayedCall(0.2, note("new-call"));
    loop.run(60);
    EXPECT_NEAR(box.x(), 20, 1e-9);
    // Made after the pause, so they run on: the call ends after 6 frames and the menu tween after
    // 9.
    EXPECT_EQ(log, (std::vector<std::string>{"new-call", "menu"}));
    eng::pauseAll();  // a second pause changes nothing for the paused ones
    eng::resumeAll();
    log.clear();
    EXPECT_EQ(stepsUntilLogged(), 9) << "the call had 9 frames of its 15 left";
    EXPECT_EQ(log, std::vector<std::string>{"old-call"});
    // The tween had 24 of its 30 frames left when it was paused: the 9 just stepped and these 15.
    EXPECT_EQ(stepsUntilLogged(), 15);
    EXPECT_EQ(box.x(), 100);
}

TEST_F(Tweens, KillAllDelayedCallsDropsPausedOnesAndSparesTweens) {
    eng::delayedCall(0.5, note("paused-call"));
    // Behaves like a delayed call but was made with tweenTo, so the cancel below spares it.
    eng::tweenTo(&box, 0, {}, {.delay = 0.5, .onComplete = note("paused-timer")});
    eng::pauseAll();
    eng::delayedCall(0.5, note("running-call"));
    eng::tweenTo(&box, 0.5, {{Prop::Alpha, 1}}, {.repeat = -1, .yoyo = true});  // a pulse
    eng::killAllDelayedCalls();
    eng::delayedCall(0.5, note("made-after-the-cancel"));
    // The new call fires 15 frames in, during the pause. The timer has its full 15 frames left
    // when it is resumed at frame 20 and so fires at frame 35.
    loop.run(20);
    eng::resumeAll();
    loop.run(20);
    EXPECT_EQ(log, (std::vector<std::string>{"made-after-the-cancel", "paused-timer"}));
    EXPECT_TRUE(eng::isTweening(&box));
}

TEST_F(Tweens, KillDelayedCallsOfOneOwner) {
    // Only the addresses matter here: they serve as owners, and the numbers are not read.
    int a = 0, b = 0;
    eng::delayedCall(0.1, note("a1"), &a);
    eng::delayedCall(0.1, note("b1"), &b);
    eng::delayedCall(0.1, note("none"));
    eng::delayedCall(0.2, note("a2"), &a);
    eng::killDelayedCallsOf(&a);
    // The call made without an owner must survive this, which is why "none" is still expected in
    // the log.
    eng::killDelayedCallsOf(nullptr);  // not "all of them"
    loop.run(10);
    EXPECT_EQ(log, (std::vector<std::string>{"b1", "none"}));
}

// ---- loops and determinism --------------------------------------------------------------------

TEST(TweenLoop, AFreshLoopHasAFreshEmptyManager) {
    // Declared outside the inner block so that the handle outlives the loop its tween belonged to.
    // It must then report inactive.
    eng::Tween old;
    Box box;
    {
        eng::Loop first;
        old = eng::tweenTo(&box, 10, {{Prop::X, 1}});
        eng::delayedCall(10, [] {});
        first.run(3);
        // Delayed calls are counted along with tweens: one of each makes 2.
        EXPECT_EQ(eng::tweenCount(), 2u);
    }
    eng::Loop second;
    EXPECT_EQ(eng::tweenCount(), 0u);
    EXPECT_FALSE(old.active());
    bool ran = false;
    eng::delayedCall(0.1, [&] { ran = true; });
    second.run(3);
    EXPECT_TRUE(ran);
}

TEST(TweenLoop, TweensMadeWithNoLoopAreDroppedWithALogLine) {
    double f = 0;
    // With no loop there is nothing to hold the tween, so the handle comes back inactive. The
    // calls below must also cope with having nothing to act on.
    eng::Tween t = eng::tweenTo(&f, 1, 5);
    EXPECT_FALSE(t.active());
    eng::pauseAll();
    eng::killAllDelayedCalls();
    EXPECT_EQ(eng::tweenCount(), 0u);
}

// A scripted run: a mix of everything, with its state recorded every frame.
std::vector<double> scriptedRun() {
    // Loop, targets and eases are local, so a second call starts from the same state as the first.
    // The callbacks refer to these locals and run only inside the steps below.
    eng::Loop loop;
    Box a, b;
    double bar = 337.35;
    std::vector<double> trace;
    const eng::Ease shake = eng::ease::rough({.strength = 100,
                                              .points = 100,
                                              .clamp = false,
                                              .templateEase = eng::ease::quartInOut,
                                              .taper = eng::Taper::Out,
                                              .randomize = false});
    // This ease is random, but the fixed seed makes it draw the same points in both runs.
    const eng::Ease jitter = eng::ease::rough({.strength = 3, .points = 30, .randomize = true, .seed = 42});
    eng::tweenTo(&bar, 360, 213.7);
    eng::tweenTo(&a, 0.5, {{Prop::Y, 0.5}}, {.ease = shake, .onComplete = [&] {
                                                 eng::tweenTo(&a, 0, {{Prop::Y, 0}});
                                             }});
    eng::tweenTo(&b, 0.5, {{Prop::ScaleX, 0.94}, {Prop::ScaleY, 0.95}}, {.ease = jitter, .repeat = -1, .yoyo = true});
    eng::delayedCall(0.3, [&] {
        // Made just before the pause and therefore caught by it: its 0.5 s delay does not count
        // down until the resume.
        eng::tweenTo(&a, 0.6, {{Prop::X, 552.6}, {Prop::Width, 80}}, {.delay = 0.5, .ease = eng::ease::backInOut});
        eng::pauseAll();
        // Must come after pauseAll. Made before it, this call would be frozen with the rest and
        // nothing would resume them.
        eng::delayedCall(1, [] { eng::resumeAll(); });
    });
    eng::tweenTo(&b, 4, {{Prop::Alpha, 1}}, {.ease = eng::ease::elasticOut});
    // The pause lasts from frame 9 to frame 39, which moves the end of the 4 s fade from frame 120
    // to 150, still inside the 200 frames.
    for (int f = 0; f < 200; ++f) {
        loop.step();
        trace.insert(trace.end(), {bar, a.x(), a.y(), a.tweenGet(Prop::Width), b.tweenGet(Prop::ScaleX), b.alpha()});
    }
    return trace;
}

TEST(TweenLoop, SameScriptTwiceGivesTheSameStateFrameForFrame) {
    const std::vector<double> first = scriptedRun();
    const std::vector<double> second = scriptedRun();
    ASSERT_EQ(first.size(), second.size());
    // Compared exactly, since equal runs must not differ even by rounding, and stopped at the
    // first difference. Six values are stored per frame, so value 100 is the fifth of the 17th
    // frame (100 = 16 * 6 + 4): the x scale of b.
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "value " << i;
}

}  // namespace
