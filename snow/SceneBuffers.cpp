#include "SceneBuffers.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <utility>

bool CSceneBuffers::Create(int width, int height) {
    m_pCells.reset();
    m_nWidth = 0;
    m_nHeight = 0;
    if (width < 0 || height < 0) return false;

    // Sizes beyond what an array may hold fail like any other allocation that
    // cannot be had (an array new of such a size throws even when nothrow).
    const unsigned long long cells = static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height);
    const unsigned long long maxCells =
        static_cast<unsigned long long>(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(SceneCell);
    if (cells > maxCells) return false;
    const std::size_t count = static_cast<std::size_t>(cells);

    std::unique_ptr<SceneCell[]> buffer(new (std::nothrow) SceneCell[count]());
    if (count > 0 && !buffer) return false;

    m_pCells = std::move(buffer);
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
        PrefetchMemory(&m_pCells[SceneIndex(left, y)]);
        PrefetchMemory(&m_pCells[SceneIndex(right, y)]);
    }
}

void CSceneBuffers::SetBackgroundRow(int y, const PixelColor* colors) {
    SceneCell* cells = m_pCells.get() + SceneIndex(0, y);
    for (int x = 0; x < m_nWidth; ++x) cells[x].background = colors[x];
}
