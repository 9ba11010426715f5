#include <cstdint>

#include <gtest/gtest.h>

#include "snow/SceneClock.h"

namespace {

// Ticks as a driver gives them, the steps each runs and the scene's time
// after them, worked out by hand: a step for every whole 10 ms since the last
// tick, what is left of a step carried on, at most 10 steps a tick.
TEST(SceneClockTest, EachTickRunsTheStepsItsTimeCallsFor) {
    struct Tick {
        const char* name;
        std::uint32_t now;
        int steps;
        std::uint32_t time;  // the scene's time once they have run
    };
    const Tick kTicks[] = {
        {"the first tick: one step, at its time", 1000, 1, 1000},
        {"10 ms", 1010, 1, 1010},
        {"9 ms: none, 9 carried", 1019, 0, 1010},
        {"1 ms more", 1020, 1, 1020},
        {"25 ms: two, 5 carried", 1045, 2, 1040},
        {"5 ms more", 1050, 1, 1050},
        {"no time", 1050, 0, 1050},
        {"back 5 ms: none", 1045, 0, 1050},
        {"10 ms after that", 1055, 1, 1060},
        {"100 ms: ten", 1155, 10, 1160},
        {"111 ms: ten, the rest left out", 1266, 10, 1260},
        {"10 ms, nothing carried", 1276, 1, 1270},
        {"a stall of 5 s: ten", 6276, 10, 1370},
        {"9 ms", 6285, 0, 1370},
        {"1 ms more", 6286, 1, 1380},
        {"half the counter's range back: none", 6286 + 0x80000000u, 0, 1380},
    };
    CSceneClock clock;
    for (const Tick& t : kTicks) {
        SCOPED_TRACE(t.name);
        const int steps = clock.StepsFor(t.now);
        EXPECT_EQ(steps, t.steps);
        for (int i = 0; i < steps; ++i) clock.NextStep();
        EXPECT_EQ(clock.Time(), t.time);
        EXPECT_EQ(clock.GetTickCount(), t.time);
    }
}

// Across the wrap of the driver's 32-bit counter, and of the scene's time
// with it, the steps are the same as anywhere else.
TEST(SceneClockTest, TheCountersWrapChangesNothing) {
    CSceneClock clock;
    EXPECT_EQ(clock.StepsFor(0xFFFFFFFAu), 1);
    clock.NextStep();
    EXPECT_EQ(clock.Time(), 0xFFFFFFFAu);
    EXPECT_EQ(clock.StepsFor(0x00000004u), 1);
    clock.NextStep();
    EXPECT_EQ(clock.Time(), 0x00000004u);
    EXPECT_EQ(clock.StepsFor(0x0000001Du), 2);  // 25 ms
}

// However long the stall and whatever the pace before it, a tick runs at most
// ten steps, and the next tick only what its own time calls for.
TEST(SceneClockTest, AStallIsNotCaughtUp) {
    // With the 7 ms carried, 104 ms is the least that calls for 11 steps.
    for (const std::uint32_t stall : {104u, 109u, 110u, 3600u * 1000u, 0x7FFFFFFFu}) {
        SCOPED_TRACE(stall);
        CSceneClock clock;
        clock.StepsFor(500);
        EXPECT_EQ(clock.StepsFor(507), 0);  // 7 ms carried into the stall
        EXPECT_EQ(clock.StepsFor(507 + stall), 10);
        EXPECT_EQ(clock.StepsFor(507 + stall + 9), 0);
        EXPECT_EQ(clock.StepsFor(507 + stall + 10), 1);
    }
}

}  // namespace
