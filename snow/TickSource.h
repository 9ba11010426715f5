#pragma once

#include <cstdint>

// A millisecond counter, 32 bits wide; it may wrap around.
class CTickSource {
public:
    virtual ~CTickSource() = default;
    virtual std::uint32_t GetTickCount() = 0;
};
