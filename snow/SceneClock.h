#pragma once

#include <cstdint>

#include "TickSource.h"

// The scene's own time, which moves in fixed steps of 10 ms, so that a scene
// is the same, bit for bit, whatever the pace of the timer that drives it:
// each tick runs as many steps as whole steps of the driver's time have passed
// since the last, and each step moves every flake by exactly one step of time.
// Ticks every 10 ms run one step each. The flakes read its time as their tick
// source. Its times are 32-bit millisecond counts that may wrap.
class CSceneClock final : public CTickSource {
public:
    static constexpr std::uint32_t kStepMilliseconds = 10;
    // The most steps one tick runs. A longer stall (a suspended machine, a
    // debugger, a hung system) is not caught up: the rest of it is left out.
    static constexpr int kMostStepsPerTick = 10;

    // The steps that a tick at `now`, the driver's time, runs: 1 at the first
    // tick, whose time the scene's time starts from; after that one for each
    // whole step since the last tick, what is left of a step carried to the
    // next tick. Time going backwards counts as none passing. More than
    // kMostStepsPerTick steps are that many, and nothing is carried.
    int StepsFor(std::uint32_t now);
    // Moves the scene's time on by one step; the first step brings it to the
    // first tick's time.
    void NextStep() { m_dwTime += kStepMilliseconds; }

    // The scene's time: the time of the last step.
    std::uint32_t Time() const { return m_dwTime; }
    std::uint32_t GetTickCount() override { return m_dwTime; }

private:
    bool m_bStarted = false;
    std::uint32_t m_dwLastTick = 0;  // the driver's time at the last tick
    std::uint32_t m_dwCarried = 0;   // the driver's milliseconds since the last step, less than a step
    std::uint32_t m_dwTime = 0;      // the scene's time
};
