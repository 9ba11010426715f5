#include <algorithm>
#include <cstdint>

#include <gtest/gtest.h>

#include "snow/SceneClock.h"
#include "snow/StepBudget.h"

namespace {

// After some steps of a tick, whether another runs, worked out by hand: only
// while the steps so far and the present fit into 10 ms a step.
TEST(StepBudgetTest, AnotherStepRunsWhileTheStepsAndThePresentFitTheirTime) {
    struct Case {
        const char* name;
        std::int64_t presentCost;
        int stepsRun;
        std::int64_t elapsed;  // real time since the steps began
        bool another;
    };
    const Case kCases[] = {
        {"no step yet", 50000, 0, 0, true},
        {"a quick step", 0, 1, 3000, true},
        {"a step and a present just within", 1700, 1, 8299, true},
        {"a step and a present of exactly 10 ms", 1700, 1, 8300, false},
        {"one slow step, no present", 0, 1, 10000, false},
        {"three quick steps", 1000, 3, 15000, true},
        {"three steps of 9.5 ms and a present", 1700, 3, 28500, false},
        {"nine steps within 90 ms", 0, 9, 89999, true},
        {"a present longer than the steps' time", 20000, 1, 0, false},
        {"the real time going back", 0, 1, -5000, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CStepBudget budget;
        budget.Begin(1000000, c.presentCost);
        EXPECT_EQ(budget.RunsAnother(c.stepsRun, 1000000 + c.elapsed), c.another);
    }
}

// A machine whose steps and presents take fixed real times, driven by a
// timer of 10 ms that fires at once when a tick ends late: the scene's clock
// with the budget, for ten simulated seconds.
struct MachineRun {
    long long steps = 0;
    long long ticks = 0;
    int mostStepsInATick = 0;
};
MachineRun RunMachine(std::int64_t stepCost, std::int64_t presentCost, bool budgeted) {
    CSceneClock clock;
    CStepBudget budget;
    MachineRun run;
    std::int64_t now = 0;  // microseconds
    std::int64_t nextTimer = 0;
    while (now < 10000000) {
        now = std::max(now, nextTimer);
        const std::int64_t begun = now;
        const int due = clock.StepsFor(static_cast<std::uint32_t>(now / 1000));
        budget.Begin(now, presentCost);
        int steps = 0;
        while (steps < due && (!budgeted || budget.RunsAnother(steps, now))) {
            clock.NextStep();
            now += stepCost;
            ++steps;
        }
        if (steps > 0) now += presentCost;
        run.steps += steps;
        ++run.ticks;
        run.mostStepsInATick = std::max(run.mostStepsInATick, steps);
        nextTimer = begun + 10000;
    }
    return run;
}

// Where a step and a present fit into 10 ms, the budget changes nothing: the
// scene keeps its time, 100 steps a second. Where they do not, ticks no
// longer owe the next ever more steps: each runs one and shows it.
TEST(StepBudgetTest, AMachineThatCannotKeepUpShowsEveryStepInsteadOfPilingThemUp) {
    const MachineRun quick = RunMachine(4000, 1000, true);
    EXPECT_EQ(quick.mostStepsInATick, 1);
    EXPECT_GE(quick.steps, 999);

    // 9.8 ms a step and 1.7 ms a present: without the budget the owed steps
    // pile up until ticks run eight and more, and the snow is shown seldom.
    const MachineRun piled = RunMachine(9800, 1700, false);
    EXPECT_GE(piled.mostStepsInATick, 8);
    const MachineRun budgeted = RunMachine(9800, 1700, true);
    EXPECT_EQ(budgeted.mostStepsInATick, 1);
    EXPECT_EQ(budgeted.steps, budgeted.ticks);
    EXPECT_GT(budgeted.ticks, 3 * piled.ticks);

    // A step longer than the scene's: still one a tick.
    const MachineRun slow = RunMachine(25000, 1700, true);
    EXPECT_EQ(slow.mostStepsInATick, 1);
    EXPECT_EQ(slow.steps, slow.ticks);
}

}  // namespace
