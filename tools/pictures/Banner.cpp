#include "Banner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

// Integers only, so every compiler and machine draws the same bytes. The scene is painted back to front on 4 x 4
// samples a pixel, then averaged and dithered onto a palette of the colour ramps the painting takes its colours from.

namespace {

constexpr int kSub = 4;  // samples per pixel along each axis
constexpr int operator""_px(unsigned long long pixels) { return static_cast<int>(pixels) * kSub; }
constexpr int kWidth = 500_px, kHeight = 250_px;  // in samples
using CCanvas = std::vector<CRgb>;                // kWidth x kHeight samples, rows top-down

// Calls shade(x, y, sample) for the samples of the box [left, right) x [top, bottom).
template <class Shade>
void Paint(CCanvas& canvas, int left, int top, int right, int bottom, Shade shade) {
    for (int y = std::max(top, 0); y < std::min(bottom, kHeight); ++y)
        for (int x = std::max(left, 0); x < std::min(right, kWidth); ++x)
            shade(x, y, canvas[static_cast<std::size_t>(x + y * kWidth)]);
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

// 256 / (1 + (dx / rx)^2 + (dy / ry)^2): light falling off softly around its centre.
int Falloff(int dx, int dy, int rx, int ry) {
    const std::int64_t a = std::int64_t{rx} * rx * ry * ry;
    return static_cast<int>(256 * a / (a + std::int64_t{dx} * dx * ry * ry + std::int64_t{dy} * dy * rx * rx));
}

// 0..65535 from (i, seed): the scene's only chance, the same everywhere.
int Hash(int i, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 0x9E3779B1u + seed * 0x85EBCA77u;
    h = (h ^ h >> 16) * 0x7FEB352Du;
    h = (h ^ h >> 15) * 0x846CA68Bu;
    return static_cast<int>((h ^ h >> 16) & 0xFFFFu);
}

// Smooth value noise in -128..128 along x, over cells of `cell` samples.
int Noise(int x, int cell, std::uint32_t seed) {
    x += 1 << 20;  // non-negative, for / and %
    const int a = Hash(x / cell, seed) >> 8;
    return a + ((Hash(x / cell + 1, seed) >> 8) - a) * Smooth(0, cell, x % cell) / 256 - 128;
}

// Colours evenly spaced from t = 0 to t = 256, and the number of palette entries sampled from them.
struct CRamp {
    int m_nEntries;
    std::vector<std::uint32_t> m_aKeys;
};
const CRamp kSky{80, {0x070D26, 0x0F1D46, 0x26386C, 0x4E5C8C, 0x7A789E, 0x9190B3, 0xA8A8C8, 0xCECCD2, 0xF4F0DC}};
const CRamp kMoon{8, {0xCFC9B4, 0xF6F2E0}}, kHaze{10, {0x56649A, 0x7A789E}}, kFarTree{8, {0x1A2650, 0x3A4878}};
const CRamp kSnow{76, {0x4A5688, 0x7C89BA, 0xAEBAE0, 0xD8E0F4, 0xF8FAFF}}, kWarmSnow{12, {0xC8D0EA, 0xFFE2B0}};
const CRamp kPine{20, {0x050C12, 0x0E2228, 0x1E3C40, 0x30545A}}, kWood{12, {0x1C100E, 0x4C2C24, 0x7E4E38}};
const CRamp kLamp{10, {0x6A3A1A, 0xD08A3C, 0xFFD27E, 0xFFF4D0}}, kFlake{20, {0x1C2C5C, 0xD4DCF0, 0xF8FAFF}};

CRgb Along(const CRamp& ramp, int t) {
    const auto rgb = [&](int i) {
        const std::uint32_t c = ramp.m_aKeys[static_cast<std::size_t>(i)];
        return CRgb{static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                    static_cast<std::uint8_t>(c)};
    };
    const int spans = static_cast<int>(ramp.m_aKeys.size()) - 1, at = std::clamp(t, 0, 256) * spans;
    const int i = std::min(at / 256, spans - 1);
    return Mix(rgb(i), rgb(i + 1), at - i * 256);
}

constexpr int kMoonX = 404_px, kMoonY = 54_px, kMoonRadius = 17_px;
int MoonDistance2(int x, int y) { return (x - kMoonX) * (x - kMoonX) + (y - kMoonY) * (y - kMoonY); }

// Night blue, paler towards the horizon and on up the same ramp in the moon's halo; stars away from the moon.
void PaintSky(CCanvas& canvas) {
    Paint(canvas, 0, 0, kWidth, kHeight, [](int x, int y, CRgb& s) {
        const int r2 = std::min(4096, kMoonRadius * kMoonRadius * 256 / std::max(1, MoonDistance2(x, y)));
        s = Along(kSky, y * 128 / 172_px + r2 * 100 / 256 + r2 * r2 / 256 * 110 / 256);
    });
    for (int i = 0; i < 80; ++i) {
        const int x = 2_px + Hash(i, 1) % 496_px, y = 2_px + Hash(i, 2) % 133_px, bright = Hash(i, 3) >> 8;
        const int light = (64 + bright * bright / 340) * (256 - Smooth(60_px, 140_px, y)) / 256;
        if (MoonDistance2(x, y) > 60_px * 60_px)
            Paint(canvas, x, y, x + kSub, y + kSub, [&](int, int, CRgb& s) { s = Mix(s, Along(kFlake, 256), light); });
    }
}

// A soft limb, a little darker towards the rim, with a few grey seas.
void PaintMoon(CCanvas& canvas) {
    constexpr int kSeas[][3] = {{-5, -4, 5}, {4, 3, 6}, {-3, 7, 3}, {6, -7, 3}};  // from the centre, radius; pixels
    constexpr int r = kMoonRadius;
    Paint(canvas, kMoonX - r, kMoonY - r, kMoonX + r, kMoonY + r, [&](int x, int y, CRgb& s) {
        int t = 256 - MoonDistance2(x, y) * 90 / (r * r);
        for (const auto& sea : kSeas) {
            const int sx = x - kMoonX - sea[0] * kSub, sy = y - kMoonY - sea[1] * kSub, rs = sea[2] * kSub;
            t -= 90 * (256 - Smooth(rs * rs / 4, rs * rs, sx * sx + sy * sy)) / 256;
        }
        if (MoonDistance2(x, y) <= r * r) s = Along(kMoon, t);
    });
}

// Far peaks, back to front: moonlit right of a wandering crest, lost in haze further down.
void PaintMountains(CCanvas& canvas) {
    constexpr int kPeaks[][4] = {{292, 108, 10, 64}, {436, 116, 9, 51}, {150, 118, 9, 51}, {-10, 138, 7, 0},
                                 {515, 132, 8, 0},   {362, 128, 8, 0},  {70, 130, 8, 0},   {218, 136, 8, 0}};
    for (const auto& peak : kPeaks) {  // x and top in pixels, slope in sixteenths, haze
        Paint(canvas, 0, peak[1] * kSub - 8, kWidth, 205_px, [&](int x, int y, CRgb& s) {
            const int down = y - peak[1] * kSub, across = x - peak[0] * kSub;
            if (down < std::abs(across) * peak[2] / 16 + Noise(x, 5_px, 13) / 21 + Noise(x, 2_px, 14) / 42) return;
            const int crest = -down * 3 / 10 + down * Noise(y, 7_px, 50 + peak[0]) / 512;
            const int lit = std::clamp((across - crest) * 32 + 128, 0, 256);
            s = Mix(Along(kSnow, 20 + lit * 92 / 256), Along(kHaze, 50 + lit * 100 / 256),
                    Smooth(0, 40_px, down) * 180 / 256 + peak[3]);
        });
    }
}

// A thin plume from the chimney, drifting left and widening as it rises, gone by 70 pixels up.
void PaintSmoke(CCanvas& canvas) {
    Paint(canvas, 280_px, 88_px, 345_px, 158_px, [](int x, int y, CRgb& s) {
        const int rise = 158_px - y, centre = 337_px - rise / 5 - rise * rise / 660 + Noise(rise, 44_px, 70) / 16;
        const int puffs = 192 + Noise(rise - x / 6, 24_px, 71);
        s = Mix(s, Along(kSnow, 100),
                (256 - Smooth(5_px, 70_px, rise)) * puffs / 440 * Falloff(x - centre, 0, 6 + rise / 7, 1) / 256);
    });
}

// A layer of snow below its skyline: lit where it slopes up towards the moon, darker further down, warm by the cabin.
template <class Ridge>
void PaintSnow(CCanvas& canvas, Ridge ridge, int low, int high) {
    Paint(canvas, 0, 160_px, kWidth, kHeight, [&](int x, int y, CRgb& s) {
        if (y < ridge(x)) return;
        const int lit = std::clamp(128 - (ridge(x + 8_px) - ridge(x - 8_px)) * 10, 0, 256);
        const int t = low + (high - low) * (140 + lit * 115 / 256 - std::min(90, (y - ridge(x)) * 90 / 24_px)) / 256;
        const int warm = Falloff(x - 307_px, y - 211_px, 20_px, 6_px) * 3 / 4 +
                         Falloff(x - 340_px, y - 210_px, 26_px, 6_px) * 6 / 10;
        s = Mix(Along(kSnow, t), Along(kWarmSnow, t), warm);
    });
}
int MidRidge(int x) { return 184_px + Noise(x + 105_px, 105_px, 21) * 12_px / 256 + Noise(x, 31_px, 22) * 3_px / 256; }
int ForeRidge(int x) {
    const int rise = (256 - Smooth(30_px, 190_px, x)) * 16_px / 256 + Smooth(400_px, 500_px, x) * 10_px / 256;
    return 214_px - rise + Noise(x, 70_px, 31) * 6_px / 256 + Noise(x, 19_px, 32) * 6 / 256;
}
int NearRidge(int x) { return 240_px + Noise(x, 40_px, 41) * 5_px / 256 - (256 - Smooth(0, 150_px, x)) * 4_px / 256; }

// A soft shadow on the snow by a foot, thrown to the left, away from the moon.
void PaintShadow(CCanvas& canvas, int footX, int footY, int halfWidth) {
    const int rx = halfWidth * 7 / 10 + 3_px, ry = 1_px + halfWidth / 16, cx = footX - rx;
    Paint(canvas, cx - 2 * rx, footY - 2 * ry, cx + 2 * rx, footY + 3 * ry, [&](int x, int y, CRgb& s) {
        s = Mix(s, Along(kSnow, 60), (Falloff(x - cx, y - footY - ry / 2, rx, ry) - 51) * 7 / 8);
    });
}

// A pine of tiers of needles, in pixels; haze 0 near, towards 256 lost in the distance.
struct CPine {
    int m_nX, m_nBase, m_nHeight, m_nHalfWidth, m_nTiers, m_nHaze;
};
struct CTier {
    int m_nIndex = -1;  // from the top; -1 for none
    int m_nShows = 0;   // samples below the tip where the tier above ends
    int m_nHeight = 1;  // samples
};

// The tier in front at dx from the trunk and y below the tip, in samples: each droops to jagged tips.
CTier TierAt(const CPine& pine, int dx, int y) {
    const int n = pine.m_nTiers, span = pine.m_nHeight * kSub * 9 / 10, reach = std::abs(dx);
    for (int k = 0; k < n && y >= span * k * 72 / (100 * n); ++k) {
        const int top = span * k * 72 / (100 * n), height = span * (k + 1) / n - top;
        const int jag = 256 + Noise(y, 7, pine.m_nX * 97u + k) * 15 / 256;
        const int halfWidth = pine.m_nHalfWidth * kSub * (28 * n + 72 * (k + 1)) / (100 * n) * jag / 256;
        if (reach > halfWidth || y < top + reach * height / halfWidth) continue;
        const int tooth = std::abs((reach + 9) % 18 - 9) * std::min(256, reach * 384 / halfWidth) / 288;
        if (y <= top + height + height * 16 * reach / halfWidth * reach / halfWidth / 100 - tooth)
            return {k, span * k / n, height};
    }
    return {};
}

// Snow lies where the sky or another tier is a band's depth overhead; the right side catches the moon.
void PaintPine(CCanvas& canvas, const CPine& pine) {
    const int x0 = pine.m_nX * kSub, tip = (pine.m_nBase - pine.m_nHeight) * kSub, hw = pine.m_nHalfWidth * kSub;
    if (pine.m_nHaze < 128) PaintShadow(canvas, x0, pine.m_nBase * kSub - kSub, hw);
    Paint(canvas, x0 - hw * 11 / 10, tip, x0 + hw * 11 / 10 + 1, pine.m_nBase * kSub, [&](int x, int y, CRgb& s) {
        const int dx = x - x0, side = std::clamp(128 + 128 * dx / hw, 0, 256);
        const CTier tier = TierAt(pine, dx, y - tip);
        const int band = (kSub + tier.m_nHeight * 15 / 100) * (192 + 90 * side / 256) / 256 +
                         Noise(dx, 9, pine.m_nX * 7u + tier.m_nIndex) / 21;
        CRgb c = Along(kWood, 38);  // the trunk
        if (tier.m_nIndex >= 0 && TierAt(pine, dx, y - tip - std::max(2, band)).m_nIndex != tier.m_nIndex) {
            c = Along(kSnow, 118 + 115 * side / 256);
        } else if (tier.m_nIndex >= 0) {
            const int inner = std::clamp((y - tip - tier.m_nShows - band) * 512 / tier.m_nHeight, 0, 256);
            c = Along(kPine, 38 + (side / 2 + 38) * inner / 256);
        } else if (y < (pine.m_nBase - pine.m_nHeight / 10 - 2) * kSub || std::abs(dx) >= std::max(kSub, hw / 14)) {
            return;
        }
        s = Mix(c, Along(kFarTree, 128 + 77 * side / 256), pine.m_nHaze);
    });
}

// The cabin, back to front, then its lit windows. A part spans rows top to bottom, its edges moving by dl and dr
// sixteenths of a pixel a row; its colour is the ramp at t, plus tx and ty a pixel right and down. Pixels.
void PaintCabin(CCanvas& canvas) {
    struct CPart {
        int m_nTop, m_nBottom, m_nLeft, m_nRight, m_nDl, m_nDr;
        const CRamp& m_ramp;
        int m_nT, m_nTx, m_nTy;
    };
    const CPart kParts[] = {{185, 207, 322, 357, 0, 0, kWood, 90, 1, 0},       // side wall
                            {185, 207, 292, 322, 0, 0, kWood, 205, 0, -3},     // gable end
                            {169, 185, 307, 307, -15, 15, kWood, 205, 0, 0},   // gable
                            {166, 188, 307, 343, 14, 14, kSnow, 186, 1, 0},    // roof
                            {165, 189, 307, 311, -14, -15, kSnow, 186, 1, 0},  // eaves
                            {188, 190, 322, 361, 0, 0, kSnow, 140, 0, 0},      // lip
                            {160, 176, 334, 341, 0, 0, kWood, 128, 9, 0},      // chimney
                            {158, 160, 334, 341, 0, 0, kSnow, 205, 0, 0}};
    constexpr int kWindows[][4] = {{301, 190, 313, 200}, {328, 191, 336, 199}, {343, 191, 351, 199}};
    PaintShadow(canvas, 326_px, 207_px, 30_px);
    Paint(canvas, 284_px, 156_px, 364_px, 208_px, [&](int x, int y, CRgb& s) {
        if (y > 203_px + 2 + Noise(x, 5_px, 6) / 42 - Smooth(352_px, 360_px, x) * 6 / 256) return;  // banked snow
        for (const CPart& p : kParts) {
            const int across = x - p.m_nLeft * kSub, down = y - p.m_nTop * kSub;
            if (down < 0 || y >= p.m_nBottom * kSub || across < p.m_nDl * down / 16 ||
                x >= p.m_nRight * kSub + p.m_nDr * down / 16)
                continue;
            const int seam = &p.m_ramp == &kWood && (y + 1) % 4_px < 4 ? 45 : 0;
            s = Along(p.m_ramp, p.m_nT + (p.m_nTx * across + p.m_nTy * down) / kSub - seam);
        }
        for (const auto& w : kWindows) {
            const int l = w[0] * kSub, t = w[1] * kSub, r = w[2] * kSub, b = w[3] * kSub;
            const int u = (2 * x - l - r) * 128 / (r - l), v = (2 * y - t - b) * 128 / (b - t);  // -128..128 inside
            if (x < l - kSub || x >= r + kSub || y < t - kSub || y >= b + 6) continue;
            const bool frame = x < l || x >= r || y < t || y >= b,
                       bar = std::abs(2 * x - l - r) < 6 || std::abs(2 * y - t - b) < 6;
            s = frame ? Along(kWood, 170) : bar ? Along(kWood, 50) : Along(kLamp, 256 - (u * u + v * v) / 160);
        }
    });
}

// Falling flakes of a few sizes, soft at the rim, in front of everything.
void PaintFlakes(CCanvas& canvas) {
    constexpr int kSizes[][3] = {{110, 2, 140}, {55, 4, 205}, {18, 7, 235}, {7, 10, 218}};  // count, radius, cover
    for (int i = 0, n = 0; i < 4; ++i)
        for (int end = n + kSizes[i][0]; n < end; ++n) {
            const int fx = Hash(n, 4) % kWidth, fy = Hash(n, 5) % kHeight,
                      r = kSizes[i][1] * (218 + Hash(n, 6) % 77) / 256;
            const int inner = std::max(0, r - 2), outer = r + 4, cover = kSizes[i][2];
            Paint(canvas, fx - outer, fy - outer, fx + outer + 1, fy + outer + 1, [&](int x, int y, CRgb& s) {
                const int d2 = (x - fx) * (x - fx) + (y - fy) * (y - fy);
                s = Mix(s, Along(kFlake, 256),
                        cover * std::clamp((outer * outer - d2) * 256 / (outer * outer - inner * inner), 0, 256) / 256);
            });
        }
}

// Each pixel, the sum of its samples (sixteen times its colour), onto the nearest entry by a distance that counts
// green most; Floyd-Steinberg spreads what it missed over the pixels to the right and below.
CIndexedImage Quantize(const CCanvas& canvas, const std::array<CRgb, 256>& palette) {
    CIndexedImage image(kWidth / kSub, kHeight / kSub);
    const int w = image.Width(), h = image.Height();
    std::vector<std::array<int, 3>> pixels(static_cast<std::size_t>(w * h));
    for (int i = 0; i < kWidth * kHeight; ++i) {
        std::array<int, 3>& p = pixels[static_cast<std::size_t>(i % kWidth / kSub + i / kWidth / kSub * w)];
        const CRgb& s = canvas[static_cast<std::size_t>(i)];
        p = {p[0] + s.m_nRed, p[1] + s.m_nGreen, p[2] + s.m_nBlue};
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::array<int, 3>& want = pixels[static_cast<std::size_t>(x + y * w)];
            for (int& level : want) level = std::clamp(level, 0, 255 * 16);
            const auto distance = [&](const CRgb& p) {
                const int dr = want[0] - p.m_nRed * 16, dg = want[1] - p.m_nGreen * 16, db = want[2] - p.m_nBlue * 16;
                return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            };
            const auto best = std::min_element(palette.begin(), palette.end(),
                                               [&](const CRgb& a, const CRgb& b) { return distance(a) < distance(b); });
            image.Set(x, y, static_cast<std::uint8_t>(best - palette.begin()));
            const int missed[3] = {want[0] - best->m_nRed * 16, want[1] - best->m_nGreen * 16,
                                   want[2] - best->m_nBlue * 16};
            const auto spread = [&](int px, int py, int sixteenths) {
                if (px < 0 || px >= w || py >= h) return;
                for (int ch = 0; ch < 3; ++ch)
                    pixels[static_cast<std::size_t>(px + py * w)][ch] += missed[ch] * sixteenths / 16;
            };
            spread(x + 1, y, 7), spread(x - 1, y + 1, 3), spread(x, y + 1, 5), spread(x + 1, y + 1, 1);
        }
    return image;
}

}  // namespace

std::vector<std::uint8_t> BannerFile() {
    constexpr CPine kCabinPines[] = {
        {258, 199, 38, 10, 4, 56}, {270, 200, 56, 13, 5, 46}, {392, 199, 34, 9, 4, 56}, {378, 200, 50, 12, 5, 46}};
    constexpr CPine kNearPines[] = {{138, 232, 72, 17, 4, 0}, {8, 236, 112, 24, 5, 0},  {96, 238, 128, 26, 6, 0},
                                    {40, 240, 178, 34, 7, 0}, {448, 233, 88, 19, 5, 0}, {482, 236, 150, 30, 6, 0}};
    CCanvas canvas(static_cast<std::size_t>(kWidth * kHeight));
    PaintSky(canvas);
    PaintMoon(canvas);
    PaintMountains(canvas);
    PaintSmoke(canvas);
    for (int x = 150; x < 440; x += 5 + Hash(x, 7) % 9) {  // a line of small pines along the far ridge
        const int height = 9 + Hash(x, 8) % 12;
        PaintPine(canvas, {x, MidRidge(x * kSub) / kSub + 4, height, height * 24 / 100, 3, 179});
    }
    PaintSnow(canvas, MidRidge, 108, 210);
    for (const CPine& pine : kCabinPines) PaintPine(canvas, pine);
    PaintCabin(canvas);
    PaintSnow(canvas, ForeRidge, 141, 251);
    PaintSnow(canvas, NearRidge, 159, 256);
    for (const CPine& pine : kNearPines) PaintPine(canvas, pine);
    PaintFlakes(canvas);

    std::array<CRgb, 256> palette{};  // entries sampled evenly along each ramp in turn
    std::size_t next = 0;
    for (const CRamp* ramp : {&kSky, &kMoon, &kSnow, &kHaze, &kPine, &kFarTree, &kWood, &kLamp, &kWarmSnow, &kFlake})
        for (int i = 0; i < ramp->m_nEntries; ++i) palette.at(next++) = Along(*ramp, i * 256 / (ramp->m_nEntries - 1));
    return EncodeBitmap8(Quantize(canvas, palette), palette);
}
