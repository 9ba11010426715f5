#include "Flake.h"

#include "Sine.h"

namespace {

// Pixel positions are held within +-2^30, so that a footprint or neighbour
// offset (at most 3) added to one never overflows. Positions beyond that are
// a billion pixels off the scene and behave alike.
constexpr double kPixelLimit = 1073741824.0;

// Truncates toward zero, saturating where the value lies beyond the limit
// (a huge "Star Speed" makes huge positions); NaN goes to the far left.
std::int32_t TruncateToPixel(double value) {
    if (!(value > -kPixelLimit)) return static_cast<std::int32_t>(-kPixelLimit);
    if (value >= kPixelLimit) return static_cast<std::int32_t>(kPixelLimit);
    return static_cast<std::int32_t>(value);
}

// now - then modulo 2^32, as a signed number, so the counter's wrap does no harm.
std::int32_t ElapsedMilliseconds(std::uint32_t now, std::uint32_t then) {
    const std::uint32_t diff = now - then;
    if (diff <= 0x7FFFFFFFu) return static_cast<std::int32_t>(diff);
    return -static_cast<std::int32_t>(~diff) - 1;
}

struct VelocityRange {
    double vxSpan, vxBase;  // m_vx = fraction * vxSpan + vxBase
    double vySpan, vyBase;
};

VelocityRange VelocityRangeOf(int shape) {
    switch (shape) {
    case 0:
    case FlakeShape::Dot: return {0.0004, -0.0002, 0.002, 0.0015};
    case FlakeShape::Plus: return {0.0012, -0.0006, 0.004, 0.002};
    default: return {0.002, -0.001, 0.005, 0.003};
    }
}

}  // namespace

CFlake::CFlake(CRandomSource& random, int starSpeed)
    : m_x(kUnplaced),
      m_y(kUnplaced),
      m_prevX(kUnplaced),
      m_prevY(kUnplaced),
      m_px(0),
      m_py(0),
      m_drawnX(kNothingDrawn),
      m_drawnY(kNothingDrawn),
      m_bRespawn(0),
      m_nShape(FlakeShape::Dot),
      m_dwLastTick(kNoTickYet),
      m_vx(0.0),
      m_vy(0.0) {
    // 1..10; 10 only for the largest draw.
    const int n = static_cast<int>(RandomFraction(random) * 9 + 1);
    m_nShape = n <= 2 ? FlakeShape::Dot : n <= 7 ? FlakeShape::Plus : FlakeShape::Ball;
    PickVelocity(random, starSpeed);
}

void CFlake::PickVelocity(CRandomSource& random, int starSpeed) {
    const VelocityRange range = VelocityRangeOf(m_nShape);
    m_vx = RandomFraction(random) * range.vxSpan + range.vxBase;
    m_vy = RandomFraction(random) * range.vySpan + range.vyBase;
    // In double precision from the stored integer: finite for every stored value.
    const double factor = starSpeed * 0.02 + 0.2;
    m_vx = factor * m_vx;
    m_vy = factor * m_vy;
}

void CFlake::Respawn(CRandomSource& random) {
    m_drawnX = kNothingDrawn;
    m_drawnY = kNothingDrawn;
    PlaceAboveTop(random);
}

void CFlake::PlaceAboveTop(CRandomSource& random) {
    m_x = RandomFraction(random) * 2 - 1;
    m_y = -1.1 - RandomFraction(random) * 2.5;
}

template <class TTicks>
void CFlake::AdvanceOn(TTicks& ticks, CRandomSource& random) {
    m_prevX = m_x;
    m_prevY = m_y;
    if (m_dwLastTick == kNoTickYet) m_dwLastTick = ticks.GetTickCount();
    const std::int32_t dt = ElapsedMilliseconds(ticks.GetTickCount(), m_dwLastTick);
    m_x = dt * m_vx * 0.04 + m_x;
    m_y = dt * m_vy * 0.04 + m_y;
    m_dwLastTick = ticks.GetTickCount();

    const bool goneLeft = m_x < -1.01 && m_vx <= 0;
    const bool goneRight = m_x > 1.01 && m_vx >= 0;
    const bool goneBelow = m_y > 1.1;
    // A long pause can carry a flake that is still drawn out of the scene in
    // one advance. Its drawn position stays, so that its next step erases it
    // and takes it out of the occupancy grid before it shows at the top again.
    if (goneLeft || goneRight || goneBelow) PlaceAboveTop(random);
}

void CFlake::Advance(CTickSource& ticks, CRandomSource& random) { AdvanceOn(ticks, random); }
void CFlake::Advance(CSceneClock& clock, CRandomSource& random) { AdvanceOn(clock, random); }

namespace {

template <class TTicks>
void AdvanceFlakesOn(CFlake* flakes, int count, TTicks& ticks, CRandomSource& random) {
    for (int i = 0; i < count; ++i) flakes[i].Advance(ticks, random);
}

}  // namespace

void AdvanceFlakes(CFlake* flakes, int count, CTickSource& ticks, CRandomSource& random) {
    AdvanceFlakesOn(flakes, count, ticks, random);
}
void AdvanceFlakes(CFlake* flakes, int count, CSceneClock& clock, CRandomSource& random) {
    AdvanceFlakesOn(flakes, count, clock, random);
}

void CFlake::RespawnForStep(int width, CRandomSource& random) {
    Respawn(random);
    if (width < kNarrowSceneWidth) m_vx *= 0.4;
    m_bRespawn = 0;
}

void CFlake::Wobble(int width, int height) {
    m_x = Wobbled(m_x, m_y);
    MapToPixels(width, height);
}

void CFlake::MapToPixels(int width, int height) {
    m_px = TruncateToPixel(2 * ((m_x + 1) * 0.5 * width) - 0.5 * width + 0.5);
    m_py = TruncateToPixel((m_y + 1) * 0.5 * height + 0.5);
}

void CFlake::Bounce(int width, int height) {
    m_vx = m_vx * -0.5;
    m_x = m_prevX + m_vx;
    m_y = m_prevY + m_vy;
    MapToPixels(width, height);
}
