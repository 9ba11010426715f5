#include "SceneBuffers.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "BitmapSurface.h"
#include "CellArray.h"

namespace {

template <class TSurface>
void CaptureBackgroundOn(CSceneBuffers& scene, const TSurface& surface) {
    // Nothing to fill, however long the one side: neither a row of it nor a
    // pass over its columns.
    if (scene.Width() == 0 || scene.Height() == 0) return;
    if constexpr (TSurface::kPixelsInMemory) {
        // A band of rows at a time, so that the cells, which lie column by
        // column within a band, are written in the order they lie in.
        const std::size_t width = static_cast<std::size_t>(scene.Width());
        std::vector<PixelColor> rows(width * CSceneBuffers::kBandRows);
        for (int top = 0; top < scene.Height(); top += CSceneBuffers::kBandRows) {
            const int count = std::min(CSceneBuffers::kBandRows, scene.Height() - top);
            for (int r = 0; r < count; ++r) surface.ReadRow(top + r, rows.data() + r * width, scene.Width());
            scene.SetBackgroundBand(top, count, rows.data());
        }
    } else {
        for (int x = 0; x < scene.Width(); ++x)
            for (int y = 0; y < scene.Height(); ++y) scene.SetBackground(x, y, surface.GetPixel(x, y));
    }
}

}  // namespace

bool CSceneBuffers::Create(int width, int height) {
    m_pCells.reset();
    m_nWidth = 0;
    m_nHeight = 0;
    m_nBandCells = 0;
    if (width < 0 || height < 0) return false;
    // Whole bands: the last one's rows below the scene are never looked at.
    const unsigned long long bands = (static_cast<unsigned long long>(height) + kBandRows - 1) >> kBandShift;
    const unsigned long long cells = static_cast<unsigned long long>(width) * bands * kBandRows;
    if (!AllocateCells(m_pCells, cells)) return false;
    m_nWidth = width;
    m_nHeight = height;
    m_nBandCells = static_cast<std::size_t>(width) * kBandRows;
    return true;
}

void CSceneBuffers::Prefetch(int left, int top, int right, int bottom) const {
    left = std::max(left, 0);
    right = std::min(right, m_nWidth - 1);
    top = std::max(top, 0);
    bottom = std::min(bottom, m_nHeight - 1);
    if (left > right || top > bottom) return;
    for (int x = left; x <= right; ++x) {
        // The two ends of the column's span, in a band or two: a span of a
        // few cells lies in one or two cache lines of each.
        PrefetchSpan(&m_pCells[SceneIndex(x, top)], &m_pCells[SceneIndex(x, bottom)]);
    }
}

void CSceneBuffers::SetBackgroundBand(int top, int count, const PixelColor* colors) {
    const std::size_t width = static_cast<std::size_t>(m_nWidth);
    for (int x = 0; x < m_nWidth; ++x) {
        SceneCell* cells = m_pCells.get() + SceneIndex(x, top);
        for (int r = 0; r < count; ++r) cells[r].background = colors[r * width + static_cast<std::size_t>(x)];
    }
}

void CaptureBackground(CSceneBuffers& scene, const CPixelSurface& surface) { CaptureBackgroundOn(scene, surface); }
void CaptureBackground(CSceneBuffers& scene, const CBitmapSurface& surface) { CaptureBackgroundOn(scene, surface); }
