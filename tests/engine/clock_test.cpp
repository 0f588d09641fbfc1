#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime/DeviceClock.h"
#include "engine/runtime/FixedStepper.h"
#include "engine/runtime/Loop.h"

namespace {

TEST(DeviceClock, SetDateReadsBackInGameParts) {
    struct Case {
        int y, mo, d, h, mi;
        int day;  // day of the week, 0 = Sunday
    };
    const Case cases[] = {
        {2026, 11, 27, 18, 42, 0},  // 27 December 2026, a Sunday
        {2024, 1, 29, 0, 0, 4},     // leap day 2024, a Thursday
        {2000, 0, 1, 23, 59, 6},    // 1 January 2000, a Saturday
        {1999, 11, 31, 12, 30, 5},  // 31 December 1999, a Friday
    };
    eng::Loop loop;
    eng::DeviceClock& clock = eng::DeviceClock::current();
    for (const Case& c : cases) {
        clock.set(c.y, c.mo, c.d, c.h, c.mi);
        const eng::LocalDateTime t = clock.now();
        EXPECT_EQ(t.fullYear, c.y);
        EXPECT_EQ(t.month, c.mo);
        EXPECT_EQ(t.date, c.d);
        EXPECT_EQ(t.hours, c.h);
        EXPECT_EQ(t.minutes, c.mi);
        EXPECT_EQ(t.day, c.day) << c.y << "-" << c.mo + 1 << "-" << c.d;
    }
}

TEST(DeviceClock, AdvancesWithTheLoopAndCanBeMovedLikeAClosedApp) {
    eng::Loop loop;
    eng::DeviceClock& clock = eng::DeviceClock::current();
    clock.set(2026, 11, 31, 23, 59, 30);
    const std::int64_t t0 = clock.time();
    loop.run(29 * 30);
    EXPECT_EQ(clock.fullYear(), 2026);
    EXPECT_EQ(clock.time() - t0, 29000);
    loop.run(30);  // 30 s later: new year
    EXPECT_EQ(clock.fullYear(), 2027);
    EXPECT_EQ(clock.month(), 0);
    EXPECT_EQ(clock.date(), 1);
    EXPECT_EQ(clock.hours(), 0);
    EXPECT_EQ(clock.minutes(), 0);
    EXPECT_EQ(clock.day(), 5);  // a Friday
    clock.advanceHours(49);     // the app was closed for two days and an hour
    EXPECT_EQ(clock.date(), 3);
    EXPECT_EQ(clock.hours(), 1);
    EXPECT_EQ(clock.time() - t0, 30000 + 49LL * 3600000);
    clock.advanceMs(-2 * 3600000);  // set back
    EXPECT_EQ(clock.date(), 2);
    EXPECT_EQ(clock.hours(), 23);
    // Out-of-range parts carry over like a calendar.
    clock.set(2025, 12, 1, 0, 60);
    EXPECT_EQ(clock.fullYear(), 2026);
    EXPECT_EQ(clock.month(), 0);
    EXPECT_EQ(clock.hours(), 1);
    EXPECT_EQ(clock.minutes(), 0);
}

TEST(DeviceClock, StartsFromTheRealTimeByDefault) {
    eng::Loop loop;
    eng::DeviceClock& clock = eng::DeviceClock::current();
    EXPECT_FALSE(clock.followsRealTime());
    const std::int64_t realNow =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    EXPECT_LT(std::llabs(clock.time() - realNow), 5000);
    const std::int64_t before = clock.time();
    loop.run(3);
    EXPECT_EQ(clock.time() - before, 100) << "headless: exactly the frames, not the machine's time";
}

TEST(FixedStepper, FollowsRealTimeInWholeStepsWithACap) {
    eng::FixedStepper stepper(4);
    EXPECT_EQ(stepper.advance(eng::kFrameSeconds), 1);
    EXPECT_EQ(stepper.advance(eng::kFrameSeconds * 0.5), 0);
    EXPECT_EQ(stepper.advance(eng::kFrameSeconds * 0.5), 1) << "the halves add up";
    EXPECT_EQ(stepper.advance(eng::kFrameSeconds * 2.5), 2);
    EXPECT_NEAR(stepper.fraction(), 0.5, 1e-9);
    // A stall of 10 s: a few steps, and the backlog is dropped rather than chased.
    EXPECT_EQ(stepper.advance(10), 4);
    EXPECT_EQ(stepper.advance(0), 0);
    EXPECT_GT(stepper.droppedSeconds(), 9);
    EXPECT_EQ(stepper.advance(-1), 0);
    EXPECT_EQ(stepper.advance(std::nan("")), 0);
    // 60 host frames a second over one second: 30 steps.
    eng::FixedStepper steady;
    int steps = 0;
    for (int i = 0; i < 60; ++i) steps += steady.advance(1.0 / 60);
    EXPECT_EQ(steps, 30);
}

}  // namespace
