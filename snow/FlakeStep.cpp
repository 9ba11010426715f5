// A flake's step on a surface: the step, the landing rules, the drawing and
// restoring of footprints, and the stepping pass over an array of flakes. Each
// is written once, as a template over the surface type, and published as two
// plain overloads, so that a surface of any type binds to one of them as it
// is: CPixelSurface, any surface through its virtual calls, and CBitmapSurface,
// whose inline calls reach the bits. They are compiled here, in one unit and
// nowhere else, so that the pass, the step, the landing and the drawing reach
// one another and a bitmap's pixels without a call.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "BitmapSurface.h"
#include "Flake.h"
#include "FlakeShape.h"
#include "Sine.h"

namespace {

template <class TSurface>
void RestoreFootprintOn(TSurface& dc, const CSceneBuffers& scene, int x, int y, int shape) {
    const FlakeFootprint footprint = RowOrderFootprint(shape);
    switch (scene.ReachOfSquare(x, y, kFootprintReach)) {
    case SquareReach::None: return;
    case SquareReach::Whole:
        if constexpr (TSurface::kPixelsInMemory) {
            if (dc.ClipHoldsSquare(x, y, kFootprintReach)) {
                for (int i = 0; i < footprint.count; ++i) {
                    const int cx = x + footprint.cells[i].dx;
                    const int cy = y + footprint.cells[i].dy;
                    dc.SetPixelInClip(cx, cy, scene.BackgroundInScene(cx, cy));
                }
                dc.MarkSquareWritten(x, y, kFootprintReach);
                return;
            }
        }
        for (int i = 0; i < footprint.count; ++i) {
            const int cx = x + footprint.cells[i].dx;
            const int cy = y + footprint.cells[i].dy;
            dc.SetPixelV(cx, cy, scene.BackgroundInScene(cx, cy));
        }
        return;
    case SquareReach::Part:
        for (int i = 0; i < footprint.count; ++i) {
            const int cx = x + footprint.cells[i].dx;
            const int cy = y + footprint.cells[i].dy;
            if (scene.InScene(cx, cy)) dc.SetPixelV(cx, cy, scene.Background(cx, cy));
        }
        return;
    }
}

template <class TSurface>
void DrawShapeOn(TSurface& dc, int x, int y, int shape, CSceneBuffers& scene, int stamp) {
    const FlakeFootprint footprint = CanonicalFootprint(shape);
    bool drawn = false;
    if constexpr (TSurface::kPixelsInMemory) {
        if (dc.ClipHoldsSquare(x, y, kFootprintReach)) {
            for (int i = 0; i < footprint.count; ++i)
                dc.SetPixelInClip(x + footprint.cells[i].dx, y + footprint.cells[i].dy, kSnowWhite);
            dc.MarkSquareWritten(x, y, kFootprintReach);
            drawn = true;
        }
    }
    if (!drawn)
        for (int i = 0; i < footprint.count; ++i)
            dc.SetPixelV(x + footprint.cells[i].dx, y + footprint.cells[i].dy, kSnowWhite);
    if (stamp != 1) return;
    switch (scene.ReachOfSquare(x, y, kFootprintReach)) {
    case SquareReach::None: return;
    case SquareReach::Whole:
        for (int i = 0; i < footprint.count; ++i)
            scene.SetBackgroundInScene(x + footprint.cells[i].dx, y + footprint.cells[i].dy, kSnowWhite);
        return;
    case SquareReach::Part:
        for (int i = 0; i < footprint.count; ++i)
            scene.SetBackground(x + footprint.cells[i].dx, y + footprint.cells[i].dy, kSnowWhite);
        return;
    }
}

// Where the square of reach 2 around (x, y) lies wholly in the scene and in
// a bitmap's clip, as nearly always: visit(cell, pixel) for the scene cell and
// the stored pixel of every pixel of the footprint, in one unrolled pass, then
// the square recorded as written; true. The footprint's pixels are distinct,
// so what one visit does cannot change what another sees. False elsewhere,
// and having done nothing. Both are reached from the centre's by steps the
// compiler knows, through pointers held locally: a store of a pixel or a
// count could otherwise alias the buffers' own fields, which the 32-bit build
// would load again after every store.
template <class TVisit>
bool VisitFootprintWhollyInside(CBitmapSurface& dc, CSceneBuffers& scene, int x, int y, int shape, TVisit&& visit) {
    if (scene.ReachOfSquare(x, y, kFootprintReach) != SquareReach::Whole || !dc.ClipHoldsSquare(x, y, kFootprintReach))
        return false;
    std::uint32_t* const centrePixel = &dc.PixelInClip(x, y);
    const std::ptrdiff_t stride = dc.Stride();
    const auto pixelOf = [&](int cx, int cy) -> std::uint32_t& { return centrePixel[(cy - y) * stride + (cx - x)]; };
    if (CSceneBuffers::BandHolds(y, kFootprintReach, kFootprintReach)) {
        // Within one band every cell lies a fixed step from the centre's.
        CSceneBuffers::SceneCell* const centreCell = &scene.CellAt(scene.SceneIndex(x, y));
        ForEachFootprintCell(shape, x, y, [&](int cx, int cy) {
            visit(centreCell[CSceneBuffers::CellStep(cx - x, cy - y)], pixelOf(cx, cy));
        });
    } else {
        ForEachFootprintCell(shape, x, y,
                             [&](int cx, int cy) { visit(scene.CellAt(scene.SceneIndex(cx, cy)), pixelOf(cx, cy)); });
    }
    dc.MarkSquareWritten(x, y, kFootprintReach);
    return true;
}

// The erasing of the footprint drawn at (x, y): its occupancy marks taken
// off, then its pixels painted back from the background snapshot; both in
// one pass where the footprint lies wholly inside.
template <class TSurface>
void EraseFootprintOn(TSurface& dc, CSceneBuffers& scene, int x, int y, int shape) {
    // Nothing drawn, or drawn wholly off the scene: no cell to unmark and no
    // pixel to restore, decided once rather than by each part below.
    if (scene.ReachOfSquare(x, y, kFootprintReach) == SquareReach::None) return;
    if constexpr (TSurface::kPixelsInMemory) {
        if (VisitFootprintWhollyInside(dc, scene, x, y, shape,
                                       [](CSceneBuffers::SceneCell& cell, std::uint32_t& pixel) {
                                           --cell.occupancy;
                                           pixel = CBitmapSurface::ToBitmapPixel(cell.background);
                                       }))
            return;
    }
    UnmarkFootprint(scene, x, y, shape);
    RestoreFootprintOn(dc, scene, x, y, shape);
}

// The drawing of a moving flake at (x, y): its occupancy marked, then its
// pixels white; in one pass where the footprint lies wholly inside.
template <class TSurface>
void DrawMovingFlakeOn(TSurface& dc, CSceneBuffers& scene, int x, int y, int shape) {
    if constexpr (TSurface::kPixelsInMemory) {
        if (VisitFootprintWhollyInside(dc, scene, x, y, shape,
                                       [](CSceneBuffers::SceneCell& cell, std::uint32_t& pixel) {
                                           ++cell.occupancy;
                                           pixel = CBitmapSurface::ToBitmapPixel(kSnowWhite);
                                       }))
            return;
    }
    MarkFootprint(scene, x, y, shape);
    DrawShapeOn(dc, x, y, shape, scene, 0);
}

}  // namespace

// The colours a landing looks at, read from the surface and tested against
// the occupancy grid as the rules consult them.
template <class TSurface>
class CFlake::CLandingView {
public:
    CLandingView(const TSurface& dc, const CSceneBuffers& scene) : m_dc(dc), m_scene(scene) {}

    bool IsSnow(int x, int y) const { return m_scene.IsRestingSnow(m_dc.GetPixel(x, y), x, y); }

    // On the surface and not white: ground a flake can push off from.
    bool IsSolidGround(int x, int y) const {
        const PixelColor c = m_dc.GetPixel(x, y);
        return c != kSnowWhite && c != kInvalidPixel;
    }

private:
    const TSurface& m_dc;
    const CSceneBuffers& m_scene;
};

template <class TSurface>
LandingRule CFlake::FirstLandingRuleOn(const TSurface& dc, const CSceneBuffers& scene) const {
    const CLandingView<TSurface> view(dc, scene);
    const int height = scene.Height();
    const int shape = LandingShape();
    const int x = m_px;
    const int y = m_py;

    switch (shape) {
    case FlakeShape::Dot:
        if (view.IsSnow(x, y + 1)) return LandingRule::DotOnSnowBelow;
        if (view.IsSnow(x, y)) return LandingRule::DotIntoSnow;
        break;
    case FlakeShape::Plus:
        if (view.IsSnow(x - 1, y + 1) && view.IsSnow(x + 1, y + 1)) return LandingRule::PlusOnSnowBelowArms;
        if (view.IsSnow(x - 1, y) && view.IsSnow(x + 1, y)) return LandingRule::PlusBetweenSnow;
        break;
    case FlakeShape::Ball:
        if (view.IsSnow(x - 2, y + 2) && view.IsSnow(x - 1, y + 2) && view.IsSnow(x + 1, y + 2) &&
            view.IsSnow(x + 2, y + 2))
            return LandingRule::BallOnSnowTwoRowsDown;
        if (view.IsSnow(x - 2, y + 1) && view.IsSnow(x + 2, y + 1)) return LandingRule::BallBetweenSnowOneRowDown;
        if (view.IsSnow(x - 2, y) && view.IsSnow(x + 2, y)) return LandingRule::BallBetweenSnow;
        if (view.IsSnow(x, y + 3) && view.IsSnow(x - 2, y + 2) && view.IsSnow(x + 2, y + 2))
            return LandingRule::BallOverGap;
        break;
    default: break;
    }

    if (m_vx >= 0) {
        if (view.IsSnow(m_drawnX + 1, m_drawnY) && view.IsSolidGround(m_drawnX, m_drawnY + 1))
            return LandingRule::BounceOffSnowOnTheRight;
    } else {
        if (view.IsSnow(m_drawnX - 1, m_drawnY) && view.IsSolidGround(m_drawnX, m_drawnY + 1))
            return LandingRule::BounceOffSnowOnTheLeft;
    }

    // In 64 bits: a scene may be as tall as an int allows.
    const std::int64_t belowScene = std::int64_t{height} + kBelowSceneMargin;
    if (y > belowScene) return LandingRule::SettleOnBottomRow;
    if (m_drawnY > belowScene) return LandingRule::RetireDrawnBelow;
    if (shape == FlakeShape::Plus && y > height - 2) return LandingRule::PlusAtBottomEdge;
    if (shape == FlakeShape::Ball && y > height - 4) return LandingRule::BallAtBottomEdge;
    return LandingRule::KeepFalling;
}

template <class TSurface>
LandingOutcome CFlake::LandOn(TSurface& dc, CSceneBuffers& scene) {
    const int height = scene.Height();
    switch (FirstLandingRuleOn(dc, scene)) {
    case LandingRule::BounceOffSnowOnTheRight:
    case LandingRule::BounceOffSnowOnTheLeft: Bounce(scene.Width(), height); return LandingOutcome::Bounced;
    case LandingRule::SettleOnBottomRow:
        // Halfway between the old and the new column, the lowest row of the
        // footprint on the scene's last row. In 64 bits: a negative code
        // would overflow; codes outside 0..3 draw nothing.
        Settle(dc, scene, (m_drawnX + m_px) / 2,
               static_cast<int>(std::clamp<std::int64_t>(std::int64_t{height} - LandingShape(), INT_MIN, INT_MAX)));
        return LandingOutcome::Settled;
    case LandingRule::RetireDrawnBelow: m_bRespawn = 1; return LandingOutcome::Retired;
    case LandingRule::KeepFalling: return LandingOutcome::Falling;
    case LandingRule::DotOnSnowBelow:
    case LandingRule::PlusOnSnowBelowArms:
    case LandingRule::PlusBetweenSnow:
    case LandingRule::BallOnSnowTwoRowsDown:
    case LandingRule::BallBetweenSnowOneRowDown:
    case LandingRule::BallBetweenSnow:
    case LandingRule::DotIntoSnow:
    case LandingRule::BallOverGap:
    case LandingRule::PlusAtBottomEdge:
    case LandingRule::BallAtBottomEdge: break;
    }
    Settle(dc, scene, m_px, m_py);
    return LandingOutcome::Settled;
}

template <class TSurface>
void CFlake::Settle(TSurface& dc, CSceneBuffers& scene, int x, int y) {
    DrawShapeOn(dc, x, y, m_nShape, scene, 1);
    m_bRespawn = 1;
}

template <class TSurface>
void CFlake::StepOn(TSurface& dc, CSceneBuffers& scene, CRandomSource& random) {
    if (DueToRespawn()) RespawnForStep(scene.Width(), random);
    Wobble(scene.Width(), scene.Height());
    StepFromWobbledOn(dc, scene);
}

template <class TSurface>
void CFlake::StepFromWobbledOn(TSurface& dc, CSceneBuffers& scene) {
    const int width = scene.Width();

    EraseFootprintOn(dc, scene, m_drawnX, m_drawnY, m_nShape);

    // In 64 bits: a scene may be as wide as an int allows.
    if (m_px < -kOffSceneMargin || m_py < -kOffSceneMargin || m_px > std::int64_t{width} + kOffSceneMargin) {
        m_drawnX = kNothingDrawn;
        m_drawnY = kNothingDrawn;
        return;
    }

    switch (LandOn(dc, scene)) {
    case LandingOutcome::Settled:
    case LandingOutcome::Retired: return;
    case LandingOutcome::Falling:
        // Still on the row where it was drawn: lift it a little, seen from the next step on.
        if (m_py == m_drawnY) m_y = m_y - 0.001;
        break;
    case LandingOutcome::Bounced: break;
    }

    DrawMovingFlakeOn(dc, scene, m_px, m_py, m_nShape);
    m_drawnX = m_px;
    m_drawnY = m_py;
}

void RestoreFootprint(CPixelSurface& dc, const CSceneBuffers& scene, int x, int y, int shape) {
    RestoreFootprintOn(dc, scene, x, y, shape);
}
void RestoreFootprint(CBitmapSurface& dc, const CSceneBuffers& scene, int x, int y, int shape) {
    RestoreFootprintOn(dc, scene, x, y, shape);
}

void CFlake::DrawShape(CPixelSurface& dc, int x, int y, int shape, CSceneBuffers& scene, int stamp) {
    DrawShapeOn(dc, x, y, shape, scene, stamp);
}
void CFlake::DrawShape(CBitmapSurface& dc, int x, int y, int shape, CSceneBuffers& scene, int stamp) {
    DrawShapeOn(dc, x, y, shape, scene, stamp);
}

void CFlake::Step(CPixelSurface& dc, CSceneBuffers& scene, CRandomSource& random) { StepOn(dc, scene, random); }
void CFlake::Step(CBitmapSurface& dc, CSceneBuffers& scene, CRandomSource& random) { StepOn(dc, scene, random); }
void CFlake::StepFromWobbled(CPixelSurface& dc, CSceneBuffers& scene) { StepFromWobbledOn(dc, scene); }
void CFlake::StepFromWobbled(CBitmapSurface& dc, CSceneBuffers& scene) { StepFromWobbledOn(dc, scene); }

LandingOutcome CFlake::Land(CPixelSurface& dc, CSceneBuffers& scene) { return LandOn(dc, scene); }
LandingOutcome CFlake::Land(CBitmapSurface& dc, CSceneBuffers& scene) { return LandOn(dc, scene); }

LandingRule CFlake::FirstLandingRule(const CPixelSurface& dc, const CSceneBuffers& scene) const {
    return FirstLandingRuleOn(dc, scene);
}
LandingRule CFlake::FirstLandingRule(const CBitmapSurface& dc, const CSceneBuffers& scene) const {
    return FirstLandingRuleOn(dc, scene);
}

namespace {

// How many flakes ahead of its step the stepping pass moves a flake and asks
// the cache for where the step will erase it. Flakes lie scattered over
// scene-sized arrays, so nearly every step would wait for memory; asked for
// early, the lines arrive meanwhile, and the wobble's chain of arithmetic
// overlaps the steps before it.
constexpr int kMoveAhead = 12;

// The first part of a flake's step, taken ahead: its wobble and new position
// unless the step respawns it, then a request to the cache for the footprint
// where it is drawn, which the step erases first, and the row below it, which
// the landing rules look at and the flake mostly moves to, in the scene buffers and, where they lie in
// memory, the surface's pixels. A flake with nothing drawn erases nothing.
template <class TSurface>
void MoveAhead(CFlake& flake, const TSurface& dc, const CSceneBuffers& scene) {
    if (flake.DueToRespawn()) return;
    flake.Wobble(scene.Width(), scene.Height());
    if (flake.m_drawnX == kNothingDrawn && flake.m_drawnY == kNothingDrawn) return;
    // As far as the flake's own shape reaches: a Dot's step needs two rows,
    // a Ball's six. The bounce looks one column out on either side.
    const int reach = ShapeReach(flake.m_nShape), across = std::max(reach, 1);
    const int left = flake.m_drawnX - across, right = flake.m_drawnX + across;
    const int top = flake.m_drawnY - reach, bottom = flake.m_drawnY + reach + 1;
    scene.Prefetch(left, top, right, bottom);
    if constexpr (TSurface::kPixelsInMemory) dc.Prefetch(left, top, right, bottom);
}

// Each flake's step as CFlake::Step takes it, in array order; only the parts
// that read nothing but the flake itself are taken earlier.
template <class TSurface>
void StepFlakesOn(CFlake* flakes, int count, TSurface& dc, CSceneBuffers& scene, CRandomSource& random) {
    for (int i = 0; i < std::min(count, kMoveAhead); ++i) MoveAhead(flakes[i], dc, scene);
    for (int i = 0; i < count; ++i) {
        if (i + kMoveAhead < count) MoveAhead(flakes[i + kMoveAhead], dc, scene);
        CFlake& flake = flakes[i];
        if (flake.DueToRespawn()) {
            flake.RespawnForStep(scene.Width(), random);
            flake.Wobble(scene.Width(), scene.Height());
        }
        flake.StepFromWobbled(dc, scene);
    }
}

}  // namespace

void StepFlakes(CFlake* flakes, int count, CPixelSurface& dc, CSceneBuffers& scene, CRandomSource& random) {
    StepFlakesOn(flakes, count, dc, scene, random);
}
void StepFlakes(CFlake* flakes, int count, CBitmapSurface& dc, CSceneBuffers& scene, CRandomSource& random) {
    StepFlakesOn(flakes, count, dc, scene, random);
}
