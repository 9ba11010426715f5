#include "SceneClock.h"

int CSceneClock::StepsFor(std::uint32_t now) {
    if (!m_bStarted) {
        m_bStarted = true;
        m_dwLastTick = now;
        m_dwCarried = 0;
        m_dwTime = now - kStepMilliseconds;
        return 1;
    }
    // Modulo 2^32, so the counter's wrap does no harm.
    const std::uint32_t diff = now - m_dwLastTick;
    m_dwLastTick = now;
    if (diff > 0x7FFFFFFFu) return 0;
    // In 64 bits: a carry and a gap of up to 2^31 - 1.
    const std::uint64_t due = std::uint64_t{m_dwCarried} + diff;
    if (due / kStepMilliseconds > static_cast<std::uint64_t>(kMostStepsPerTick)) {
        m_dwCarried = 0;
        return kMostStepsPerTick;
    }
    m_dwCarried = static_cast<std::uint32_t>(due % kStepMilliseconds);
    return static_cast<int>(due / kStepMilliseconds);
}
