#pragma once

#include "Flake.h"

// The two passes of an animation frame over the first `count` flakes of an
// array, in array order. Each flake's step sees the surface and the scene
// buffers as the steps of the flakes before it in the same pass left them.
void AdvanceFlakes(CFlake* flakes, int count, CTickSource& ticks, CRandomSource& random);
template <class TSurface>
void StepFlakes(CFlake* flakes, int count, TSurface& dc, CSceneBuffers& scene, CRandomSource& random);

// How many flakes ahead the stepping pass asks the cache for what a step
// touches first. Flakes lie scattered over scene-sized arrays, so nearly every
// step would wait for memory; asked for early, the lines arrive meanwhile.
constexpr int kPrefetchAhead = 12;

// The footprint where the flake is drawn, which its step erases first, and the
// rows below it that the landing rules look at, in the scene buffers and, where
// they lie in memory, the surface's pixels. A flake due to respawn erases nothing.
template <class TSurface>
void PrefetchDrawnPlace(const CFlake& flake, const TSurface& dc, const CSceneBuffers& scene) {
    if (flake.m_bRespawn != 0 || (flake.m_drawnX == kNothingDrawn && flake.m_drawnY == kNothingDrawn)) return;
    const int left = flake.m_drawnX - 2, right = flake.m_drawnX + 2;
    const int top = flake.m_drawnY - 2, bottom = flake.m_drawnY + 3;
    scene.Prefetch(left, top, right, bottom);
    if constexpr (TSurface::kPixelsInMemory) dc.Prefetch(left, top, right, bottom);
}

template <class TSurface>
void StepFlakes(CFlake* flakes, int count, TSurface& dc, CSceneBuffers& scene, CRandomSource& random) {
    static_assert(kIsSurfaceType<TSurface>, "pass the surface as a CPixelSurface& or a CBitmapSurface&");
    for (int i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count) PrefetchDrawnPlace(flakes[i + kPrefetchAhead], dc, scene);
        flakes[i].Step(dc, scene, random);
    }
}
extern template void StepFlakes(CFlake*, int, CPixelSurface&, CSceneBuffers&, CRandomSource&);
extern template void StepFlakes(CFlake*, int, CBitmapSurface&, CSceneBuffers&, CRandomSource&);
