#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "snow/PixelSurface.h"
#include "snow/RandomSource.h"
#include "snow/TickSource.h"
#include "winlib/Dc.h"

// The runtime's generator, which on this platform has exactly the 0..32767
// range; seeded with the time when made.
class CRuntimeRandom final : public CRandomSource {
public:
    CRuntimeRandom() { std::srand(static_cast<unsigned>(std::time(nullptr))); }
    int Next() override { return std::rand(); }
};

// The system's millisecond counter.
class CSystemTicks final : public CTickSource {
public:
    std::uint32_t GetTickCount() override { return ::GetTickCount(); }
};

// The system's performance counter in microseconds since some moment before
// the first call, for how long work takes. In 64 bits, and divided so that
// it overflows in no machine's uptime. The counter's frequency is fixed at
// boot, so it is asked once.
inline std::int64_t PerformanceCounterMicroseconds() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f;
        return QueryPerformanceFrequency(&f) ? f.QuadPart : 0;
    }();
    LARGE_INTEGER count;
    if (frequency <= 0 || !QueryPerformanceCounter(&count)) return 0;
    return count.QuadPart / frequency * 1000000 + count.QuadPart % frequency * 1000000 / frequency;
}

// Draws and looks straight through a device context, one call per pixel and
// one per filled rectangle. Slow, but exactly what the context shows,
// clipping included.
class CDeviceSurface final : public CPixelSurface {
public:
    explicit CDeviceSurface(CDC& dc) : m_dc(dc) {}
    PixelColor GetPixel(int x, int y) const override { return m_dc.GetPixel(x, y); }
    void SetPixelV(int x, int y, PixelColor c) override { m_dc.SetPixelV(x, y, c); }
    void FillRect(int left, int top, int right, int bottom, PixelColor c) override {
        CBrush brush(c);
        const RECT rect = {left, top, right, bottom};
        m_dc.FillRect(&rect, &brush);
    }

private:
    CDC& m_dc;  // not owned
};
