#include "Flake.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// The colours a landing looks at, read from the surface and tested against
// the occupancy grid as the rules consult them.
template <class TSurface>
class CLandingView {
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

// How far below the scene a flake goes before the bottom rules catch it.
constexpr int kBelowSceneMargin = 3;

}  // namespace

LandingOutcome CFlake::Land(CPixelSurface& dc, CSceneBuffers& scene) { return LandOn(dc, scene); }

LandingOutcome CFlake::Land(CBitmapSurface& dc, CSceneBuffers& scene) { return LandOn(dc, scene); }

template <class TSurface>
LandingOutcome CFlake::LandOn(TSurface& dc, CSceneBuffers& scene) {
    const CLandingView<TSurface> view(dc, scene);
    const int height = scene.Height();
    const int shape = m_nShape == 0 ? static_cast<int>(FlakeShape::Dot) : m_nShape;
    const int x = m_px;
    const int y = m_py;

    // Rules 1 to 8: resting snow under or around the new place.
    bool settles = false;
    switch (shape) {
    case FlakeShape::Dot: settles = view.IsSnow(x, y + 1) || view.IsSnow(x, y); break;
    case FlakeShape::Plus:
        settles = (view.IsSnow(x - 1, y + 1) && view.IsSnow(x + 1, y + 1)) ||
                  (view.IsSnow(x - 1, y) && view.IsSnow(x + 1, y));
        break;
    case FlakeShape::Ball:
        settles = (view.IsSnow(x - 2, y + 2) && view.IsSnow(x - 1, y + 2) && view.IsSnow(x + 1, y + 2) &&
                   view.IsSnow(x + 2, y + 2)) ||
                  (view.IsSnow(x - 2, y + 1) && view.IsSnow(x + 2, y + 1)) ||
                  (view.IsSnow(x - 2, y) && view.IsSnow(x + 2, y)) ||
                  (view.IsSnow(x, y + 3) && view.IsSnow(x - 2, y + 2) && view.IsSnow(x + 2, y + 2));
        break;
    default: break;
    }
    if (settles) {
        Settle(dc, scene, x, y);
        return LandingOutcome::Settled;
    }

    // Rules 9 and 10: snow beside the old place, on the side of the drift,
    // with ground under the old place.
    const int side = m_vx >= 0 ? 1 : -1;
    if (view.IsSnow(m_drawnX + side, m_drawnY) && view.IsSolidGround(m_drawnX, m_drawnY + 1)) {
        Bounce(scene.Width(), height);
        return LandingOutcome::Bounced;
    }

    // Rules 11 to 14: the bottom edge.
    if (y > height + kBelowSceneMargin) {
        // The lowest row of the footprint on the scene's last row.
        // In 64 bits: a negative code would overflow; codes outside 0..3 draw nothing.
        const auto row = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{height} - shape, INT_MIN, INT_MAX));
        Settle(dc, scene, (m_drawnX + x) / 2, row);
        return LandingOutcome::Settled;
    }
    if (m_drawnY > height + kBelowSceneMargin) {
        m_bRespawn = 1;
        return LandingOutcome::Retired;
    }
    if ((shape == FlakeShape::Plus && y > height - 2) || (shape == FlakeShape::Ball && y > height - 4)) {
        Settle(dc, scene, x, y);
        return LandingOutcome::Settled;
    }
    return LandingOutcome::Falling;
}

template <class TSurface>
void CFlake::Settle(TSurface& dc, CSceneBuffers& scene, int x, int y) {
    DrawShape(dc, x, y, m_nShape, scene, 1);
    m_bRespawn = 1;
}

void CFlake::Bounce(int width, int height) {
    m_vx = m_vx * -0.5;
    m_x = m_prevX + m_vx;
    m_y = m_prevY + m_vy;
    MapToPixels(width, height);
}
