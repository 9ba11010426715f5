#pragma once

// The landing rules of a flake and the decision between them, for either
// surface type; included by Flake.h and compiled in SurfaceOperations.cpp.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "Flake.h"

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
LandingRule CFlake::FirstLandingRule(const TSurface& dc, const CSceneBuffers& scene) const {
    static_assert(kIsSurfaceType<TSurface>, "pass the surface as a CPixelSurface& or a CBitmapSurface&");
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

    if (y > height + kBelowSceneMargin) return LandingRule::SettleOnBottomRow;
    if (m_drawnY > height + kBelowSceneMargin) return LandingRule::RetireDrawnBelow;
    if (shape == FlakeShape::Plus && y > height - 2) return LandingRule::PlusAtBottomEdge;
    if (shape == FlakeShape::Ball && y > height - 4) return LandingRule::BallAtBottomEdge;
    return LandingRule::KeepFalling;
}

template <class TSurface>
LandingOutcome CFlake::Land(TSurface& dc, CSceneBuffers& scene) {
    static_assert(kIsSurfaceType<TSurface>, "pass the surface as a CPixelSurface& or a CBitmapSurface&");
    const int height = scene.Height();
    switch (FirstLandingRule(dc, scene)) {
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
extern template LandingOutcome CFlake::Land(CPixelSurface&, CSceneBuffers&);
extern template LandingOutcome CFlake::Land(CBitmapSurface&, CSceneBuffers&);
extern template LandingRule CFlake::FirstLandingRule(const CPixelSurface&, const CSceneBuffers&) const;
extern template LandingRule CFlake::FirstLandingRule(const CBitmapSurface&, const CSceneBuffers&) const;

template <class TSurface>
void CFlake::Settle(TSurface& dc, CSceneBuffers& scene, int x, int y) {
    DrawShape(dc, x, y, m_nShape, scene, 1);
    m_bRespawn = 1;
}
