#include "FlakeShape.h"

namespace {

constexpr FootprintCell kPlusCanonical[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}, {0, 0}};

// The Ball's cells, one line of the shape to a line.
// clang-format off
constexpr FootprintCell kBallCanonical[] = {
    {-2, -1}, {-2, 0}, {-2, 1},
    {-1, -2}, {-1, -1}, {-1, 0}, {-1, 1}, {-1, 2},
    {0, -2}, {0, -1}, {0, 0}, {0, 1}, {0, 2},
    {1, -2}, {1, -1}, {1, 0}, {1, 1}, {1, 2},
    {2, -1}, {2, 0}, {2, 1},
};
// clang-format on

template <int N>
constexpr FlakeFootprint Footprint(const FootprintCell (&cells)[N]) {
    return {cells, N};
}

// +1 (kMark) or -1 on every in-scene occupancy cell of the footprint centred
// at (x, y); a footprint wholly in the scene needs no test per cell.
template <bool kMark>
void CountFootprint(CSceneBuffers& scene, int x, int y, int shape) {
    const FlakeFootprint footprint = CanonicalFootprint(shape);
    const SquareReach reach = scene.ReachOfSquare(x, y, kFootprintReach);
    if (reach == SquareReach::None) return;
    for (int i = 0; i < footprint.count; ++i) {
        const int cx = x + footprint.cells[i].dx;
        const int cy = y + footprint.cells[i].dy;
        if (reach == SquareReach::Whole) {
            if constexpr (kMark)
                scene.IncOccupancyInScene(cx, cy);
            else
                scene.DecOccupancyInScene(cx, cy);
        } else {
            if constexpr (kMark)
                scene.IncOccupancy(cx, cy);
            else
                scene.DecOccupancy(cx, cy);
        }
    }
}

}  // namespace

FlakeFootprint CanonicalFootprint(int shape) {
    switch (shape) {
    case 0:
    case FlakeShape::Dot: return Footprint(kDotCells);
    case FlakeShape::Plus: return Footprint(kPlusCanonical);
    case FlakeShape::Ball: return Footprint(kBallCanonical);
    default: return {nullptr, 0};
    }
}

FlakeFootprint RowOrderFootprint(int shape) {
    switch (shape) {
    case 0:
    case FlakeShape::Dot: return Footprint(kDotCells);
    case FlakeShape::Plus: return Footprint(kPlusRowCells);
    case FlakeShape::Ball: return Footprint(kBallRowCells);
    default: return {nullptr, 0};
    }
}

void MarkFootprint(CSceneBuffers& scene, int x, int y, int shape) { CountFootprint<true>(scene, x, y, shape); }

void UnmarkFootprint(CSceneBuffers& scene, int x, int y, int shape) { CountFootprint<false>(scene, x, y, shape); }
