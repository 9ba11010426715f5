#include "RefreshPacer.h"

#include <algorithm>

void CRefreshPacer::SetRate(int hz) {
    m_nRate = hz == 0 || hz == 1 ? kDefaultRate : std::clamp(hz, kLeastRate, kMostRate);
}

bool CRefreshPacer::TakePresent(std::uint32_t now) {
    if (!m_bStarted) {
        m_bStarted = true;
        m_dwLastTick = now;
        return true;
    }
    // Modulo 2^32, so the counter's wrap does no harm.
    const std::uint32_t diff = now - m_dwLastTick;
    m_dwLastTick = now;
    if (diff > 0x7FFFFFFFu) return false;
    // At most 2^31 ms times 1000, so the sum stays far within 64 bits; only
    // the part of a period is kept, however long the run.
    m_llIntoPeriod += static_cast<std::int64_t>(diff) * m_nRate;
    if (m_llIntoPeriod < 1000) return false;
    m_llIntoPeriod %= 1000;
    return true;
}
