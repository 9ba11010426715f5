#include "SceneBuffers.h"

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
