#pragma once

#include <cstdint>

#include "snow/TickSource.h"

// A counter that follows another one, less the time it has spent paused:
// while paused it stands still, and on resuming it goes on from where it
// stopped, so whoever reads it sees no gap. Wraps around as its source does.
class CPausableTicks final : public CTickSource {
public:
    explicit CPausableTicks(CTickSource& source) : m_pSource(&source) {}

    // The counter to follow from now on; the time paused so far is still left out.
    void SetSource(CTickSource& source) { m_pSource = &source; }

    std::uint32_t GetTickCount() override {
        return (m_bPaused ? m_dwPausedAt : m_pSource->GetTickCount()) - m_dwPausedFor;
    }
    bool IsPaused() const { return m_bPaused; }
    // Harmless when already paused.
    void Pause() {
        if (m_bPaused) return;
        m_dwPausedAt = m_pSource->GetTickCount();
        m_bPaused = true;
    }
    // Harmless when not paused.
    void Resume() {
        if (!m_bPaused) return;
        m_dwPausedFor += m_pSource->GetTickCount() - m_dwPausedAt;
        m_bPaused = false;
    }

private:
    CTickSource* m_pSource;  // not owned
    bool m_bPaused = false;
    std::uint32_t m_dwPausedAt = 0;   // the source's count when the pause began
    std::uint32_t m_dwPausedFor = 0;  // milliseconds spent paused before the current pause, modulo 2^32
};
