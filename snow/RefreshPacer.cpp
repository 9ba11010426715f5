#include "RefreshPacer.h"

#include <algorithm>

void CRefreshPacer::SetRate(int hz) {
    m_nRate = hz == 0 || hz == 1 ? kDefaultRate : std::clamp(hz, kLeastRate, kMostRate);
}

bool CRefreshPacer::TakePresent(std::uint32_t now) {
    const bool due = PresentDue(now);
    // Modulo 2^32, so the counter's wrap does no harm; time going backwards
    // moves the period on by nothing.
    const std::uint32_t diff = now - m_dwLastTick;
    // At most 2^31 ms times 1000, so the sum stays far within 64 bits; only
    // the part of a period is kept, however long the run.
    if (m_bStarted && diff <= 0x7FFFFFFFu) m_llIntoPeriod = (m_llIntoPeriod + std::int64_t{diff} * m_nRate) % 1000;
    m_bStarted = true;
    m_dwLastTick = now;
    return due;
}

bool CRefreshPacer::PresentDue(std::uint32_t now) const {
    if (!m_bStarted) return true;
    const std::uint32_t diff = now - m_dwLastTick;
    return diff <= 0x7FFFFFFFu && m_llIntoPeriod + std::int64_t{diff} * m_nRate >= 1000;
}
