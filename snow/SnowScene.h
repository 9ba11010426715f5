#pragma once

#include <cstdint>
#include <vector>

#include "Flake.h"
#include "PixelSurface.h"
#include "RandomSource.h"
#include "SceneBuffers.h"
#include "SceneClock.h"
#include "TickSource.h"

class CBitmapSurface;

// Scenes at least this wide may snow over the picture they are set up on;
// narrower ones are always blanked first, whatever the setting.
constexpr int kWideScene = 800;

// The snow of one window: its flake array, the background snapshot and
// occupancy grid of its scene, how many of the flakes are active, and the
// scene's own clock. A paint sets it up on the surface it draws on and steps
// it; a timer tick runs the steps of 10 ms of the scene's time that the tick's
// time calls for, each an advance and a step. The caller picks the surface,
// reads the settings, gives the times of its ticks and the source of chance,
// and shows what was drawn. The operations on a surface take any surface, or
// a bitmap through its inline calls.
// Owns the flake array and both buffers, and releases them when destroyed.
class CSnowScene {
public:
    // `capacity` flakes, made in index order from draws of random with the
    // "Star Speed" setting; none when there is no memory for them.
    CSnowScene(int capacity, int starSpeed, CRandomSource& random);
    CSnowScene(const CSnowScene&) = delete;
    CSnowScene& operator=(const CSnowScene&) = delete;

    // Whether a set-up of a scene this wide blanks it whatever its picture:
    // when blankScreen, the "Blankscr" setting, is set, and always on a scene
    // narrower than kWideScene.
    static bool Blanks(int width, bool blankScreen) { return blankScreen || width < kWideScene; }

    // A paint's set-up on the surface that shows the width x height scene
    // (neither negative): the surface is filled black where Blanks(width,
    // blankScreen) says so, and also when it is exactly white at all three
    // probes; the first set-up then takes what the surface shows as the scene
    // (without memory for the buffers the scene stays empty); last, the
    // active flakes are counted from the scene size and starNumber, the "Star
    // Number" setting. A scene of another size than the one taken has no
    // active flakes.
    void SetUp(CPixelSurface& surface, int width, int height, bool blankScreen, int starNumber);
    void SetUp(CBitmapSurface& surface, int width, int height, bool blankScreen, int starNumber);
    // The next set-up takes the scene afresh.
    void ForgetCapture() { m_bCaptured = false; }

    // A timer tick at `now`, the driver's time in milliseconds: the steps that
    // the scene's clock says are due (CSceneClock), each an AdvanceStep and a
    // Step on the surface. Returns how many ran.
    int Tick(std::uint32_t now, CPixelSurface& surface, CRandomSource& random);
    int Tick(std::uint32_t now, CBitmapSurface& surface, CRandomSource& random);
    // The parts of Tick, for a driver that looks between them: the steps due
    // at `now`, and the advance of one step, which moves the scene's time on by
    // a step and every active flake by that time.
    int StepsDue(std::uint32_t now) { return m_clock.StepsFor(now); }
    void AdvanceStep(CRandomSource& random);
    const CSceneClock& Clock() const { return m_clock; }

    // Every active flake, in array order, moves by the time since its last
    // advance, read from `ticks`; what AdvanceStep does with the scene's time.
    void Advance(CTickSource& ticks, CRandomSource& random);
    // Every active flake, in array order, takes its step on the surface.
    void Step(CPixelSurface& surface, CRandomSource& random);
    void Step(CBitmapSurface& surface, CRandomSource& random);

    int ActiveFlakes() const { return m_nFlakes; }
    int Capacity() const { return static_cast<int>(m_flakes.size()); }
    // The flake array, Capacity() long.
    const CFlake* Flakes() const { return m_flakes.data(); }
    CFlake* Flakes() { return m_flakes.data(); }
    const CSceneBuffers& Buffers() const { return m_buffers; }
    bool Captured() const { return m_bCaptured; }

private:
    template <class TSurface>
    int TickOn(std::uint32_t now, TSurface& surface, CRandomSource& random);
    template <class TSurface>
    void SetUpOn(TSurface& surface, int width, int height, bool blankScreen, int starNumber);

    std::vector<CFlake> m_flakes;  // its length, the capacity, is fixed at construction
    CSceneBuffers m_buffers;       // empty until the first set-up, then of the scene's size
    int m_nFlakes = 0;             // active flakes, the first m_nFlakes of the array; 0 until the first set-up
    bool m_bCaptured = false;      // true once a set-up has taken the scene, or found no memory for its buffers
    CSceneClock m_clock;           // the flakes' time; starts at the first tick
};
