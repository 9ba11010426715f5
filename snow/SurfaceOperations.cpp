// Every operation of the snow on a surface, compiled once for each of the two
// surface types: CPixelSurface, any surface through its virtual calls, and
// CBitmapSurface, whose inline calls reach the bits. The headers declare these
// as extern, so no other file compiles a copy of its own.
#include "BitmapSurface.h"
#include "Flake.h"
#include "FlakeShape.h"
#include "SnowPass.h"

template void CaptureBackground(CSceneBuffers&, const CPixelSurface&);
template void CaptureBackground(CSceneBuffers&, const CBitmapSurface&);

template void RestoreFootprint(CPixelSurface&, const CSceneBuffers&, int, int, int);
template void RestoreFootprint(CBitmapSurface&, const CSceneBuffers&, int, int, int);

template void CFlake::DrawShape(CPixelSurface&, int, int, int, CSceneBuffers&, int);
template void CFlake::DrawShape(CBitmapSurface&, int, int, int, CSceneBuffers&, int);

template void CFlake::Step(CPixelSurface&, CSceneBuffers&, CRandomSource&);
template void CFlake::Step(CBitmapSurface&, CSceneBuffers&, CRandomSource&);

template LandingOutcome CFlake::Land(CPixelSurface&, CSceneBuffers&);
template LandingOutcome CFlake::Land(CBitmapSurface&, CSceneBuffers&);
template LandingRule CFlake::FirstLandingRule(const CPixelSurface&, const CSceneBuffers&) const;
template LandingRule CFlake::FirstLandingRule(const CBitmapSurface&, const CSceneBuffers&) const;

template void StepFlakes(CFlake*, int, CPixelSurface&, CSceneBuffers&, CRandomSource&);
template void StepFlakes(CFlake*, int, CBitmapSurface&, CSceneBuffers&, CRandomSource&);
