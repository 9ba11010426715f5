#pragma once

#include "PixelSurface.h"
#include "SceneBuffers.h"

class CBitmapSurface;

// Shape codes held in CFlake::m_nShape. Code 0 is accepted everywhere and
// means a Dot; any code outside 0..3 has an empty footprint.
struct FlakeShape {
    enum : int {
        Dot = 1,   // 1 pixel
        Plus = 2,  // 5 pixels
        Ball = 3,  // 21 pixels: a 5 x 5 square without its corners
    };
};

// One pixel of a footprint, as an offset from the flake's pixel position.
struct FootprintCell {
    int dx;
    int dy;  // grows downwards
};

// A shape's pixels in a fixed order of visiting; no offset is more than 2 away.
struct FlakeFootprint {
    const FootprintCell* cells;
    int count;  // 0 for codes outside 0..3
};

// How far a footprint reaches from its centre, in either direction.
constexpr int kFootprintReach = 2;
// How far the footprint of one shape reaches: 0 for a Dot, 1 for a Plus, 2
// for a Ball; 0 for the codes without a footprint.
constexpr int ShapeReach(int shape) {
    return shape == FlakeShape::Plus ? 1 : shape == FlakeShape::Ball ? kFootprintReach : 0;
}

// The cells of the shapes row by row from the top, each row left to right.
inline constexpr FootprintCell kDotCells[] = {{0, 0}};
inline constexpr FootprintCell kPlusRowCells[] = {{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}};
// clang-format off
inline constexpr FootprintCell kBallRowCells[] = {
    {-1, -2}, {0, -2}, {1, -2},
    {-2, -1}, {-1, -1}, {0, -1}, {1, -1}, {2, -1},
    {-2, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 0},
    {-2, 1}, {-1, 1}, {0, 1}, {1, 1}, {2, 1},
    {-1, 2}, {0, 2}, {1, 2},
};
// clang-format on

// visit(cx, cy) for every pixel of the footprint centred at (x, y), in row
// order, with each offset known to the compiler: the loop over the cells
// unrolls into plain arithmetic on x and y.
template <int N, class TVisit>
inline void ForEachCellOf(const FootprintCell (&cells)[N], int x, int y, TVisit&& visit) {
#if defined(__GNUC__)
#pragma GCC unroll 32
#endif
    for (int i = 0; i < N; ++i) visit(x + cells[i].dx, y + cells[i].dy);
}
template <class TVisit>
inline void ForEachFootprintCell(int shape, int x, int y, TVisit&& visit) {
    switch (shape) {
    case 0:
    case FlakeShape::Dot: ForEachCellOf(kDotCells, x, y, visit); return;
    case FlakeShape::Plus: ForEachCellOf(kPlusRowCells, x, y, visit); return;
    case FlakeShape::Ball: ForEachCellOf(kBallRowCells, x, y, visit); return;
    default: return;
    }
}

// The canonical order, in which drawing, stamping, marking and unmarking visit
// the pixels: Plus left, top, right, bottom, centre; Ball column by column.
FlakeFootprint CanonicalFootprint(int shape);
// Row by row from the top, each row left to right: the order of restoring.
FlakeFootprint RowOrderFootprint(int shape);

// +1 on every in-scene occupancy cell of the footprint centred at (x, y).
void MarkFootprint(CSceneBuffers& scene, int x, int y, int shape);
// -1 on every in-scene occupancy cell of the footprint centred at (x, y).
void UnmarkFootprint(CSceneBuffers& scene, int x, int y, int shape);
// Paints every in-scene footprint pixel back from the background snapshot;
// pixels outside the scene are not touched, not even on the surface. One
// overload for any surface, one for a bitmap (FlakeStep.cpp).
void RestoreFootprint(CPixelSurface& dc, const CSceneBuffers& scene, int x, int y, int shape);
void RestoreFootprint(CBitmapSurface& dc, const CSceneBuffers& scene, int x, int y, int shape);
