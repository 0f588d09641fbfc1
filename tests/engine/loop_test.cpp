#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Loop.h"

namespace {

struct Counter {
    std::vector<std::string>* log;
    std::string name;
    void tick() { log->push_back(name); }
};

TEST(Loop, FrameHandlersRunInRegistrationOrderAndOnce) {
    eng::Loop loop;
    std::vector<std::string> log;
    Counter a{&log, "a"}, b{&log, "b"};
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
        loop.removeFrameHandler(&victim, &Counter::tick);
    });
    loop.addFrameHandler(&victim, &Counter::tick);
    loop.step();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    loop.step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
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
