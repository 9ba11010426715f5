#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A colour as the platform's device contexts give it: 0x00BBGGRR.
using PixelColor = std::uint32_t;

// The colour of every flake and of settled snow; the only colour that counts as snow.
constexpr PixelColor kSnowWhite = 0x00FFFFFF;
// What a read outside the surface gives; never snow.
constexpr PixelColor kInvalidPixel = 0xFFFFFFFF;

// Asks the cache for the line that holds p, where the compiler can; only a hint.
inline void PrefetchMemory(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// Asks the cache for the lines from first to last, a span of at most two lines.
inline void PrefetchSpan(const void* first, const void* last) {
    PrefetchMemory(first);
    if ((reinterpret_cast<std::uintptr_t>(first) ^ reinterpret_cast<std::uintptr_t>(last)) >= 64) PrefetchMemory(last);
}

// A surface is where one pass draws and looks: pixel (x, y) of the scene.
class CPixelSurface {
public:
    virtual ~CPixelSurface() = default;
    virtual PixelColor GetPixel(int x, int y) const = 0;     // kInvalidPixel outside
    virtual void SetPixelV(int x, int y, PixelColor c) = 0;  // ignored outside
    // Every pixel of [left, right) x [top, bottom) becomes c, the part outside
    // ignored; one SetPixelV a pixel unless the surface has a faster way.
    virtual void FillRect(int left, int top, int right, int bottom, PixelColor c);

    // Whether the surface's pixels lie in memory, so that the snow may read
    // them in bulk and ask the cache for them ahead. Known through this
    // interface only, a surface is read pixel by pixel.
    static constexpr bool kPixelsInMemory = false;
};

// A surface held in memory, row by row. Owns its pixel array.
class CMemorySurface final : public CPixelSurface {
public:
    CMemorySurface(int width, int height, PixelColor fill = 0);

    PixelColor GetPixel(int x, int y) const override;
    void SetPixelV(int x, int y, PixelColor c) override;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

private:
    bool Contains(int x, int y) const { return x >= 0 && x < m_nWidth && y >= 0 && y < m_nHeight; }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) + static_cast<std::size_t>(x);
    }

    int m_nWidth;                      // pixels; 0 or more
    int m_nHeight;                     // pixels; 0 or more
    std::vector<PixelColor> m_pixels;  // m_nWidth x m_nHeight, row-major
};
