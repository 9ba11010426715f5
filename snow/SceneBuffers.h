#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "PixelSurface.h"

// What the simulation remembers about each pixel of one scene: the background
// snapshot (the colour a pixel shows when no moving flake covers it) and the
// occupancy grid (how many moving flakes are drawn over it). Both are row-major,
// cell (x, y) at x + y * width, and every access is tested against the scene.
// Owns both buffers; releases them when destroyed or re-created.
class CSceneBuffers {
public:
    CSceneBuffers() = default;
    CSceneBuffers(const CSceneBuffers&) = delete;
    CSceneBuffers& operator=(const CSceneBuffers&) = delete;

    // Makes a width x height scene with every background cell 0 and every
    // occupancy cell 0. False, leaving an empty 0 x 0 scene, when the size is
    // negative or the buffers cannot be allocated.
    bool Create(int width, int height);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    // Signed comparisons on all four edges, so a pixel left or right of the
    // scene never reaches a cell of a neighbouring row.
    bool InScene(int x, int y) const { return x >= 0 && x < m_nWidth && y >= 0 && y < m_nHeight; }
    // The cell of an in-scene pixel.
    std::size_t SceneIndex(int x, int y) const {
        return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth);
    }

    void IncOccupancy(int x, int y) {
        if (InScene(x, y)) ++m_pOccupancy[SceneIndex(x, y)];
    }
    void DecOccupancy(int x, int y) {
        if (InScene(x, y)) --m_pOccupancy[SceneIndex(x, y)];
    }
    // 0 outside the scene, which has no cells.
    std::int32_t Occupancy(int x, int y) const { return InScene(x, y) ? m_pOccupancy[SceneIndex(x, y)] : 0; }

    // Whether colour c, read from the surface at (x, y), is snow at rest:
    // exactly white and covered by no moving flake.
    bool IsRestingSnow(PixelColor c, int x, int y) const { return c == kSnowWhite && Occupancy(x, y) == 0; }

    // kInvalidPixel outside the scene.
    PixelColor Background(int x, int y) const {
        return InScene(x, y) ? m_pBackground[SceneIndex(x, y)] : kInvalidPixel;
    }
    // Ignored outside the scene.
    void SetBackground(int x, int y, PixelColor c) {
        if (InScene(x, y)) m_pBackground[SceneIndex(x, y)] = c;
    }
    // Asks the cache for the cells of columns left..right in rows top..bottom,
    // of both buffers, so that a step that comes later finds them there. Only
    // a hint: nothing is read, and the parts outside the scene are left out.
    void Prefetch(int left, int top, int right, int bottom) const;

    // Row y of the background snapshot, Width() cells, for bulk copies; y must lie in the scene.
    PixelColor* BackgroundRow(int y) { return m_pBackground.get() + SceneIndex(0, y); }

private:
    int m_nWidth = 0;                              // pixels
    int m_nHeight = 0;                             // pixels
    std::unique_ptr<PixelColor[]> m_pBackground;   // width x height colours; null for an empty scene
    std::unique_ptr<std::int32_t[]> m_pOccupancy;  // width x height counts, never negative
};
