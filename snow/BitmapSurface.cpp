#include "BitmapSurface.h"

#include <algorithm>

namespace {

bool IsEmptyBitmap(const std::uint32_t* bits, int width, int height, int stride) {
    return bits == nullptr || width <= 0 || height <= 0 || stride < width;
}

}  // namespace

CBitmapSurface::CBitmapSurface(std::uint32_t* bits, int width, int height, int stride)
    : m_pBits(IsEmptyBitmap(bits, width, height, stride) ? nullptr : bits),
      m_nWidth(m_pBits ? width : 0),
      m_nHeight(m_pBits ? height : 0),
      m_nStride(m_pBits ? stride : 0) {
    ResetClip();
}

void CBitmapSurface::SetClip(int left, int top, int right, int bottom) {
    m_nClipLeft = std::max(left, 0);
    m_nClipTop = std::max(top, 0);
    m_nClipRight = std::min(right, m_nWidth);
    m_nClipBottom = std::min(bottom, m_nHeight);
    // An empty clip is held as an empty rectangle at the origin.
    if (m_nClipLeft >= m_nClipRight || m_nClipTop >= m_nClipBottom)
        m_nClipLeft = m_nClipTop = m_nClipRight = m_nClipBottom = 0;
}

void CBitmapSurface::ResetClip() { SetClip(0, 0, m_nWidth, m_nHeight); }

void CBitmapSurface::FillRect(int left, int top, int right, int bottom, PixelColor c) {
    const int x0 = std::max(left, m_nClipLeft);
    const int x1 = std::min(right, m_nClipRight);
    const std::uint32_t pixel = ToBitmapPixel(c);
    for (int y = std::max(top, m_nClipTop); y < std::min(bottom, m_nClipBottom); ++y)
        if (x0 < x1) std::fill(m_pBits + Index(x0, y), m_pBits + Index(x1, y), pixel);
    if (m_pChanges) m_pChanges->MarkRect(x0, std::max(top, m_nClipTop), x1, std::min(bottom, m_nClipBottom));
}

void CBitmapSurface::Prefetch(int left, int top, int right, int bottom) const {
    left = std::max(left, m_nClipLeft);
    right = std::min(right, m_nClipRight - 1);
    if (left > right) return;
    for (int y = std::max(top, m_nClipTop); y <= std::min(bottom, m_nClipBottom - 1); ++y) {
        PrefetchSpan(m_pBits + Index(left, y), m_pBits + Index(right, y));
    }
}

void CBitmapSurface::ReadRow(int y, PixelColor* cells, int count) const {
    if (y < m_nClipTop || y >= m_nClipBottom) {
        std::fill(cells, cells + count, kInvalidPixel);
        return;
    }
    // The part of the row that lies in the clip; the clip is within the bitmap.
    const int x0 = std::min(m_nClipLeft, count);
    const int x1 = std::max(x0, std::min(m_nClipRight, count));
    const std::uint32_t* bits = m_pBits + Index(0, y);
    std::fill(cells, cells + x0, kInvalidPixel);
    for (int x = x0; x < x1; ++x) cells[x] = ToPixelColor(bits[x]);
    std::fill(cells + x1, cells + count, kInvalidPixel);
}
