#pragma once

#include <cstdint>

// Holds a tick's steps to the real time they take. Where one step and a
// present take longer than the step of scene time they show, every tick
// would owe the next one more steps, up to the most a tick runs, and the snow
// would be shown ever more seldom. Instead a tick runs its due steps only
// while they and its present fit into the scene time they cover; the rest of
// its time is left out, as after a stall, so on a machine that cannot keep
// up the snow slows a little and is still shown at the display's rate. The
// first step of a tick always runs. Real time is in microseconds from any
// origin.
class CStepBudget final {
public:
    // A tick's steps begin at real time `now`, and its present will take
    // `presentCost` (0 for a tick that shows nothing).
    void Begin(std::int64_t now, std::int64_t presentCost) {
        m_llBegun = now;
        m_llPresentCost = presentCost;
    }
    // Whether the tick runs another step after the `stepsRun` it has run by
    // real time `now`.
    bool RunsAnother(int stepsRun, std::int64_t now) const;

private:
    std::int64_t m_llBegun = 0;
    std::int64_t m_llPresentCost = 0;
};
