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
        std::vector<PixelColor> row(static_cast<std::size_t>(scene.Width()));
        for (int y = 0; y < scene.Height(); ++y) {
            surface.ReadRow(y, row.data(), scene.Width());
            scene.SetBackgroundRow(y, row.data());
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
    if (width < 0 || height < 0) return false;
    const unsigned long long cells = static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height);
    if (!AllocateCells(m_pCells, cells)) return false;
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
        PrefetchSpan(&m_pCells[SceneIndex(left, y)], &m_pCells[SceneIndex(right, y)]);
    }
}

void CSceneBuffers::SetBackgroundRow(int y, const PixelColor* colors) {
    SceneCell* cells = m_pCells.get() + SceneIndex(0, y);
    for (int x = 0; x < m_nWidth; ++x) cells[x].background = colors[x];
}

void CaptureBackground(CSceneBuffers& scene, const CPixelSurface& surface) { CaptureBackgroundOn(scene, surface); }
void CaptureBackground(CSceneBuffers& scene, const CBitmapSurface& surface) { CaptureBackgroundOn(scene, surface); }
