#include "PixelSurface.h"

namespace {

int NonNegative(int n) { return n < 0 ? 0 : n; }

}  // namespace

CMemorySurface::CMemorySurface(int width, int height, PixelColor fill)
    : m_nWidth(NonNegative(width)),
      m_nHeight(NonNegative(height)),
      m_pixels(static_cast<std::size_t>(m_nWidth) * static_cast<std::size_t>(m_nHeight), fill) {}

PixelColor CMemorySurface::GetPixel(int x, int y) const {
    if (!Contains(x, y)) return kInvalidPixel;
    return m_pixels[Index(x, y)];
}

void CMemorySurface::SetPixelV(int x, int y, PixelColor c) {
    if (!Contains(x, y)) return;
    m_pixels[Index(x, y)] = c;
}
