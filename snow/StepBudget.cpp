#include "StepBudget.h"

#include "SceneClock.h"

bool CStepBudget::RunsAnother(int stepsRun, std::int64_t now) const {
    if (stepsRun < 1) return true;
    const std::int64_t covered = std::int64_t{stepsRun} * CSceneClock::kStepMilliseconds * 1000;
    return now - m_llBegun + m_llPresentCost < covered;
}
