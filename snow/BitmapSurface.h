#pragma once

#include <cstdint>

#include "PixelSurface.h"
#include "SceneBuffers.h"

// PROVISIONAL: replaced by the snow-speed branch.
class CBitmapSurface final : public CPixelSurface {
public:
    CBitmapSurface(std::uint32_t* bits, int width, int height, int stride)
        : m_pBits(bits), m_nWidth(bits && width > 0 && height > 0 && stride >= width ? width : 0),
          m_nHeight(m_nWidth ? height : 0), m_nStride(stride) { ResetClip(); }
    void SetClip(int left, int top, int right, int bottom) {
        m_nLeft = left < 0 ? 0 : left; m_nTop = top < 0 ? 0 : top;
        m_nRight = right > m_nWidth ? m_nWidth : right; m_nBottom = bottom > m_nHeight ? m_nHeight : bottom;
    }
    void ResetClip() { SetClip(0, 0, m_nWidth, m_nHeight); }
    PixelColor GetPixel(int x, int y) const override {
        if (x < m_nLeft || x >= m_nRight || y < m_nTop || y >= m_nBottom) return kInvalidPixel;
        const std::uint32_t v = m_pBits[y * m_nStride + x];
        return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
    }
    void SetPixelV(int x, int y, PixelColor c) override {
        if (x < m_nLeft || x >= m_nRight || y < m_nTop || y >= m_nBottom) return;
        m_pBits[y * m_nStride + x] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    void FillRect(int left, int top, int right, int bottom, PixelColor c) {
        for (int y = top; y < bottom; ++y) for (int x = left; x < right; ++x) SetPixelV(x, y, c);
    }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
private:
    std::uint32_t* m_pBits; int m_nWidth, m_nHeight, m_nStride;
    int m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
};

inline void CaptureBackground(CSceneBuffers& scene, const CPixelSurface& surface) {
    for (int x = 0; x < scene.Width(); ++x)
        for (int y = 0; y < scene.Height(); ++y) scene.SetBackground(x, y, surface.GetPixel(x, y));
}
