#include "SnowPass.h"

void AdvanceFlakes(CFlake* flakes, int count, CTickSource& ticks, CRandomSource& random) {
    for (int i = 0; i < count; ++i) flakes[i].Advance(ticks, random);
}

void StepFlakes(CFlake* flakes, int count, CPixelSurface& dc, CSceneBuffers& scene, CRandomSource& random) {
    for (int i = 0; i < count; ++i) flakes[i].Step(dc, scene, random);
}

void StepFlakes(CFlake* flakes, int count, CBitmapSurface& dc, CSceneBuffers& scene, CRandomSource& random) {
    for (int i = 0; i < count; ++i) flakes[i].Step(dc, scene, random);
}
