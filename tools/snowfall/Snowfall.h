#pragma once

#include <cstdint>
#include <vector>

#include "snow/RandomSource.h"
#include "snow/SnowScene.h"

// A picture of 32-bit pixels 0x00RRGGBB, rows top-down and no gaps between
// them: the layout of the saver's in-memory picture.
struct CPicture {
    int m_nWidth = 0;                     // pixels
    int m_nHeight = 0;                    // pixels
    std::vector<std::uint32_t> m_pixels;  // m_nWidth x m_nHeight, row by row
};

// The saver's settings that the snow depends on, with the saver's defaults.
struct CSnowfallSettings {
    int m_nStarSpeed;
    int m_nStarNumber;
    bool m_bBlankScreen;
    std::uint32_t m_nSeed;  // of the one random source that every draw comes from

    CSnowfallSettings();
};

// The platform timer's shortest period, as Wine gives it: one step of the scene's time a tick.
constexpr int kTickMilliseconds = CSceneClock::kStepMilliseconds;

// The full-screen saver on one monitor that shows `picture`, run by steady
// timer ticks: the snow window is made with the flake capacity of a screen of
// the picture's size, the first paint sets its scene up on the picture and
// steps it once, and each tick runs the scene's steps for its time, one step
// a tick, as the window's timer does. The draws come from one seeded generator of the 0..32767 range, in
// the order the window makes them. Owns the picture and the scene.
class CSnowfall {
public:
    CSnowfall(CPicture picture, const CSnowfallSettings& settings);
    CSnowfall(const CSnowfall&) = delete;
    CSnowfall& operator=(const CSnowfall&) = delete;

    // The first paint; once, before any tick.
    void Paint();
    // One timer tick, a timer period after the one before.
    void Tick();

    // What the window shows.
    const CPicture& Picture() const { return m_picture; }
    const CSnowScene& Scene() const { return m_scene; }
    // Ticks since the first paint.
    int Ticks() const { return m_nTicks; }

private:
    CPicture m_picture;
    CSnowfallSettings m_settings;
    CPortableRandom m_random;   // seeded before the flakes draw from it
    CSnowScene m_scene;         // its flake array sized at construction, its buffers made at the paint
    std::uint32_t m_dwNow = 0;  // the time of the last tick, milliseconds
    int m_nTicks = 0;
};
