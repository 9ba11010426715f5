#pragma once

#include <cstdint>

// A millisecond counter, 32 bits wide; it may wrap around.
class CTickSource {
public:
    virtual ~CTickSource() = default;
    virtual std::uint32_t GetTickCount() = 0;
};

// A counter that reads what its owner set, for those that choose the time
// themselves: the tests, the benchmarks and the renderer. Counts its readings.
class CManualTicks final : public CTickSource {
public:
    explicit CManualTicks(std::uint32_t now = 0) : m_dwNow(now) {}
    std::uint32_t GetTickCount() override {
        ++m_nReadings;
        return m_dwNow;
    }
    std::uint32_t m_dwNow;
    int m_nReadings = 0;
};
