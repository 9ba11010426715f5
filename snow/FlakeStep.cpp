#include "Flake.h"
#include "Sine.h"

namespace {

// Scenes narrower than this slow every respawned flake's sideways drift.
constexpr int kNarrowSceneWidth = 800;
// How far beyond the top and the sides a flake may be and still be looked at.
constexpr int kOffSceneMargin = 3;

}  // namespace

void CFlake::Step(CPixelSurface& dc, CSceneBuffers& scene, CRandomSource& random) { StepOn(dc, scene, random); }

void CFlake::Step(CBitmapSurface& dc, CSceneBuffers& scene, CRandomSource& random) { StepOn(dc, scene, random); }

template <class TSurface>
void CFlake::StepOn(TSurface& dc, CSceneBuffers& scene, CRandomSource& random) {
    const int width = scene.Width();
    const int height = scene.Height();

    if ((m_x == kUnplaced && m_y == kUnplaced) || m_bRespawn != 0) {
        Respawn(random);
        if (width < kNarrowSceneWidth) m_vx *= 0.4;
        m_bRespawn = 0;
    }

    m_x = m_x + Sine(m_y * m_x) * 0.001;
    MapToPixels(width, height);

    UnmarkFootprint(scene, m_drawnX, m_drawnY, m_nShape);
    RestoreFootprint(dc, scene, m_drawnX, m_drawnY, m_nShape);

    if (m_px < -kOffSceneMargin || m_py < -kOffSceneMargin || m_px > width + kOffSceneMargin) {
        m_drawnX = kNothingDrawn;
        m_drawnY = kNothingDrawn;
        return;
    }

    switch (Land(dc, scene)) {
    case LandingOutcome::Settled:
    case LandingOutcome::Retired: return;
    case LandingOutcome::Falling:
        // Still on the row where it was drawn: lift it a little, seen from the next step on.
        if (m_py == m_drawnY) m_y = m_y - 0.001;
        break;
    case LandingOutcome::Bounced: break;
    }

    MarkFootprint(scene, m_px, m_py, m_nShape);
    DrawShape(dc, m_px, m_py, m_nShape, scene, 0);
    m_drawnX = m_px;
    m_drawnY = m_py;
}
