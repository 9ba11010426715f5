#include "SceneBuffers.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <utility>

bool CSceneBuffers::Create(int width, int height) {
    m_pBackground.reset();
    m_pOccupancy.reset();
    m_nWidth = 0;
    m_nHeight = 0;
    if (width < 0 || height < 0) return false;

    // Sizes beyond what an array may hold fail like any other allocation that
    // cannot be had (an array new of such a size throws even when nothrow).
    const unsigned long long cells = static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height);
    const unsigned long long maxCells =
        static_cast<unsigned long long>(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(PixelColor);
    if (cells > maxCells) return false;
    const std::size_t count = static_cast<std::size_t>(cells);

    std::unique_ptr<PixelColor[]> background(new (std::nothrow) PixelColor[count]());
    std::unique_ptr<std::int32_t[]> occupancy(new (std::nothrow) std::int32_t[count]());
    if (count > 0 && (!background || !occupancy)) return false;

    m_pBackground = std::move(background);
    m_pOccupancy = std::move(occupancy);
    m_nWidth = width;
    m_nHeight = height;
    return true;
}

void CSceneBuffers::Prefetch(int left, int top, int right, int bottom) const {
    left = std::max(left, 0);
    right = std::min(right, m_nWidth - 1);
    if (left > right) return;
    for (int y = std::max(top, 0); y <= std::min(bottom, m_nHeight - 1); ++y) {
        // The two ends of the row's span: a span of a few cells lies in one
        // or two cache lines.
        PrefetchMemory(&m_pBackground[SceneIndex(left, y)]);
        PrefetchMemory(&m_pBackground[SceneIndex(right, y)]);
        PrefetchMemory(&m_pOccupancy[SceneIndex(left, y)]);
        PrefetchMemory(&m_pOccupancy[SceneIndex(right, y)]);
    }
}
