#include "Banner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Integers only, so that every compiler and machine draws the same bytes. The
// scene is painted back to front on a canvas of 4 x 4 samples per pixel, then
// averaged and dithered onto a palette made of the ramps the painting uses.

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 250;
constexpr int kSub = 4;  // samples per pixel along each axis
constexpr int operator""_px(unsigned long long pixels) { return static_cast<int>(pixels) * kSub; }

CRgb Hex(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
}

// From a to b as t goes from 0 to 256.
CRgb Mix(CRgb a, CRgb b, int t) {
    t = std::clamp(t, 0, 256);
    const auto mix = [t](int u, int v) { return static_cast<std::uint8_t>(u + (v - u) * t / 256); };
    return {mix(a.m_nRed, b.m_nRed), mix(a.m_nGreen, b.m_nGreen), mix(a.m_nBlue, b.m_nBlue)};
}

// 0 below edge0, 256 above edge1, an S-curve between.
int Smooth(int edge0, int edge1, int x) {
    const int t = std::clamp((x - edge0) * 256 / (edge1 - edge0), 0, 256);
    return t * t / 256 * (768 - 2 * t) / 256;
}

// Colours evenly spaced from t = 0 to t = 256, and how many palette entries they get.
struct CRamp {
    int m_nEntries;
    std::vector<std::uint32_t> m_aKeys;
};
const CRamp kSky{80, {0x070D26, 0x0F1D46, 0x26386C, 0x4E5C8C, 0x7A789E, 0xA8A8C8, 0xF4F0DC}};  // up to the moon
const CRamp kMoon{8, {0xCFC9B4, 0xF6F2E0}};
const CRamp kSnow{76, {0x4A5688, 0x7C89BA, 0xAEBAE0, 0xD8E0F4, 0xF8FAFF}};
const CRamp kHaze{10, {0x56649A, 0x7A789E}};
const CRamp kPine{20, {0x050C12, 0x0E2228, 0x1E3C40, 0x30545A}};
const CRamp kFarTree{8, {0x1A2650, 0x3A4878}};
const CRamp kWood{12, {0x1C100E, 0x4C2C24, 0x7E4E38}};
const CRamp kLamp{10, {0x6A3A1A, 0xD08A3C, 0xFFD27E, 0xFFF4D0}};
const CRamp kWarmSnow{12, {0xC8D0EA, 0xFFE2B0}};
const CRamp kFlakeOnSky{20, {0x1C2C5C, 0xD4DCF0}};
const CRamp* const kRamps[] = {&kSky,     &kMoon, &kSnow, &kHaze,     &kPine,
                               &kFarTree, &kWood, &kLamp, &kWarmSnow, &kFlakeOnSky};

CRgb Along(const CRamp& ramp, int t) {
    const int spans = static_cast<int>(ramp.m_aKeys.size()) - 1;
    const int at = std::clamp(t, 0, 256) * spans;
    const int i = std::min(at / 256, spans - 1);
    return Mix(Hex(ramp.m_aKeys[static_cast<std::size_t>(i)]), Hex(ramp.m_aKeys[static_cast<std::size_t>(i) + 1]),
               at - i * 256);
}

std::array<CRgb, 256> MakePalette() {
    std::array<CRgb, 256> palette{};
    std::size_t next = 0;
    for (const CRamp* ramp : kRamps)
        for (int i = 0; i < ramp->m_nEntries; ++i) palette.at(next++) = Along(*ramp, i * 256 / (ramp->m_nEntries - 1));
    return palette;
}

// A small generator of our own with a fixed seed: the same scene everywhere.
class CPictureRandom {
public:
    explicit CPictureRandom(std::uint32_t seed) : m_nState(seed) {}
    // Uniform in [low, high).
    int Between(int low, int high) {
        m_nState ^= m_nState << 13;
        m_nState ^= m_nState >> 17;
        m_nState ^= m_nState << 5;
        return low + static_cast<int>(m_nState % static_cast<std::uint32_t>(high - low));
    }

private:
    std::uint32_t m_nState;  // xorshift state, never 0
};

// Smooth value noise in -128..128 along x, over cells of `cell` samples.
int Noise(int x, int cell, std::uint32_t seed) {
    x += 1 << 20;  // non-negative, for / and %
    const auto hash = [seed](int i) {
        std::uint32_t h = static_cast<std::uint32_t>(i) * 0x9E3779B1u ^ seed * 0x85EBCA77u;
        h = (h ^ h >> 15) * 0x2C1B3C6Du;
        return static_cast<int>((h ^ h >> 12) >> 24);
    };
    const int a = hash(x / cell);
    return a + (hash(x / cell + 1) - a) * Smooth(0, cell, x % cell) / 256 - 128;
}

// 256 / (1 + (dx / rx)^2 + (dy / ry)^2): a soft light falling off around its centre.
int Falloff(int dx, int dy, int rx, int ry) {
    const std::int64_t a = std::int64_t{rx} * rx * ry * ry;
    return static_cast<int>(256 * a / (a + std::int64_t{dx} * dx * ry * ry + std::int64_t{dy} * dy * rx * rx));
}

// The scene at 4 x 4 samples a pixel, painted back to front.
class CCanvas {
public:
    CCanvas() : m_aSamples(static_cast<std::size_t>(500_px * 250_px)) {}
    // Calls shade(x, y, sample) over the box [left, right) x [top, bottom) of samples.
    template <class Shade>
    void Paint(int left, int top, int right, int bottom, Shade shade) {
        for (int y = std::max(top, 0); y < std::min(bottom, 250_px); ++y)
            for (int x = std::max(left, 0); x < std::min(right, 500_px); ++x)
                shade(x, y, m_aSamples[static_cast<std::size_t>(x + y * 500_px)]);
    }
    // The sum of the pixel's samples: 16 times its colour.
    std::array<int, 3> Pixel(int px, int py) const {
        std::array<int, 3> sum{};
        for (int i = 0; i < kSub * kSub; ++i) {
            const CRgb& s =
                m_aSamples[static_cast<std::size_t>(px * kSub + i % kSub + (py * kSub + i / kSub) * 500_px)];
            sum = {sum[0] + s.m_nRed, sum[1] + s.m_nGreen, sum[2] + s.m_nBlue};
        }
        return sum;
    }

private:
    std::vector<CRgb> m_aSamples;  // 500_px x 250_px, rows top-down
};

constexpr int kMoonX = 404_px, kMoonY = 54_px, kMoonRadius = 17_px;

int MoonDistance2(int x, int y) { return (x - kMoonX) * (x - kMoonX) + (y - kMoonY) * (y - kMoonY); }

// Night blue, paler towards the horizon, rising on along the same ramp in the moon's halo.
void PaintSky(CCanvas& canvas) {
    canvas.Paint(0, 0, 500_px, 250_px, [](int x, int y, CRgb& s) {
        const int r2 = std::min(4096, kMoonRadius * kMoonRadius * 256 / std::max(1, MoonDistance2(x, y)));
        s = Along(kSky, y * 170 / 172_px + r2 * 100 / 256 + r2 * r2 / 256 * 150 / 65536);
    });
    CPictureRandom random(0x5EEDu);
    for (int i = 0; i < 80; ++i) {
        const int x = random.Between(2_px, 498_px), y = random.Between(2_px, 135_px), bright = random.Between(0, 256);
        const int light = (64 + bright * bright / 340) * (256 - Smooth(60_px, 140_px, y)) / 256;
        if (MoonDistance2(x, y) < 60_px * 60_px) continue;
        const auto star = [&](int left, int top, int t) {
            canvas.Paint(left, top, left + kSub, top + kSub, [t](int, int, CRgb& s) { s = Mix(s, Hex(0xF4F6FF), t); });
        };
        star(x, y, light);
        if (bright < 240) continue;
        for (int d : {-kSub, kSub}) star(x + d, y, light / 3), star(x, y + d, light / 3);
    }
}

// A soft limb, a little darker towards the rim, and a few grey seas.
void PaintMoon(CCanvas& canvas) {
    constexpr int kSeas[][3] = {{-5, -4, 5}, {4, 3, 6}, {-3, 7, 3}, {6, -7, 3}};  // pixels from the centre, radius
    canvas.Paint(kMoonX - kMoonRadius, kMoonY - kMoonRadius, kMoonX + kMoonRadius, kMoonY + kMoonRadius,
                 [&](int x, int y, CRgb& s) {
                     const int d2 = MoonDistance2(x, y);
                     if (d2 > kMoonRadius * kMoonRadius) return;
                     int t = 256 - d2 * 90 / (kMoonRadius * kMoonRadius);
                     for (const auto& sea : kSeas) {
                         const int sx = x - kMoonX - sea[0] * kSub, sy = y - kMoonY - sea[1] * kSub;
                         t -= std::max(0, 90 - (sx * sx + sy * sy) * 90 / (sea[2] * sea[2] * kSub * kSub));
                     }
                     s = Along(kMoon, t);
                 });
}

// Far peaks, back to front: moonlit on the right of a wandering crest, lost in haze below.
void PaintMountains(CCanvas& canvas) {
    constexpr int kPeaks[][4] = {{292, 108, 10, 64}, {436, 116, 9, 51}, {150, 118, 9, 51}, {-10, 138, 7, 0},
                                 {515, 132, 8, 0},   {362, 128, 8, 0},  {70, 130, 8, 0},   {218, 136, 8, 0}};
    for (const auto& peak : kPeaks) {  // x, top in pixels; slope in sixteenths; haze
        canvas.Paint(0, peak[1] * kSub - 8, 500_px, 205_px, [&](int x, int y, CRgb& s) {
            const int down = y - peak[1] * kSub, across = x - peak[0] * kSub;
            const int rough = Noise(x, 5_px, 13) * 6 / 128 + Noise(x, 2_px, 14) * 3 / 128;
            if (down < std::abs(across) * peak[2] / 16 + rough) return;
            const int crest = -down * 3 / 10 + down * Noise(y, 7_px, 50u + static_cast<std::uint32_t>(peak[0])) / 512;
            const int lit = std::clamp((across - crest) * 32 + 128, 0, 256);
            const int gully = lit * Noise(x + down, 3_px, 60u + static_cast<std::uint32_t>(peak[1])) / 2048;
            const CRgb snow = Along(kSnow, 20 + lit * 92 / 256 + gully);
            s = Mix(snow, Along(kHaze, 50 + lit * 100 / 256), Smooth(0, 40_px, down) * 180 / 256 + peak[3]);
        });
    }
}

// A thin plume from the chimney, drifting left as it rises and thins out.
void PaintSmoke(CCanvas& canvas) {
    canvas.Paint(280_px, 88_px, 345_px, 158_px, [](int x, int y, CRgb& s) {
        const int rise = 158_px - y;
        const int centre = 337_px + 2 - rise * 22 / 100 - rise * rise * 6 / 4000 + Noise(rise, 44_px, 70) / 16;
        const int fade = (256 - Smooth(5_px, 70_px, rise)) * (192 + Noise(rise + 500_px - x / 6, 24_px, 71)) / 256;
        s = Mix(s, Along(kSnow, 100), fade * 150 / 256 * Falloff(x - centre, 0, 6 + rise * 14 / 100, 1) / 256);
    });
}

// The warm light of the lit windows on the snow: 0..256.
int WindowLight(int x, int y) {
    return std::min(256, Falloff(x - 307_px, y - 211_px, 20_px, 6_px) * 3 / 4 +
                             Falloff(x - 340_px, y - 210_px, 26_px, 6_px) * 6 / 10);
}

// A layer of snow below the skyline ridge(x): lit where it slopes towards the moon, darker further down.
template <class Ridge>
void PaintSnow(CCanvas& canvas, Ridge ridge, int low, int high) {
    canvas.Paint(0, 160_px, 500_px, 250_px, [&](int x, int y, CRgb& s) {
        const int top = ridge(x);
        if (y < top) {  // a soft shade on what lies just behind the crest
            if (y >= top - 4_px) s = Mix(s, Along(kSnow, low / 2), Smooth(top - 4_px, top, y) * 115 / 256);
            return;
        }
        const int lit = std::clamp(128 - (ridge(x + 8_px) - ridge(x - 8_px)) * 10, 0, 256);
        const int below = std::min(256, (y - top) * 256 / 24_px);
        const int t = low + (high - low) * (140 + lit * 115 / 256 - below * 90 / 256) / 256;
        s = Mix(Along(kSnow, t), Along(kWarmSnow, t), WindowLight(x, y));
    });
}

int MidRidge(int x) { return 184_px + Noise(x + 105_px, 105_px, 21) * 12_px / 256 + Noise(x, 31_px, 22) * 3_px / 256; }
int ForeRidge(int x) {
    const int rise = (256 - Smooth(30_px, 190_px, x)) * 16_px / 256 + Smooth(400_px, 500_px, x) * 10_px / 256;
    return 214_px - rise + Noise(x, 70_px, 31) * 6_px / 256 + Noise(x, 19_px, 32) * 6 / 256;
}
int NearRidge(int x) { return 240_px + Noise(x, 40_px, 41) * 5_px / 256 - (256 - Smooth(0, 150_px, x)) * 4_px / 256; }

// A soft shadow on the snow at a foot, thrown to the left, away from the moon.
void PaintShadow(CCanvas& canvas, int footX, int footY, int halfWidth) {
    const int rx = halfWidth * 14 / 10 + 6_px, ry = 2_px + halfWidth * 12 / 100, cx = footX - rx * 55 / 100;
    canvas.Paint(cx - rx, footY - ry, cx + rx, footY + ry * 2, [&](int x, int y, CRgb& s) {
        const int r2 =
            (x - cx) * (x - cx) * 256 / (rx * rx) + (y - footY - ry / 3) * (y - footY - ry / 3) * 256 / (ry * ry);
        if (r2 < 256) s = Mix(s, Along(kSnow, 60), (256 - Smooth(77, 256, r2)) * 7 / 10);
    });
}

// One pine of tiers of needles, pixels; haze 0 near, towards 256 lost in the distance.
struct CPine {
    int m_nX, m_nBase, m_nHeight, m_nHalfWidth, m_nTiers, m_nHaze;
};

// The tier of the pine that shows at dx from its trunk and y below its tip, samples; -1 where it has none.
// `shows` is where the tier above ends, `height` the tier's own height.
int TierAt(const CPine& pine, int dx, int y, int& shows, int& height) {
    const int n = pine.m_nTiers, span = pine.m_nHeight * kSub * 9 / 10, reach = std::abs(dx);
    for (int k = 0; k < n; ++k) {
        const int top = span * k * 72 / (100 * n);
        shows = span * k / n;
        height = span * (k + 1) / n - top;
        if (y < top) break;
        const int jag = 256 + Noise(y, 7, static_cast<std::uint32_t>(pine.m_nX * 97 + k)) * 15 / 256;
        const int halfWidth = pine.m_nHalfWidth * kSub * (28 * n + 72 * (k + 1)) / (100 * n) * jag / 256;
        if (reach > halfWidth || y < top + reach * height / halfWidth) continue;
        const int tooth = std::abs((reach + 9) % 18 - 9) * std::min(256, reach * 384 / halfWidth) / 288;
        if (y <= top + height + height * 16 * reach / halfWidth * reach / halfWidth / 100 - tooth) return k;
    }
    return -1;
}

// Snow lies where the tier above, or the sky, is a band's depth overhead; the right side catches the moon.
void PaintPine(CCanvas& canvas, const CPine& pine) {
    const int x0 = pine.m_nX * kSub, tip = (pine.m_nBase - pine.m_nHeight) * kSub, hw = pine.m_nHalfWidth * kSub;
    if (pine.m_nHaze < 128) PaintShadow(canvas, x0, pine.m_nBase * kSub - kSub, hw);
    canvas.Paint(x0 - hw * 11 / 10, tip, x0 + hw * 11 / 10 + 1, pine.m_nBase * kSub, [&](int x, int y, CRgb& s) {
        const int dx = x - x0, side = std::clamp(128 + 128 * dx / hw, 0, 256);
        int shows = 0, height = 1, aboveShows = 0, aboveHeight = 1;
        const int k = TierAt(pine, dx, y - tip, shows, height);
        CRgb c;
        if (k >= 0) {
            const int band = (kSub + height * 15 / 100) * (192 + 90 * side / 256) / 256 +
                             Noise(dx, 9, static_cast<std::uint32_t>(pine.m_nX * 7 + k)) * 6 / 128;
            if (TierAt(pine, dx, y - tip - std::max(2, band), aboveShows, aboveHeight) != k) {
                c = Along(kSnow, 118 + 115 * side / 256);
            } else {
                const int inner = std::clamp((y - tip - shows - band) * 512 / height, 0, 256);
                c = Along(kPine, 38 + (128 * side / 256 + 38) * inner / 256);
            }
        } else if (y >= pine.m_nBase * kSub - pine.m_nHeight * kSub / 10 - 2_px &&
                   std::abs(dx) < std::max(kSub, hw * 7 / 100)) {
            c = Along(kWood, 38);
        } else {
            return;
        }
        s = Mix(c, Along(kFarTree, 128 + 77 * side / 256), pine.m_nHaze);
    });
}

// Whether sample (x, y) lies inside the convex polygon of `corners` in pixels, either winding.
template <std::size_t N>
bool Inside(const int (&corners)[N][2], int x, int y) {
    bool positive = false, negative = false;
    for (std::size_t i = 0; i < N; ++i) {
        const int* a = corners[i];
        const int* b = corners[(i + 1) % N];
        const int cross = (b[0] - a[0]) * (y - a[1] * kSub) - (b[1] - a[1]) * (x - a[0] * kSub);
        positive = positive || cross > 0, negative = negative || cross < 0;
    }
    return !(positive && negative);
}

// The cabin: a gable end facing us, a side wall, a snowed-in roof, a chimney and lit windows.
void PaintCabin(CCanvas& canvas) {
    constexpr int kGable[][2] = {{292, 207}, {292, 185}, {307, 169}, {322, 185}, {322, 207}};
    constexpr int kSideWall[][2] = {{322, 185}, {357, 185}, {357, 207}, {322, 207}};
    constexpr int kRoof[][2] = {{307, 166}, {343, 166}, {362, 188}, {326, 188}};
    constexpr int kEaves[][2] = {{307, 165}, {310, 168}, {291, 189}, {286, 189}};
    constexpr int kChimney[][2] = {{334, 158}, {341, 158}, {341, 176}, {334, 176}};
    constexpr int kWindows[][4] = {{301, 190, 313, 200}, {328, 191, 336, 199}, {343, 191, 351, 199}};
    PaintShadow(canvas, 326_px, 207_px, 30_px);
    canvas.Paint(284_px, 156_px, 364_px, 208_px, [&](int x, int y, CRgb& s) {
        if (y > 203_px + 2 + Noise(x, 5_px, 6) * 6 / 256 - Smooth(352_px, 360_px, x) * 6 / 256) return;  // banked snow
        const bool seam = (y + 1) % 4_px < 4;
        if (Inside(kChimney, x, y)) {
            s = y < 160_px + 2 ? Along(kSnow, 205) : Along(kWood, 128 + (x - 334_px) * 64 / 7_px - (seam ? 50 : 0));
        } else if (Inside(kEaves, x, y) || Inside(kRoof, x, y)) {
            s = Along(kSnow,
                      184 + std::clamp(x - 300_px, 0, 60_px) * 56 / 60_px - Smooth(184_px, 188_px, y) * 46 / 256);
        } else if (y >= 188_px && y < 189_px + 2 && x >= 322_px && x < 361_px) {
            s = Along(kSnow, 140);  // the roof's overhanging lip
        } else if (Inside(kGable, x, y) || Inside(kSideWall, x, y)) {
            const bool gable = x < 322_px;
            const int wood =
                gable ? 141 + std::clamp(207_px - y, 0, 22_px) * 64 / 22_px : 90 + (x - 322_px) * 38 / 35_px;
            s = Along(kWood, wood - (seam ? 42 : 0));
            for (const auto& w : kWindows) {
                const int l = w[0] * kSub, t = w[1] * kSub, r = w[2] * kSub, b = w[3] * kSub;
                if (x < l - kSub || x >= r + kSub || y < t - kSub || y >= b + 6) continue;
                const int u = (2 * x - l - r) * 128 / (r - l), v = (2 * y - t - b) * 128 / (b - t);
                if (x < l || x >= r || y < t || y >= b) {
                    s = Along(kWood, gable ? 192 : 154);  // the frame
                } else if (std::abs(2 * x - l - r) < 6 || std::abs(2 * y - t - b) < 6) {
                    s = Along(kWood, 50);  // the bars
                } else {
                    s = Along(kLamp, 256 - (u * u + v * v) * 16 / 10 / 256);
                }
            }
        }
    });
}

// Falling flakes of a few sizes, soft at the rim, in front of everything.
void PaintFlakes(CCanvas& canvas) {
    constexpr int kSizes[][3] = {{110, 2, 140}, {55, 4, 205}, {18, 7, 235}, {7, 10, 218}};  // count, radius, cover
    CPictureRandom random(0xF1A4Eu);
    for (const auto& size : kSizes)
        for (int n = 0; n < size[0]; ++n) {
            const int fx = random.Between(0, 500_px), fy = random.Between(0, 250_px);
            const int radius = size[1] * random.Between(85, 116) / 100, inner = std::max(0, radius - 2),
                      outer = radius + 4;
            canvas.Paint(fx - outer, fy - outer, fx + outer + 1, fy + outer + 1, [&](int x, int y, CRgb& s) {
                const int d2 = (x - fx) * (x - fx) + (y - fy) * (y - fy);
                const int cover = std::clamp((outer * outer - d2) * 256 / (outer * outer - inner * inner), 0, 256);
                s = Mix(s, Hex(0xF8FAFF), size[2] * cover / 256);
            });
        }
}

// Floyd-Steinberg in sixteenths of a level onto the nearest entry, by a distance that counts green most.
CIndexedImage Quantize(const CCanvas& canvas, const std::array<CRgb, 256>& palette) {
    CIndexedImage image(kWidth, kHeight);
    std::vector<std::array<int, 3>> row(kWidth + 2), next(kWidth + 2);  // errors carried, one pixel of margin
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::array<int, 3> want = canvas.Pixel(x, y);
            for (int ch = 0; ch < 3; ++ch) want[ch] = std::clamp(want[ch] + row[x + 1][ch], 0, 255 * 16);
            const auto distance = [&](const CRgb& p) {
                const int dr = want[0] - p.m_nRed * 16, dg = want[1] - p.m_nGreen * 16, db = want[2] - p.m_nBlue * 16;
                return 3LL * dr * dr + 4LL * dg * dg + 2LL * db * db;
            };
            const auto best = std::min_element(palette.begin(), palette.end(),
                                               [&](const CRgb& a, const CRgb& b) { return distance(a) < distance(b); });
            image.Set(x, y, static_cast<std::uint8_t>(best - palette.begin()));
            const int got[3] = {best->m_nRed * 16, best->m_nGreen * 16, best->m_nBlue * 16};
            for (int ch = 0; ch < 3; ++ch) {
                const int error = want[ch] - got[ch];
                row[x + 2][ch] += error * 7 / 16;
                next[x][ch] += error * 3 / 16;
                next[x + 1][ch] += error * 5 / 16;
                next[x + 2][ch] += error / 16;
            }
        }
        row.swap(next);
        std::fill(next.begin(), next.end(), std::array<int, 3>{});
    }
    return image;
}

}  // namespace

std::vector<std::uint8_t> BannerFile() {
    CCanvas canvas;
    PaintSky(canvas);
    PaintMoon(canvas);
    PaintMountains(canvas);
    PaintSmoke(canvas);
    CPictureRandom random(0x7EE5u);
    for (int x = 150; x < 440; x += random.Between(5, 14)) {
        const int height = random.Between(9, 21);
        PaintPine(canvas, {x, MidRidge(x * kSub) / kSub + 4, height, height * 24 / 100, 3, 179});
    }
    PaintSnow(canvas, MidRidge, 108, 210);
    for (const CPine& pine : {CPine{258, 199, 38, 10, 4, 56},
                              {270, 200, 56, 13, 5, 46},
                              {392, 199, 34, 9, 4, 56},
                              {378, 200, 50, 12, 5, 46}})
        PaintPine(canvas, pine);
    PaintCabin(canvas);
    PaintSnow(canvas, ForeRidge, 141, 251);
    PaintSnow(canvas, NearRidge, 159, 256);
    for (const CPine& pine : {CPine{138, 232, 72, 17, 4, 0},
                              {8, 236, 112, 24, 5, 0},
                              {96, 238, 128, 26, 6, 0},
                              {40, 240, 178, 34, 7, 0},
                              {448, 233, 88, 19, 5, 0},
                              {482, 236, 150, 30, 6, 0}})
        PaintPine(canvas, pine);
    PaintFlakes(canvas);
    const std::array<CRgb, 256> palette = MakePalette();
    return EncodeBitmap8(Quantize(canvas, palette), palette);
}
