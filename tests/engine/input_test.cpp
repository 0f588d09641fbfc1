/*
 * Drives Input and Loop the way a host does: events are pushed from outside and reach their
 * listeners when the loop steps. The tests that use Input make their Loop first and then take
 * Input::current(), which queues keys, activation changes and pointer events for that step.
 * Listeners write to flags or logs, so the checks can tell what was delivered, in what order and
 * in which step. The last two tests cover the order of work within one frame and the keep-awake
 * flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Input.h"
#include "engine/runtime/Loop.h"
#include "engine/runtime/Timer.h"
#include "engine/tween/Tween.h"

namespace {

// The steering of the game: left and right flags from the key events.
struct Steering {
    bool left = false, right = false;
    // Counts every key-down delivered, whatever its code, so a listener registered twice would
    // show up as a doubled count.
    int downs = 0;
    void checkKeysDown(const eng::KeyEvent& e) {
        ++downs;
        if (e.keyCode == 37 || e.keyCode == 95) left = true;
        if (e.keyCode == 39 || e.keyCode == 98) right = true;
    }
    void checkKeysUp(const eng::KeyEvent& e) {
        // One flag serves both codes, so an up event for either clears it: down with 95 and then
        // up with 37 leaves left false.
        if (e.keyCode == 37 || e.keyCode == 95) left = false;
        if (e.keyCode == 39 || e.keyCode == 98) right = false;
    }
};

TEST(Input, KeyEventsReachStageListenersAtTheNextStep) {
    eng::Loop loop;
    eng::Input& in = eng::Input::current();
    Steering s;
    in.addKeyListener(eng::KEY_DOWN, &s, &Steering::checkKeysDown);
    in.addKeyListener(eng::KEY_DOWN, &s, &Steering::checkKeysDown);  // once only
    in.addKeyListener(eng::KEY_UP, &s, &Steering::checkKeysUp);
    in.pushKey(true, eng::key::LeftSecondary);
    in.pushKey(true, eng::key::Right);
    EXPECT_FALSE(s.left) << "nothing before the step";
    loop.step();
    EXPECT_TRUE(s.left);
    EXPECT_TRUE(s.right);
    EXPECT_EQ(s.downs, 2);
    in.removeKeyListener(eng::KEY_DOWN, &s, &Steering::checkKeysDown);
    in.pushKey(false, 37);
    // The order of these two pushes matters. If the key-down listener were still registered, this
    // event would come after the release, set left again and raise downs to 3.
    in.pushKey(true, 37);  // no key-down listener any more; key-up stays
    loop.step();
    EXPECT_FALSE(s.left);
    EXPECT_EQ(s.downs, 2);
}

TEST(Input, ListenersChangedDuringDispatchAndEventsPushedByListeners) {
    eng::Loop loop;
    eng::Input& in = eng::Input::current();
    std::vector<std::string> log;
    Steering late;
    // A lambda can't be compared with another, so the key built from an address and a number gives
    // it an identity by which it can be removed or recognised.
    in.addKeyListener(eng::KEY_DOWN, eng::HandlerKey::of(&log, 1), [&](const eng::KeyEvent& e) {
        log.push_back("first " + std::to_string(e.keyCode));
        in.addKeyListener(eng::KEY_DOWN, &late, &Steering::checkKeysDown);
        // Takes effect within the current dispatch: the victim is next in line for event 1 and
        // already misses it.
        in.removeKeyListener(eng::KEY_DOWN, eng::HandlerKey::of(&log, 2));
        // Limited to code 1, since a push for every event would leave a new one waiting after each
        // step.
        if (e.keyCode == 1) in.pushKey(true, 3);
    });
    in.addKeyListener(eng::KEY_DOWN, eng::HandlerKey::of(&log, 2),
                      [&](const eng::KeyEvent& e) { log.push_back("victim " + std::to_string(e.keyCode)); });
    in.pushKey(true, 1);
    in.pushKey(true, 2);
    loop.step();
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "first 2"}));
    EXPECT_EQ(late.downs, 1) << "added during the first event: gets the second";
    log.clear();
    loop.step();
    EXPECT_EQ(log, (std::vector<std::string>{"first 3"})) << "pushed by a listener: next step";
}

TEST(Input, ActivateDeactivateAndPointerSink) {
    eng::Loop loop;
    eng::Input& in = eng::Input::current();
    struct App {
        std::vector<std::string> log;
        void onActivate() { log.push_back("activate"); }
        void onDeactivate() { log.push_back("deactivate"); }
    } app;
    in.addActivateListener(&app, &App::onActivate);
    in.addDeactivateListener(&app, &App::onDeactivate);
    in.pushPointer(eng::PointerPhase::Began, 10, 20, 0);  // no sink yet: dropped
    in.pushDeactivate();
    in.pushActivate();
    loop.step();
    // The listeners were added in the opposite order, so this sequence comes from the order of the
    // pushes.
    EXPECT_EQ(app.log, (std::vector<std::string>{"deactivate", "activate"}));
    std::vector<eng::PointerEvent> got;
    in.setPointerSink([&](const eng::PointerEvent& e) { got.push_back(e); });
    in.pushPointer(eng::PointerPhase::Moved, 400, 240, 3);
    loop.step();
    // The Began event met a step without a sink and isn't kept for a later one, so Moved is the
    // only arrival.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].phase, eng::PointerPhase::Moved);
    EXPECT_EQ(got[0].windowX, 400);
    EXPECT_EQ(got[0].id, 3);
    // Removes by owner address alone, without naming the methods that were registered.
    in.removeListenersOf(&app);
    in.pushActivate();
    loop.step();
    EXPECT_EQ(app.log.size(), 2u);
}

TEST(Loop, OrderWithinAFrameIsPostedInputTimersTweensHandlers) {
    eng::Loop loop;
    std::vector<std::string> log;
    eng::Timer timer(1000);
    timer.setOnTick([&] { log.push_back("timer"); });
    eng::Input::current().addKeyListener(eng::KEY_DOWN, eng::HandlerKey::of(&log, 1),
                                         [&](const eng::KeyEvent&) { log.push_back("key"); });
    loop.addFrameHandler(eng::HandlerKey::of(&log, 2), [&] { log.push_back("frame"); });
    timer.start();
    eng::delayedCall(1.0, [&] { log.push_back("delayed"); });
    // Timer and delayed call both start before frame 1 and end at frame 30, as 1000 ms and 1.0 s
    // are both 30 frames at 30 frames per second. Stopping at 29 leaves both one frame short, and
    // clearing the log drops the 29 "frame" entries.
    loop.run(29);
    log.clear();
    eng::Input::current().pushKey(true, 32);
    // Posted after the key was pushed and long after the handlers were added, yet it runs first:
    // the order follows the kind of work, not the time of the request.
    loop.post([&] { log.push_back("posted"); });
    loop.step();  // frame 30: everything falls due at once
    EXPECT_EQ(log, (std::vector<std::string>{"posted", "key", "timer", "delayed", "frame"}));
}

TEST(Loop, KeepAwakeIsAFlagForTheHostAndANewLoopStartsWithItOff) {
    {
        eng::Loop loop;
        EXPECT_FALSE(eng::keepAwake());
        // Left on when this loop is destroyed, so the check on the next loop fails if the flag
        // outlives its loop.
        eng::setKeepAwake(true);
        EXPECT_TRUE(eng::keepAwake());
    }
    eng::Loop next;
    EXPECT_FALSE(eng::keepAwake());
}

}  // namespace
