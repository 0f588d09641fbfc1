/*
 * Pins down how Loop dispatches frame handlers and posted calls, above all when a handler changes
 * the list while it is being run. A handler is identified by an object and method or by a
 * HandlerKey, and adding it again while it is registered has no effect. Additions made during a
 * dispatch wait for the next frame, while removals count at once. Most checks step the loop by
 * hand and compare a log that the handlers append to.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Input.h"
#include "engine/runtime/Loop.h"

namespace {

struct Counter {
    // Shared by the counters of a test, so a single list shows the order in which they ran.
    std::vector<std::string>* log;
    std::string name;
    void tick() { log->push_back(name); }
};

TEST(Loop, FrameHandlersRunInRegistrationOrderAndOnce) {
    eng::Loop loop;
    std::vector<std::string> log;
    Counter a{&log, "a"}, b{&log, "b"};
    // b goes in before a, so the expected order can only come from registration and not from the
    // names.
    loop.addFrameHandler(&b, &Counter::tick);
    loop.addFrameHandler(&a, &Counter::tick);
    loop.addFrameHandler(&b, &Counter::tick);  // already there
    loop.step();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

TEST(Loop, HandlersAddedOrRemovedDuringDispatch) {
    eng::Loop loop;
    std::vector<std::string> log;
    Counter late{&log, "late"};
    Counter victim{&log, "victim"};
    loop.addFrameHandler(eng::HandlerKey::of(&loop, 1), [&] {
        log.push_back("first");
        loop.addFrameHandler(&late, &Counter::tick);
        // The victim is registered after this handler and hasn't had its turn yet, so it never
        // runs. In the second step both calls repeat without effect: late is already there and the
        // victim is already gone.
        loop.removeFrameHandler(&victim, &Counter::tick);
    });
    loop.addFrameHandler(&victim, &Counter::tick);
    loop.step();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    loop.step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(Loop, AHandlerAddedDuringDispatchIsSeenAndCanBeRemovedBeforeItRuns) {
    eng::Loop loop;
    std::vector<std::string> log;
    Counter kept{&log, "kept"};
    Counter dropped{&log, "dropped"};
    bool seen = false;
    loop.addFrameHandler(eng::HandlerKey::of(&loop, 1), [&] {
        // frame() already reads 1 while the first step is running, so the changes below are made
        // once only.
        if (loop.frame() != 1) return;
        loop.addFrameHandler(&kept, &Counter::tick);
        loop.addFrameHandler(&dropped, &Counter::tick);
        loop.addFrameHandler(&kept, &Counter::tick);  // already there: no second run
        // A handler still waiting for its first frame must already count as registered, or the
        // repeated add above could not be recognised.
        seen = loop.hasFrameHandler(&kept, &Counter::tick);
        // The removal has to reach handlers that are still waiting, not just those in the running
        // list.
        loop.removeFrameHandler(&dropped, &Counter::tick);
    });
    loop.step();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(log.empty());
    loop.step();
    EXPECT_EQ(log, (std::vector<std::string>{"kept"}));
    EXPECT_FALSE(loop.hasFrameHandler(&dropped, &Counter::tick));
}

TEST(Loop, PostedCallsRunNextFrameBeforeHandlers) {
    eng::Loop loop;
    std::vector<std::string> log;
    loop.addFrameHandler(eng::HandlerKey::of(&loop, 1), [&] { log.push_back("frame"); });
    loop.post([&] { log.push_back("posted"); });
    EXPECT_TRUE(log.empty());
    loop.step();
    EXPECT_EQ(log, (std::vector<std::string>{"posted", "frame"}));
    EXPECT_EQ(loop.frame(), 1);
}

}  // namespace

namespace {

TEST(Loop, HandlerThatAddsManyHandlersRunsSafelyInPlace) {
    eng::Loop loop;
    // Only the addresses matter: each element acts as a separate owner and gives 500 distinct
    // keys. The vector isn't resized, so the addresses stay valid.
    std::vector<int> owners(500);
    int added = 0;
    std::string tail;
    // The string is captured by value and so lives inside the handler. If growing the list moved
    // or freed the handler while it runs, the later read of text would touch dead memory.
    loop.addFrameHandler(eng::HandlerKey::of(&loop, 1), [&, text = std::string(64, 'x')] {
        for (int& o : owners) loop.addFrameHandler(eng::HandlerKey::of(&o, 1), [&added] { ++added; });
        tail = text;  // the handler's own state is still there after the list grew
    });
    loop.step();
    EXPECT_EQ(tail, std::string(64, 'x'));
    EXPECT_EQ(added, 0);
    loop.step();
    // The first handler runs again in this step and adds the same 500 keys, which are already
    // there, so each runs once.
    EXPECT_EQ(added, 500);
}

TEST(Loop, ThrowingHandlerIsLoggedAndTheOthersRun) {
    eng::Loop loop;
    std::vector<std::string> log;
    int owner = 0;
    loop.addFrameHandler(eng::HandlerKey::of(&owner, 1), [] { throw std::runtime_error("bad frame"); });
    loop.addFrameHandler(eng::HandlerKey::of(&owner, 2), [&] { log.push_back("second"); });
    // An int isn't derived from std::exception, so the loop has to catch anything thrown, and from
    // posted calls as well as handlers.
    loop.post([] { throw 42; });
    loop.step();
    loop.step();
    EXPECT_EQ(log, (std::vector<std::string>{"second", "second"}));
    // Drops both handlers of this owner in one call, so the log stays at two entries after the
    // third step.
    loop.removeFrameHandlersOf(&owner);
    loop.step();
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(loop.hasFrameHandler(eng::HandlerKey::of(&owner, 2)));
}

TEST(Loop, RemovedAndAddedAgainInOneDispatchRunsOnceNextFrame) {
    eng::Loop loop;
    std::vector<std::string> log;
    Counter c{&log, "c"};
    bool once = true;
    loop.addFrameHandler(eng::HandlerKey::of(&loop, 1), [&] {
        // Without this guard the next frame would remove c again before its turn, and c would
        // never run.
        if (!once) return;
        once = false;
        loop.removeFrameHandler(&c, &Counter::tick);
        // The removal gave up the old place, so this is a new registration that waits for the next
        // frame. The second add finds it waiting and changes nothing.
        loop.addFrameHandler(&c, &Counter::tick);
        loop.addFrameHandler(&c, &Counter::tick);
    });
    loop.addFrameHandler(&c, &Counter::tick);
    loop.step();
    EXPECT_TRUE(log.empty()) << "removed before its turn";
    loop.step();
    EXPECT_EQ(log, std::vector<std::string>{"c"}) << "added once again, at the end";
}

TEST(Loop, NothingLeaksIntoTheNextLoop) {
    std::vector<int> got;
    {
        eng::Loop first;
        // The key is still queued when the first loop is destroyed. Were the queue shared between
        // loops, the listener below would receive 37.
        first.part<eng::Input>().pushKey(true, 37);  // never stepped
    }
    eng::Loop second;
    second.part<eng::Input>().addKeyListener(eng::KEY_DOWN, eng::HandlerKey::of(&got, 1),
                                             [&](const eng::KeyEvent& e) { got.push_back(e.keyCode); });
    second.step();
    EXPECT_TRUE(got.empty());
    // The frame count belongs to the loop too, and starts afresh with each one.
    EXPECT_EQ(second.frame(), 1);
}

}  // namespace
