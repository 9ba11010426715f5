#include "SnowPass.h"

namespace {

// How many flakes ahead the stepping pass asks the cache for what a step
// touches first. Flakes lie scattered over scene-sized arrays, so nearly every
// step would wait for memory; asked for early, the lines arrive meanwhile.
constexpr int kPrefetchAhead = 12;

// The surface's pixels are known only to a bitmap; other surfaces get no hint.
void PrefetchSurface(const CPixelSurface&, int, int, int, int) {}
void PrefetchSurface(const CBitmapSurface& dc, int left, int top, int right, int bottom) {
    dc.Prefetch(left, top, right, bottom);
}

// The footprint where the flake is drawn, which its step erases first, and the
// rows below it that the landing rules look at. A flake due to respawn erases nothing.
template <class TSurface>
void PrefetchDrawnPlace(const CFlake& flake, const TSurface& dc, const CSceneBuffers& scene) {
    if (flake.m_bRespawn != 0 || (flake.m_drawnX == kNothingDrawn && flake.m_drawnY == kNothingDrawn)) return;
    const int left = flake.m_drawnX - 2, right = flake.m_drawnX + 2;
    const int top = flake.m_drawnY - 2, bottom = flake.m_drawnY + 3;
    scene.Prefetch(left, top, right, bottom);
    PrefetchSurface(dc, left, top, right, bottom);
}

template <class TSurface>
void StepFlakesOn(CFlake* flakes, int count, TSurface& dc, CSceneBuffers& scene, CRandomSource& random) {
    for (int i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count) PrefetchDrawnPlace(flakes[i + kPrefetchAhead], dc, scene);
        flakes[i].Step(dc, scene, random);
    }
}

}  // namespace

void AdvanceFlakes(CFlake* flakes, int count, CTickSource& ticks, CRandomSource& random) {
    for (int i = 0; i < count; ++i) flakes[i].Advance(ticks, random);
}

void StepFlakes(CFlake* flakes, int count, CPixelSurface& dc, CSceneBuffers& scene, CRandomSource& random) {
    StepFlakesOn(flakes, count, dc, scene, random);
}

void StepFlakes(CFlake* flakes, int count, CBitmapSurface& dc, CSceneBuffers& scene, CRandomSource& random) {
    StepFlakesOn(flakes, count, dc, scene, random);
}
