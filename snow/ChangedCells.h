#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// A rectangle of pixels, [left, right) x [top, bottom).
struct PixelRect {
    int left, top, right, bottom;
    bool operator==(const PixelRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// Which parts of a picture have been written since they were last shown, in
// cells of kCellWidth x kCellHeight pixels, and the few rectangles that show
// them at the least cost. Owns its cells.
class CChangedCells {
public:
    static constexpr int kCellShiftX = 5;  // cells 32 pixels wide
    static constexpr int kCellShiftY = 3;  // and 8 rows high
    static constexpr int kCellWidth = 1 << kCellShiftX;
    static constexpr int kCellHeight = 1 << kCellShiftY;
    // What one more rectangle costs to show, counted in pixels copied: the
    // platform's blit has a fixed cost of about that many pixels' worth, so a
    // gap narrower than that is cheaper to copy than to skip.
    static constexpr int kRectCostPixels = 6144;

    // Cells for a width x height picture, none of them changed; none at all
    // for a size that is not positive. False, leaving the cells and their
    // size as they were, when there is no memory for them.
    bool Create(int width, int height);

    // (x, y) must lie in the picture.
    void Mark(int x, int y) {
        m_cells[static_cast<std::size_t>(y >> kCellShiftY) * m_nColumns + static_cast<std::size_t>(x >> kCellShiftX)] =
            true;
    }
    // The part of [left, right) x [top, bottom) that lies in the picture.
    void MarkRect(int left, int top, int right, int bottom);
    // The square of pixels no more than `reach` from (x, y), which must lie
    // wholly in the picture. One no larger than a cell touches no cells but
    // its corners': inline, where MarkRect is a call and a fill a band, twice
    // in every flake's step.
    void MarkSquare(int x, int y, int reach) {
        if (2 * reach + 1 > kCellWidth || 2 * reach + 1 > kCellHeight) {
            MarkRect(x - reach, y - reach, x + reach + 1, y + reach + 1);
            return;
        }
        Mark(x - reach, y - reach);
        Mark(x + reach, y - reach);
        Mark(x - reach, y + reach);
        Mark(x + reach, y + reach);
    }

    // Rectangles, within the picture, that together cover every changed cell:
    // neighbouring runs of a band of cells joined where the gap between them
    // costs less than a rectangle, bands with the same runs joined, and the
    // whole picture instead when that costs less. Empty when nothing changed.
    // Forgets the changes.
    void Gather(std::vector<PixelRect>& rects);
    void Clear();

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // The most rectangles a gather can give: one per cell.
    std::size_t MostRects() const { return static_cast<std::size_t>(m_nColumns) * static_cast<std::size_t>(m_nRows); }

private:
    int m_nWidth = 0;    // pixels
    int m_nHeight = 0;   // pixels
    int m_nColumns = 0;  // cells across
    int m_nRows = 0;     // bands of cells down
    // m_nColumns x m_nRows, true where changed. Not bytes: a store of a byte
    // may alias anything, and the compiler would reload the surface's fields
    // after every pixel written.
    std::unique_ptr<bool[]> m_cells;
};
