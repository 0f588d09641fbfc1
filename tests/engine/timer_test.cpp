#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/runtime/Loop.h"
#include "engine/runtime/Timer.h"

namespace {

// Records the frames on which a timer ticks.
struct TickLog {
    eng::Loop* loop;
    std::vector<std::int64_t> frames;
    void tick() { frames.push_back(loop->frame()); }
};

using Frames = std::vector<std::int64_t>;

TEST(Timer, TicksEveryThirtyFramesAndStartingARunningTimerChangesNothing) {
    eng::Loop loop;
    eng::Timer timer(1000);
    TickLog ticks{&loop, {}};
    timer.setOnTick(&ticks, &TickLog::tick);
    timer.start();
    loop.run(20);
    timer.start();  // already running: the phase stays
    loop.run(70);
    EXPECT_EQ(ticks.frames, (Frames{30, 60, 90}));
    EXPECT_EQ(timer.currentCount(), 3);
    EXPECT_TRUE(timer.running());
}

TEST(Timer, RestartAfterAStopTicksFirstAFullIntervalLater) {
    eng::Loop loop;
    eng::Timer timer(1000);
    TickLog ticks{&loop, {}};
    timer.setOnTick(&ticks, &TickLog::tick);
    timer.start();
    loop.run(45);  // ticked at 30, half way to the next
    timer.stop();
    timer.stop();  // stopping a stopped timer changes nothing
    EXPECT_FALSE(timer.running());
    loop.run(5);
    timer.start();  // at frame 50: the half second before the stop is not counted
    loop.run(70);
    EXPECT_EQ(ticks.frames, (Frames{30, 80, 110}));
    timer.reset();
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.currentCount(), 0);
}

TEST(Timer, StartedOrStoppedFromATickAndRepeatCount) {
    eng::Loop loop;
    eng::Timer main(1000), ending(1000);
    std::vector<std::string> log;
    int seconds = 3;
    // Like the booster timers: the main timer counts down, stops itself and starts the other.
    main.setOnTick([&] {
        log.push_back("main" + std::to_string(loop.frame()));
        if (--seconds < 1) {
            main.stop();
            ending.start();
        }
    });
    ending.setOnTick([&] { log.push_back("ending" + std::to_string(loop.frame())); });
    main.start();
    loop.run(150);
    EXPECT_EQ(log, (std::vector<std::string>{"main30", "main60", "main90", "ending120", "ending150"}));

    eng::Timer limited(500, 2);
    int done = 0;
    limited.setOnTick([&] { log.push_back("limited"); });
    limited.setOnComplete([&] { ++done; });
    log.clear();
    limited.start();
    loop.run(100);
    EXPECT_EQ(std::count(log.begin(), log.end(), "limited"), 2);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(limited.running());
}

TEST(Timer, OutlivesItsLoopAndJoinsTheNextOne) {
    eng::Timer timer(1000);  // class-level timers exist before any loop
    int ticks = 0;
    timer.setOnTick([&] { ++ticks; });
    timer.start();  // no loop: logged, stays stopped
    EXPECT_FALSE(timer.running());
    {
        eng::Loop first;
        timer.start();
        first.run(30);
        EXPECT_EQ(ticks, 1);
    }
    EXPECT_FALSE(timer.running()) << "its loop is gone";
    eng::Loop second;
    timer.start();
    second.run(30);
    EXPECT_EQ(ticks, 2);
    {
        auto shortLived = std::make_unique<eng::Timer>(1000);
        shortLived->setOnTick([&] { shortLived.reset(); });  // destroyed by its own tick
        shortLived->start();
        second.run(60);
        EXPECT_EQ(shortLived, nullptr);
    }
}

}  // namespace
