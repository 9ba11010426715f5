#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "PixelSurface.h"

class CBitmapSurface;

// What the simulation remembers about each pixel of one scene: the background
// snapshot (the colour a pixel shows when no moving flake covers it) and the
// occupancy grid (how many moving flakes are drawn over it). Both lie in bands
// of rows (SceneIndex), and every access is tested against the scene.
// Owns both buffers; releases them when destroyed or re-created.

// How much of a square of pixels lies in a scene.
enum class SquareReach {
    None,   // no pixel of it: nothing to look at or change
    Whole,  // every pixel of it: no cell of it needs a test
    Part,   // some: each cell is tested on its own
};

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
    // The cells lie in bands of kBandRows rows, each band column by column,
    // so that the few rows around a flake lie together: a footprint's cells
    // fill a few lines of one or two pages, where rows of a whole scene's
    // width would put each of its rows on a page of its own.
    static constexpr int kBandShift = 6;
    static constexpr int kBandRows = 1 << kBandShift;
    // The cell of an in-scene pixel.
    std::size_t SceneIndex(int x, int y) const {
        return static_cast<std::size_t>(y >> kBandShift) * m_nBandCells + (static_cast<std::size_t>(x) << kBandShift) +
               static_cast<std::size_t>(y & (kBandRows - 1));
    }
    // Whether rows y - above .. y + below lie in the band of row y (y in the
    // scene): then the cell of (x + dx, y + dy) is SceneIndex(x, y) + CellStep(dx, dy).
    static bool BandHolds(int y, int above, int below) {
        const int row = y & (kBandRows - 1);
        return row >= above && row + below < kBandRows;
    }
    static std::ptrdiff_t CellStep(int dx, int dy) { return static_cast<std::ptrdiff_t>(dx) * kBandRows + dy; }

    // A pixel's background colour and its occupancy side by side, so that a
    // step that looks at both finds them in one cache line.
    struct SceneCell {
        PixelColor background;
        std::int32_t occupancy;  // never negative
    };
    // The cell at a SceneIndex, for a pass that reaches its neighbours by CellStep.
    SceneCell& CellAt(std::size_t index) { return m_pCells[index]; }

    // The square of pixels no more than `reach` (not negative) from (x, y) in
    // either direction. A settle row far below the scene may lie near the int
    // limits, so no edge is computed as x + reach: every comparison is one of
    // two ints that cannot overflow, where 64 bits would take the 32-bit
    // build two instructions each, three times in every flake's step.
    SquareReach ReachOfSquare(int x, int y, int reach) const {
        if (m_nWidth == 0 || m_nHeight == 0 || x < -reach || y < -reach || (x >= m_nWidth && x - m_nWidth >= reach) ||
            (y >= m_nHeight && y - m_nHeight >= reach))
            return SquareReach::None;
        if (x >= reach && x < m_nWidth - reach && y >= reach && y < m_nHeight - reach) return SquareReach::Whole;
        return SquareReach::Part;
    }

    // The cell operations below without the test, for pixels known to lie in
    // the scene (within a square that ReachOfSquare found Whole).
    void IncOccupancyInScene(int x, int y) { ++m_pCells[SceneIndex(x, y)].occupancy; }
    void DecOccupancyInScene(int x, int y) { --m_pCells[SceneIndex(x, y)].occupancy; }
    PixelColor BackgroundInScene(int x, int y) const { return m_pCells[SceneIndex(x, y)].background; }
    void SetBackgroundInScene(int x, int y, PixelColor c) { m_pCells[SceneIndex(x, y)].background = c; }

    void IncOccupancy(int x, int y) {
        if (InScene(x, y)) ++m_pCells[SceneIndex(x, y)].occupancy;
    }
    void DecOccupancy(int x, int y) {
        if (InScene(x, y)) --m_pCells[SceneIndex(x, y)].occupancy;
    }
    // 0 outside the scene, which has no cells.
    std::int32_t Occupancy(int x, int y) const { return InScene(x, y) ? m_pCells[SceneIndex(x, y)].occupancy : 0; }

    // Whether colour c, read from the surface at (x, y), is snow at rest:
    // exactly white and covered by no moving flake.
    bool IsRestingSnow(PixelColor c, int x, int y) const { return c == kSnowWhite && Occupancy(x, y) == 0; }

    // kInvalidPixel outside the scene.
    PixelColor Background(int x, int y) const {
        return InScene(x, y) ? m_pCells[SceneIndex(x, y)].background : kInvalidPixel;
    }
    // Ignored outside the scene.
    void SetBackground(int x, int y, PixelColor c) {
        if (InScene(x, y)) m_pCells[SceneIndex(x, y)].background = c;
    }
    // Asks the cache for the cells of columns left..right in rows top..bottom,
    // so that a step that comes later finds them there. Only a hint: nothing
    // is read, and the parts outside the scene are left out.
    void Prefetch(int left, int top, int right, int bottom) const;

    // Rows top .. top + count - 1 of the background snapshot from count rows
    // of Width() colours each, in bulk: the rows of one band, top its first
    // (a multiple of kBandRows), all in the scene.
    void SetBackgroundBand(int top, int count, const PixelColor* colors);

private:
    int m_nWidth = 0;                       // pixels
    int m_nHeight = 0;                      // pixels
    std::size_t m_nBandCells = 0;           // cells of a band: width x kBandRows
    std::unique_ptr<SceneCell[]> m_pCells;  // width x height cells; null for an empty scene
};

// Fills the background snapshot from the surface: every in-scene cell (x, y)
// receives surface.GetPixel(x, y). A bitmap is read row by row in bulk; any
// other surface column by column, one call per pixel.
void CaptureBackground(CSceneBuffers& scene, const CPixelSurface& surface);
void CaptureBackground(CSceneBuffers& scene, const CBitmapSurface& surface);
