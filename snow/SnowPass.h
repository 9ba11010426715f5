#pragma once

#include "Flake.h"

// The two passes of an animation frame over the first `count` flakes of an
// array, in array order. Each flake's step sees the surface and the scene
// buffers as the steps of the flakes before it in the same pass left them.
void AdvanceFlakes(CFlake* flakes, int count, CTickSource& ticks, CRandomSource& random);
void StepFlakes(CFlake* flakes, int count, CPixelSurface& dc, CSceneBuffers& scene, CRandomSource& random);
// The same on a bitmap, through its inline pixel calls; the bitmap's static
// type must be known at the call, a CPixelSurface& takes the virtual calls.
void StepFlakes(CFlake* flakes, int count, CBitmapSurface& dc, CSceneBuffers& scene, CRandomSource& random);
