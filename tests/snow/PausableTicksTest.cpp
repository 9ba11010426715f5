// The time the flakes see while the display sleeps: the paused time is left
// out, whatever the source's counter does meanwhile.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "SnowTestSupport.h"
#include "snow/PausableTicks.h"

namespace {

// One call in a scripted sequence. For Pause and Resume the expected value is not looked at and is
// written as 0.
struct PauseStep {
    enum Action { Read, Pause, Resume } action;
    std::uint32_t source;    // the source's count at that moment
    std::uint32_t expected;  // what a read gives
};

// A read gives the source's count less the total paused time, or the count at the pause while one
// lasts. With a pause from 120 to 9000, 8880 ms drop out and 9010 reads as 130.
TEST(PausableTicksTest, ThePausedTimeIsNeverSeen) {
    struct PauseCase {
        const char* name;
        std::vector<PauseStep> steps;
    };
    // In the repeated case the first Pause (100) and the first Resume (200) count, so 300 reads as
    // 200. In the wrap case the pause lasts 0x200 ms, and 0x110 - 0x200 wraps to 0xFFFFFF10.
    const PauseCase kCases[] = {
        {"no pause", {{PauseStep::Read, 100, 100}, {PauseStep::Read, 250, 250}}},
        {"one pause",
         {{PauseStep::Read, 100, 100},
          {PauseStep::Pause, 120, 0},
          {PauseStep::Read, 5000, 120},
          {PauseStep::Resume, 9000, 0},
          {PauseStep::Read, 9000, 120},
          {PauseStep::Read, 9010, 130}}},
        {"two pauses add up",
         {{PauseStep::Pause, 100, 0},
          {PauseStep::Resume, 200, 0},
          {PauseStep::Read, 210, 110},
          {PauseStep::Pause, 300, 0},
          {PauseStep::Resume, 1300, 0},
          {PauseStep::Read, 1400, 300}}},
        {"pausing twice and resuming twice count once",
         {{PauseStep::Pause, 100, 0},
          {PauseStep::Pause, 150, 0},
          {PauseStep::Read, 170, 100},
          {PauseStep::Resume, 200, 0},
          {PauseStep::Resume, 260, 0},
          {PauseStep::Read, 300, 200}}},
        {"the source wraps around during the pause",
         {{PauseStep::Pause, 0xFFFFFF00u, 0}, {PauseStep::Resume, 0x100, 0}, {PauseStep::Read, 0x110, 0xFFFFFF10u}}},
    };
    for (const PauseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Both are new for each case because paused time adds up. The source comes first so that
        // it outlives the ticks reading from it.
        CManualTicks source;
        CPausableTicks ticks(source);
        for (const PauseStep& step : c.steps) {
            // Set before the call, since Pause and Resume also take their moment from the source.
            source.m_dwNow = step.source;
            switch (step.action) {
            case PauseStep::Read: EXPECT_EQ(step.expected, ticks.GetTickCount()) << "at " << step.source; break;
            case PauseStep::Pause: ticks.Pause(); break;
            case PauseStep::Resume: ticks.Resume(); break;
            }
        }
    }
}

}  // namespace
