#pragma once

#include <chrono>
#include <cstdint>

// A millisecond counter, 32 bits wide; it may wrap around.
class CTickSource {
public:
    virtual ~CTickSource() = default;
    virtual std::uint32_t GetTickCount() = 0;
};

// Milliseconds of the standard library's steady clock, for hosts without a
// platform tick counter.
class CSteadyTickSource final : public CTickSource {
public:
    std::uint32_t GetTickCount() override {
        auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
};
