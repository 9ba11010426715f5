#include "SnowScene.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "BitmapSurface.h"
#include "FlakeBudget.h"

namespace {

constexpr PixelColor kBlack = 0x00000000;

// A probe of the all-white test.
struct Probe {
    int x;
    int y;
};

}  // namespace

CSnowScene::CSnowScene(int capacity, int starSpeed, CRandomSource& random) {
    try {
        m_flakes.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
        for (int i = 0; i < capacity; ++i) m_flakes.emplace_back(random, starSpeed);
    } catch (const std::bad_alloc&) {
        // No memory for the array: the scene runs without flakes.
        std::vector<CFlake>().swap(m_flakes);
    }
}

template <class TSurface>
void CSnowScene::SetUpOn(TSurface& surface, int width, int height, bool blankScreen, int starNumber) {
    if (Blanks(width, blankScreen)) surface.FillRect(0, 0, width, height, kBlack);

    // The all-white test, its probes in the order they are read: a picture
    // white at all three is blanked too.
    const Probe probes[] = {{width / 2, 10}, {10, height - 10}, {width - 10, height - 10}};
    bool allWhite = true;
    for (const Probe& probe : probes)
        if (surface.GetPixel(probe.x, probe.y) != kSnowWhite) {
            allWhite = false;
            break;
        }
    if (allWhite) surface.FillRect(0, 0, width, height, kBlack);

    if (!m_bCaptured) {
        if (m_buffers.Create(width, height)) CaptureBackground(m_buffers, surface);
        m_bCaptured = true;
    }

    // Flakes step only on a scene of the size they are counted for.
    const bool sceneFits = m_buffers.Width() == width && m_buffers.Height() == height;
    m_nFlakes = sceneFits ? ActiveFlakeCount(width, height, starNumber, Capacity()) : 0;
}

void CSnowScene::SetUp(CPixelSurface& surface, int width, int height, bool blankScreen, int starNumber) {
    SetUpOn(surface, width, height, blankScreen, starNumber);
}

void CSnowScene::SetUp(CBitmapSurface& surface, int width, int height, bool blankScreen, int starNumber) {
    SetUpOn(surface, width, height, blankScreen, starNumber);
}

template <class TSurface>
int CSnowScene::TickOn(std::uint32_t now, TSurface& surface, CRandomSource& random) {
    const int steps = StepsDue(now);
    for (int i = 0; i < steps; ++i) {
        AdvanceStep(random);
        Step(surface, random);
    }
    return steps;
}

int CSnowScene::Tick(std::uint32_t now, CPixelSurface& surface, CRandomSource& random) {
    return TickOn(now, surface, random);
}

int CSnowScene::Tick(std::uint32_t now, CBitmapSurface& surface, CRandomSource& random) {
    return TickOn(now, surface, random);
}

void CSnowScene::AdvanceStep(CRandomSource& random) {
    m_clock.NextStep();
    AdvanceFlakes(m_flakes.data(), m_nFlakes, m_clock, random);
}

void CSnowScene::Advance(CTickSource& ticks, CRandomSource& random) {
    AdvanceFlakes(m_flakes.data(), m_nFlakes, ticks, random);
}

void CSnowScene::Step(CPixelSurface& surface, CRandomSource& random) {
    StepFlakes(m_flakes.data(), m_nFlakes, surface, m_buffers, random);
}

void CSnowScene::Step(CBitmapSurface& surface, CRandomSource& random) {
    StepFlakes(m_flakes.data(), m_nFlakes, surface, m_buffers, random);
}
