#include "FlakeShape.h"

namespace {

constexpr FootprintCell kDotCells[] = {{0, 0}};

constexpr FootprintCell kPlusCanonical[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}, {0, 0}};
constexpr FootprintCell kPlusRows[] = {{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}};

// The Ball's cells, one line of the shape to a line.
// clang-format off
constexpr FootprintCell kBallCanonical[] = {
    {-2, -1}, {-2, 0}, {-2, 1},
    {-1, -2}, {-1, -1}, {-1, 0}, {-1, 1}, {-1, 2},
    {0, -2}, {0, -1}, {0, 0}, {0, 1}, {0, 2},
    {1, -2}, {1, -1}, {1, 0}, {1, 1}, {1, 2},
    {2, -1}, {2, 0}, {2, 1},
};
constexpr FootprintCell kBallRows[] = {
    {-1, -2}, {0, -2}, {1, -2},
    {-2, -1}, {-1, -1}, {0, -1}, {1, -1}, {2, -1},
    {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0},
    {-2, 1}, {-1, 1}, {0, 1}, {1, 1}, {2, 1},
    {-1, 2}, {0, 2}, {1, 2},
};
// clang-format on

template <int N>
constexpr FlakeFootprint Footprint(const FootprintCell (&cells)[N]) {
    return {cells, N};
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
    case FlakeShape::Plus: return Footprint(kPlusRows);
    case FlakeShape::Ball: return Footprint(kBallRows);
    default: return {nullptr, 0};
    }
}

void MarkFootprint(CSceneBuffers& scene, int x, int y, int shape) {
    const FlakeFootprint footprint = CanonicalFootprint(shape);
    switch (scene.ReachOfSquare(x, y, kFootprintReach)) {
    case SquareReach::None: return;
    case SquareReach::Whole:
        for (int i = 0; i < footprint.count; ++i)
            scene.IncOccupancyInScene(x + footprint.cells[i].dx, y + footprint.cells[i].dy);
        return;
    case SquareReach::Part:
        for (int i = 0; i < footprint.count; ++i)
            scene.IncOccupancy(x + footprint.cells[i].dx, y + footprint.cells[i].dy);
        return;
    }
}

void UnmarkFootprint(CSceneBuffers& scene, int x, int y, int shape) {
    const FlakeFootprint footprint = CanonicalFootprint(shape);
    switch (scene.ReachOfSquare(x, y, kFootprintReach)) {
    case SquareReach::None: return;
    case SquareReach::Whole:
        for (int i = 0; i < footprint.count; ++i)
            scene.DecOccupancyInScene(x + footprint.cells[i].dx, y + footprint.cells[i].dy);
        return;
    case SquareReach::Part:
        for (int i = 0; i < footprint.count; ++i)
            scene.DecOccupancy(x + footprint.cells[i].dx, y + footprint.cells[i].dy);
        return;
    }
}
