#pragma once

#include <windows.h>

#include <cstdlib>

#include "snow/PixelSurface.h"
#include "snow/RandomSource.h"
#include "snow/TickSource.h"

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
    explicit CDeviceSurface(HDC hDC) : m_hDC(hDC) {}
    PixelColor GetPixel(int x, int y) const override { return ::GetPixel(m_hDC, x, y); }
    void SetPixelV(int x, int y, PixelColor c) override { ::SetPixelV(m_hDC, x, y, c); }

private:
    HDC m_hDC;  // not owned
};
