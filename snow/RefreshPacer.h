#pragma once

#include <cstdint>

// Which ticks show the picture: at most one in each refresh period of the
// display, the first tick of each period that has one. Ticks between two
// presents only draw; their changes wait for the next present. Time is a
// 32-bit millisecond count that may wrap. Periods are counted exactly, in
// milliseconds times the rate (1000 of those to a period), so a 60 Hz display
// gets 60 presents a second from ticks every 10 ms, where a least gap of 17 ms
// between presents would give it 50.
class CRefreshPacer {
public:
    // Where the display's rate is unknown; the platform gives 0 or 1 then.
    static constexpr int kDefaultRate = 60;
    // The rates a display can have, with room on both sides.
    static constexpr int kLeastRate = 20;
    static constexpr int kMostRate = 1000;

    // The display's refresh rate in Hz: 0 or 1 means kDefaultRate, and any
    // other rate outside kLeastRate..kMostRate the nearer of the two.
    void SetRate(int hz);
    int Rate() const { return m_nRate; }

    // Whether a tick at `now` presents: true for the first tick, and for one
    // in a later refresh period than the last tick that presented. Time
    // going backwards counts as none passing.
    bool TakePresent(std::uint32_t now);
    // What TakePresent(now) would say, taking nothing.
    bool PresentDue(std::uint32_t now) const;

private:
    int m_nRate = kDefaultRate;
    bool m_bStarted = false;
    std::uint32_t m_dwLastTick = 0;  // the time of the last TakePresent
    // Milliseconds times the rate since the start of the current period,
    // 0..999: the period of the last tick, which presented if it was the
    // first of its period.
    std::int64_t m_llIntoPeriod = 0;
};
