#pragma once

#include <windows.h>

#include <cstdlib>

#include "snow/PixelSurface.h"
#include "snow/RandomSource.h"
#include "snow/TickSource.h"
#include "winlib/Dc.h"

// The runtime's generator, which on this platform has exactly the 0..32767 range.
class CRuntimeRandom final : public CRandomSource {
public:
    int Next() override { return std::rand(); }
};

// The system's millisecond counter.
class CSystemTicks final : public CTickSource {
public:
    std::uint32_t GetTickCount() override { return ::GetTickCount(); }
};

// Draws and looks straight through a device context, one call per pixel.
// Slow, but exactly what the context shows, clipping included.
class CDeviceSurface final : public CPixelSurface {
public:
    explicit CDeviceSurface(CDC& dc) : m_dc(dc) {}
    PixelColor GetPixel(int x, int y) const override { return m_dc.GetPixel(x, y); }
    void SetPixelV(int x, int y, PixelColor c) override { m_dc.SetPixelV(x, y, c); }

private:
    CDC& m_dc;  // not owned
};
