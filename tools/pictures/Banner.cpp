#include "Banner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Only operations that IEEE doubles define to the last bit decide a pixel:
// +, -, *, /, sqrt, floor, fmod, fabs and lround; no sin or pow, whose last
// bits differ between libraries. On x86-64 the compilers do them on SSE, so
// every build and machine gives the same picture.

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 250;
constexpr int kSub = 4;             // samples per pixel along each axis
constexpr double kHorizon = 172.0;  // where the sky gradient ends

struct CColour {
    double m_dRed;
    double m_dGreen;
    double m_dBlue;
};

constexpr CColour Hex(std::uint32_t rgb) {
    return {static_cast<double>(rgb >> 16), static_cast<double>((rgb >> 8) & 0xFFu), static_cast<double>(rgb & 0xFFu)};
}

double Clamp01(double t) { return t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t); }

double Smooth(double edge0, double edge1, double x) {
    const double t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

CColour Mix(const CColour& a, const CColour& b, double t) {
    return {a.m_dRed + (b.m_dRed - a.m_dRed) * t, a.m_dGreen + (b.m_dGreen - a.m_dGreen) * t,
            a.m_dBlue + (b.m_dBlue - a.m_dBlue) * t};
}

// A colour ramp: colours at rising positions 0..1, linear between them.
struct CKey {
    double m_dAt;
    CColour m_colour;
};

template <std::size_t N>
CColour Along(const CKey (&keys)[N], double t) {
    t = Clamp01(t);
    for (std::size_t i = 1; i < N; ++i)
        if (t <= keys[i].m_dAt)
            return Mix(keys[i - 1].m_colour, keys[i].m_colour,
                       (t - keys[i - 1].m_dAt) / (keys[i].m_dAt - keys[i - 1].m_dAt));
    return keys[N - 1].m_colour;
}

// The ramps the picture is painted from; the palette samples the same ramps,
// so every smooth area finds its colours close together in the palette.
const CKey kSky[] = {
    {0.00, Hex(0x070D26)}, {0.30, Hex(0x0F1D46)}, {0.62, Hex(0x26386C)}, {0.86, Hex(0x4E5C8C)}, {1.00, Hex(0x7A789E)},
};
// Carries on from the horizon end of the sky up to the moon's rim.
const CKey kMoonGlow[] = {
    {0.00, Hex(0x7A789E)},
    {0.55, Hex(0xA8A8C8)},
    {1.00, Hex(0xF4F0DC)},
};
const CKey kMoon[] = {{0.00, Hex(0xCFC9B4)}, {1.00, Hex(0xF6F2E0)}};
const CKey kSnow[] = {
    {0.00, Hex(0x4A5688)}, {0.30, Hex(0x7C89BA)}, {0.62, Hex(0xAEBAE0)}, {0.85, Hex(0xD8E0F4)}, {1.00, Hex(0xF8FAFF)},
};
const CKey kHaze[] = {{0.00, Hex(0x56649A)}, {1.00, Hex(0x7A789E)}};
const CKey kPine[] = {
    {0.00, Hex(0x050C12)},
    {0.45, Hex(0x0E2228)},
    {0.80, Hex(0x1E3C40)},
    {1.00, Hex(0x30545A)},
};
const CKey kFarTree[] = {{0.00, Hex(0x1A2650)}, {1.00, Hex(0x3A4878)}};
const CKey kWood[] = {{0.00, Hex(0x1C100E)}, {0.55, Hex(0x4C2C24)}, {1.00, Hex(0x7E4E38)}};
const CKey kLamp[] = {
    {0.00, Hex(0x6A3A1A)},
    {0.40, Hex(0xD08A3C)},
    {0.75, Hex(0xFFD27E)},
    {1.00, Hex(0xFFF4D0)},
};
const CKey kWarmSnow[] = {{0.00, Hex(0xC8D0EA)}, {1.00, Hex(0xFFE2B0)}};
const CKey kFlakeOnSky[] = {{0.00, Hex(0x1C2C5C)}, {1.00, Hex(0xD4DCF0)}};

// Entries per ramp, in palette order: sky, glow, moon, snow, haze, pine, far
// trees, wood, lamp light, warm snow, flakes over the sky.
constexpr int kShares[] = {60, 24, 8, 76, 10, 20, 8, 12, 10, 12, 16};
constexpr int SumOfShares() {
    int sum = 0;
    for (int share : kShares) sum += share;
    return sum;
}
static_assert(SumOfShares() == 256, "the ramps share the palette's 256 entries");

template <std::size_t N>
void AddRamp(std::array<CRgb, 256>& palette, int& next, const CKey (&keys)[N], int entries) {
    for (int i = 0; i < entries; ++i) {
        const CColour c = Along(keys, entries == 1 ? 0.0 : i / static_cast<double>(entries - 1));
        palette[static_cast<std::size_t>(next++)] = {static_cast<std::uint8_t>(std::lround(c.m_dRed)),
                                                     static_cast<std::uint8_t>(std::lround(c.m_dGreen)),
                                                     static_cast<std::uint8_t>(std::lround(c.m_dBlue))};
    }
}

std::array<CRgb, 256> MakePalette() {
    std::array<CRgb, 256> palette{};
    int next = 0;
    AddRamp(palette, next, kSky, kShares[0]);
    AddRamp(palette, next, kMoonGlow, kShares[1]);
    AddRamp(palette, next, kMoon, kShares[2]);
    AddRamp(palette, next, kSnow, kShares[3]);
    AddRamp(palette, next, kHaze, kShares[4]);
    AddRamp(palette, next, kPine, kShares[5]);
    AddRamp(palette, next, kFarTree, kShares[6]);
    AddRamp(palette, next, kWood, kShares[7]);
    AddRamp(palette, next, kLamp, kShares[8]);
    AddRamp(palette, next, kWarmSnow, kShares[9]);
    AddRamp(palette, next, kFlakeOnSky, kShares[10]);
    return palette;
}

// A small generator of our own with a fixed seed: the same picture everywhere.
class CPictureRandom {
public:
    explicit CPictureRandom(std::uint32_t seed) : m_nState(seed) {}
    // Uniform in [0, 1).
    double Next() {
        m_nState ^= m_nState << 13;
        m_nState ^= m_nState >> 17;
        m_nState ^= m_nState << 5;
        return (m_nState >> 8) / 16777216.0;
    }
    double Between(double low, double high) { return low + (high - low) * Next(); }

private:
    std::uint32_t m_nState;  // xorshift state, never 0
};

double Hash01(int i, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 0x9E3779B1u ^ (seed * 0x85EBCA77u + 0x165667B1u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return (h >> 8) / 16777216.0;
}

// Smooth value noise in [-0.5, 0.5] along one axis.
double Noise(double u, std::uint32_t seed) {
    const double cell = std::floor(u);
    const int i = static_cast<int>(cell);
    const double t = u - cell;
    const double s = t * t * (3.0 - 2.0 * t);
    const double a = Hash01(i, seed);
    return a + (Hash01(i + 1, seed) - a) * s - 0.5;
}

// The far mountains: peaks with rounded tops, nearest first; each has a face
// lit by the moon on its right and a face in shadow, split by a wandering crest.
struct CPeak {
    double m_dX;
    double m_dTop;
    double m_dSlope;  // pixels down per pixel across
    double m_dHaze;   // more for the peaks further back
};
const CPeak kPeaks[] = {
    {218.0, 136.0, 0.5, 0.0},  {70.0, 130.0, 0.5, 0.0},   {362.0, 128.0, 0.5, 0.0},  {515.0, 132.0, 0.5, 0.0},
    {-10.0, 138.0, 0.45, 0.0}, {150.0, 118.0, 0.55, 0.2}, {436.0, 116.0, 0.55, 0.2}, {292.0, 108.0, 0.6, 0.25},
};
constexpr int kPeakCount = static_cast<int>(sizeof(kPeaks) / sizeof(kPeaks[0]));

// The outline of one peak at x, without the skyline's small roughness.
double PeakLine(const CPeak& peak, double x) {
    const double dx = x - peak.m_dX;
    return peak.m_dTop + peak.m_dSlope * (std::sqrt(dx * dx + 36.0) - 6.0);
}

double Roughness(double x) { return 1.6 * Noise(x / 5.0, 13) + 0.8 * Noise(x / 2.0, 14); }

// The skyline of the far range at x.
double FarRidge(double x) {
    double best = 1.0e9;
    for (const CPeak& peak : kPeaks) best = std::min(best, PeakLine(peak, x));
    return best + Roughness(x);
}

// The nearest peak that covers (x, y): the range's lowest point at or above y.
int FarPeakAt(double x, double y) {
    const double rough = Roughness(x);
    for (int k = 0; k < kPeakCount; ++k)
        if (y >= PeakLine(kPeaks[k], x) + rough) return k;
    return kPeakCount - 1;
}

// How much of the moonlit face of `peak` lies at (x, y), 0..1.
double FaceLight(int peak, double x, double y) {
    const CPeak& p = kPeaks[peak];
    const double down = y - p.m_dTop;
    const double crest = p.m_dX - down * 0.3 + down * 0.5 * Noise(y / 7.0, 50u + static_cast<std::uint32_t>(peak));
    return Smooth(-1.0, 1.0, x - crest);
}

// The skylines of the nearer layers of snow, at x.
double MidRidge(double x) { return 184.0 + 12.0 * Noise(x / 105.0 + 1.0, 21) + 3.0 * Noise(x / 31.0, 22); }
double ForeRidge(double x) {
    const double rise = 16.0 * (1.0 - Smooth(30.0, 190.0, x)) + 10.0 * Smooth(400.0, 500.0, x);
    return 214.0 - rise + 6.0 * Noise(x / 70.0, 31) + 1.5 * Noise(x / 19.0, 32);
}
double NearRidge(double x) { return 240.0 + 5.0 * Noise(x / 40.0, 41) - 4.0 * (1.0 - Smooth(0.0, 150.0, x)); }

// One pine: tiers of needles with snow along the top of each.
struct CPine {
    double m_dX;          // trunk centre
    double m_dBase;       // where the trunk meets the ground
    double m_dHeight;     // pixels, base to tip
    double m_dHalfWidth;  // of the lowest tier
    int m_nTiers;
    std::uint32_t m_nSeed;
    double m_dHaze;  // 0 near, towards 1 lost in the distance
};

// The lower edge of a tier at dx: drooping towards the tips, cut into points.
double TierBottom(double tierBottom, double height, double halfWidth, double dx) {
    const double reach = std::fabs(dx) / halfWidth;
    const double tooth = std::fabs(2.0 * std::fmod(dx / 4.5 + 100.5, 1.0) - 1.0);
    return tierBottom + height * 0.16 * reach * reach - 2.0 * tooth * Clamp01(reach * 1.5);
}

// The pine's colour at (x, y), false where the pine is not.
bool PineAt(const CPine& pine, double x, double y, CColour& out) {
    const double top = pine.m_dBase - pine.m_dHeight;
    const double dx = x - pine.m_dX;
    if (y < top || y > pine.m_dBase || std::fabs(dx) > pine.m_dHalfWidth * 1.1) return false;
    const double crownBottom = pine.m_dBase - pine.m_dHeight * 0.1;
    const double span = crownBottom - top;
    const int tiers = pine.m_nTiers;
    const double side = Clamp01(0.5 + 0.5 * dx / pine.m_dHalfWidth);  // 1 on the moonlit right
    double above = -1.0e9;  // the lower edge of the tier above, where it reaches dx
    for (int k = 0; k < tiers; ++k) {
        const double tierTop = top + span * k / tiers * 0.72;
        const double tierBottom = top + span * (k + 1) / tiers;
        if (y < tierTop) break;
        const double height = tierBottom - tierTop;
        const double halfWidth = pine.m_dHalfWidth * (0.28 + 0.72 * (k + 1) / tiers);
        const double jag = 1.0 + 0.06 * Noise(y / 1.7, pine.m_nSeed + 97u * static_cast<std::uint32_t>(k));
        // Where the slanted side of the tier is as wide as |dx|.
        const double sideY = tierTop + std::fabs(dx) / (halfWidth * jag) * height / 1.04;
        const double bottomY = TierBottom(tierBottom, height, halfWidth, dx);
        const bool inside = std::fabs(dx) <= halfWidth * jag && y >= sideY && y <= bottomY;
        if (inside) {
            // Snow lies along the top of what shows of this tier.
            const double shows = std::max(sideY, above);
            const double edge = above > sideY ? 1.0 : 0.6;  // thinner on the slanted sides
            const double band = (1.0 + 0.15 * height) * (0.75 + 0.35 * side) * edge +
                                1.4 * Noise(dx / 2.3, pine.m_nSeed * 7u + static_cast<std::uint32_t>(k));
            CColour c;
            if (y - shows < band) {
                const double depth = Clamp01((y - shows) / std::max(band, 0.5));
                c = Along(kSnow, 0.5 + 0.45 * side - 0.25 * depth);
            } else {
                const double inner = Clamp01((y - shows - band) / (height * 0.5));
                c = Along(kPine, 0.15 + 0.5 * side * inner + 0.15 * inner);
            }
            out = Mix(c, Along(kFarTree, 0.5 + 0.3 * side), pine.m_dHaze);
            return true;
        }
        above = std::fabs(dx) <= halfWidth ? bottomY : -1.0e9;
    }
    if (y >= crownBottom - 2.0 && std::fabs(dx) < std::max(1.0, pine.m_dHalfWidth * 0.07)) {
        out = Mix(Along(kWood, 0.15), Along(kFarTree, 0.3), pine.m_dHaze);
        return true;
    }
    return false;
}

// Whether (x, y) lies inside the convex polygon, corners in either winding.
bool InsideConvex(const double (*corners)[2], int count, double x, double y) {
    bool positive = false;
    bool negative = false;
    for (int i = 0; i < count; ++i) {
        const double* a = corners[i];
        const double* b = corners[(i + 1) % count];
        const double cross = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
        if (cross > 0.0) positive = true;
        if (cross < 0.0) negative = true;
    }
    return !(positive && negative);
}

bool InRect(double x, double y, double left, double top, double right, double bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

// The cabin: a gable end facing us, a side wall, a snowed-in roof and lit windows.
constexpr double kGable[][2] = {{292.0, 207.0}, {292.0, 185.0}, {307.0, 169.0}, {322.0, 185.0}, {322.0, 207.0}};
constexpr double kSideWall[][2] = {{322.0, 185.0}, {357.0, 185.0}, {357.0, 207.0}, {322.0, 207.0}};
constexpr double kRoof[][2] = {{307.0, 166.0}, {343.0, 166.0}, {362.0, 188.0}, {326.0, 188.0}};
constexpr double kRoofEdge[][2] = {{307.0, 165.0}, {310.0, 168.0}, {291.0, 189.0}, {286.0, 189.0}};
constexpr double kChimney[][2] = {{334.0, 158.0}, {341.0, 158.0}, {341.0, 176.0}, {334.0, 176.0}};
constexpr double kGableWindow[] = {301.0, 190.0, 313.0, 200.0};
constexpr double kSideWindows[][4] = {{328.0, 191.0, 336.0, 199.0}, {343.0, 191.0, 351.0, 199.0}};

// The warm light of a lit window: how much of it falls on (x, y).
double WindowLight(double x, double y) {
    const double gx = (x - 307.0) / 20.0;
    const double gy = (y - 211.0) / 6.0;
    const double sx = (x - 340.0) / 26.0;
    const double sy = (y - 210.0) / 6.0;
    return 0.75 / (1.0 + gx * gx + gy * gy) + 0.6 / (1.0 + sx * sx + sy * sy);
}

// A window pane: lamp light, brightest in the middle, with a cross of bars.
CColour Pane(const double* window, double x, double y) {
    const double cx = (window[0] + window[2]) * 0.5;
    const double cy = (window[1] + window[3]) * 0.5;
    if (std::fabs(x - cx) < 0.7 || std::fabs(y - cy) < 0.7) return Along(kWood, 0.2);
    const double u = (x - cx) / (window[2] - window[0]);
    const double v = (y - cy) / (window[3] - window[1]);
    return Along(kLamp, 1.0 - 1.6 * (u * u + v * v));
}

bool HouseAt(double x, double y, CColour& out) {
    if (!InRect(x, y, 284.0, 156.0, 364.0, 208.0)) return false;
    // Snow banked against the walls: the hill behind shows through.
    if (y > 203.5 + 1.5 * Noise(x / 5.0, 6) - 1.5 * Smooth(352.0, 360.0, x)) return false;
    if (InsideConvex(kChimney, 4, x, y)) {
        if (y < 160.5 + 0.6 * Noise(x, 5)) {
            out = Along(kSnow, 0.8 + 0.04 * (x - 334.0));
        } else {
            out = Along(kWood, 0.5 + 0.25 * Clamp01((x - 334.0) / 7.0) + (std::fmod(y, 4.0) < 0.8 ? -0.2 : 0.0));
        }
        return true;
    }
    if (InsideConvex(kRoofEdge, 4, x, y) || InsideConvex(kRoof, 4, x, y)) {
        // Snow on the roof: lit from the moon on the right, a lip of shadow at the eaves.
        const double along = Clamp01((y - 166.0) / 22.0);
        const double across = Clamp01((x - 300.0) / 60.0);
        out = Along(kSnow, 0.72 + 0.22 * across - 0.18 * Smooth(0.8, 1.0, along));
        return true;
    }
    if (y >= 188.0 && y < 189.6 && x >= 322.0 && x < 361.0) {
        out = Along(kSnow, 0.55);  // the roof's overhanging lip
        return true;
    }
    if (InsideConvex(kGable, 5, x, y)) {
        if (InRect(x, y, kGableWindow[0], kGableWindow[1], kGableWindow[2], kGableWindow[3])) {
            out = Pane(kGableWindow, x, y);
        } else if (InRect(x, y, kGableWindow[0] - 1.0, kGableWindow[1] - 1.0, kGableWindow[2] + 1.0,
                          kGableWindow[3] + 1.5)) {
            out = Along(kWood, 0.75);
        } else {
            const double seam = std::fmod(y - 169.0, 4.0) < 0.9 ? -0.18 : 0.0;
            out = Along(kWood, 0.55 + seam + 0.25 * (1.0 - Clamp01((y - 185.0) / 22.0)));
        }
        return true;
    }
    if (InsideConvex(kSideWall, 4, x, y)) {
        for (const double* window : kSideWindows) {
            if (InRect(x, y, window[0], window[1], window[2], window[3])) {
                out = Pane(window, x, y);
                return true;
            }
            if (InRect(x, y, window[0] - 1.0, window[1] - 1.0, window[2] + 1.0, window[3] + 1.5)) {
                out = Along(kWood, 0.6);
                return true;
            }
        }
        const double seam = std::fmod(y - 185.0, 4.0) < 0.9 ? -0.15 : 0.0;
        out = Along(kWood, 0.35 + seam + 0.15 * Clamp01((x - 322.0) / 35.0));
        return true;
    }
    return false;
}

// Snow lit by the moon, shaded where the slope turns away, warmed near the cabin.
CColour SnowSlope(double x, double y, double ridge, double slope, double low, double high, double shade) {
    const double lit = Clamp01(0.5 - slope * 2.5);
    const double below = Clamp01((y - ridge) / 24.0);
    const double t = low + (high - low) * (0.55 + 0.45 * lit - 0.35 * below) - 0.28 * shade;
    const CColour snow = Along(kSnow, t);
    const double warm = Clamp01(WindowLight(x, y));
    return warm > 0.02 ? Mix(snow, Along(kWarmSnow, t), warm) : snow;
}

class CBannerPainter {
public:
    CBannerPainter() : m_aStarLight(static_cast<std::size_t>(kWidth * kHeight), 0.0) {
        for (int i = 0; i < kWidth * kSub; ++i) {
            const double x = (i + 0.5) / kSub;
            m_aFar.push_back(FarRidge(x));
            m_aMid.push_back(MidRidge(x));
            m_aFore.push_back(ForeRidge(x));
            m_aNear.push_back(NearRidge(x));
        }
        PlaceStars();
        PlacePines();
    }

    std::vector<CColour> Paint() const {
        std::vector<CColour> picture;
        picture.reserve(static_cast<std::size_t>(kWidth * kHeight));
        for (int py = 0; py < kHeight; ++py)
            for (int px = 0; px < kWidth; ++px) {
                CColour sum{0.0, 0.0, 0.0};
                for (int sy = 0; sy < kSub; ++sy)
                    for (int sx = 0; sx < kSub; ++sx) {
                        const CColour c = Sample(px * kSub + sx, py + (sy + 0.5) / kSub, px, py);
                        sum = {sum.m_dRed + c.m_dRed, sum.m_dGreen + c.m_dGreen, sum.m_dBlue + c.m_dBlue};
                    }
                const double n = kSub * kSub;
                picture.push_back({sum.m_dRed / n, sum.m_dGreen / n, sum.m_dBlue / n});
            }
        AddFlakes(picture);
        return picture;
    }

private:
    static constexpr double kMoonX = 404.0;
    static constexpr double kMoonY = 54.0;
    static constexpr double kMoonRadius = 17.0;

    void PlaceStars() {
        CPictureRandom random(0x5EEDu);
        for (int i = 0; i < 70; ++i) {
            const double x = random.Between(2.0, kWidth - 2.0);
            const double y = random.Between(2.0, 135.0);
            const double bright = random.Next();
            const double mx = x - kMoonX;
            const double my = y - kMoonY;
            if (mx * mx + my * my < 60.0 * 60.0) continue;
            // Fewer and fainter stars towards the horizon glow.
            const double strength = (0.25 + 0.75 * bright * bright) * (1.0 - Smooth(60.0, 140.0, y));
            AddStar(x, y, strength);
            if (bright > 0.93) {
                AddStar(x - 1.0, y, strength * 0.3);
                AddStar(x + 1.0, y, strength * 0.3);
                AddStar(x, y - 1.0, strength * 0.3);
                AddStar(x, y + 1.0, strength * 0.3);
            }
        }
    }

    // A point of light shared among the four pixels around it.
    void AddStar(double x, double y, double strength) {
        const int left = static_cast<int>(std::floor(x - 0.5));
        const int top = static_cast<int>(std::floor(y - 0.5));
        const double fx = x - 0.5 - left;
        const double fy = y - 0.5 - top;
        const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
        for (int i = 0; i < 4; ++i) {
            const int px = left + i % 2;
            const int py = top + i / 2;
            if (px < 0 || px >= kWidth || py < 0 || py >= kHeight) continue;
            m_aStarLight[static_cast<std::size_t>(px + py * kWidth)] += strength * weights[i] * 1.6;
        }
    }

    void PlacePines() {
        // Near pines, left and right, framing the view.
        m_aNearPines = {
            {40.0, 240.0, 178.0, 34.0, 7, 1, 0.0},  {96.0, 238.0, 128.0, 26.0, 6, 2, 0.0},
            {8.0, 236.0, 112.0, 24.0, 5, 3, 0.0},   {138.0, 232.0, 72.0, 17.0, 4, 4, 0.0},
            {482.0, 236.0, 150.0, 30.0, 6, 5, 0.0}, {448.0, 233.0, 88.0, 19.0, 5, 6, 0.0},
        };
        // Pines by the cabin, a little hazed.
        m_aMidPines = {
            {270.0, 200.0, 56.0, 13.0, 5, 7, 0.18},
            {258.0, 199.0, 38.0, 10.0, 4, 8, 0.22},
            {378.0, 200.0, 50.0, 12.0, 5, 9, 0.18},
            {392.0, 199.0, 34.0, 9.0, 4, 10, 0.22},
        };
        // A line of small pines along the far ridge.
        CPictureRandom random(0x7EE5u);
        for (double x = 150.0; x < 440.0; x += random.Between(5.0, 13.0)) {
            const double height = random.Between(9.0, 20.0);
            m_aFarPines.push_back(
                {x, MidRidge(x) + 4.0, height, height * 0.24, 3, 20u + static_cast<std::uint32_t>(x), 0.7});
        }
    }

    // How deep (x, y) lies in the moon shadow of a pine or the cabin, 0..1:
    // a soft ellipse on the ground, thrown to the left, away from the moon.
    double ShadowAt(double x, double y) const {
        double shade = 0.0;
        const auto cast = [&](double footX, double footY, double halfWidth) {
            const double rx = halfWidth * 1.4 + 6.0;
            const double ry = 2.0 + halfWidth * 0.12;
            const double dx = (x - (footX - rx * 0.55)) / rx;
            const double dy = (y - footY - ry * 0.3) / ry;
            const double r2 = dx * dx + dy * dy;
            if (r2 < 1.0) shade = std::max(shade, 1.0 - Smooth(0.3, 1.0, r2));
        };
        for (const CPine& pine : m_aNearPines) cast(pine.m_dX, pine.m_dBase - 1.0, pine.m_dHalfWidth);
        for (const CPine& pine : m_aMidPines) cast(pine.m_dX, pine.m_dBase, pine.m_dHalfWidth);
        cast(326.0, 207.0, 30.0);
        return shade;
    }

    static bool AnyPine(const std::vector<CPine>& pines, double x, double y, CColour& out) {
        for (const CPine& pine : pines)
            if (PineAt(pine, x, y, out)) return true;
        return false;
    }

    CColour SkyAt(double x, double y, int px, int py) const {
        const double mx = x - kMoonX;
        const double my = y - kMoonY;
        const double distance = std::sqrt(mx * mx + my * my);
        if (distance < kMoonRadius + 1.0) {
            // Soft limb, a little darker towards the edge, and a few grey seas.
            const double cover = Clamp01(kMoonRadius + 0.5 - distance);
            double t = 1.0 - 0.35 * (distance / kMoonRadius) * (distance / kMoonRadius);
            const double seas[][3] = {{-5.0, -4.0, 5.0}, {4.0, 3.0, 6.0}, {-3.0, 7.0, 3.5}, {6.0, -7.0, 2.5}};
            for (const double* sea : seas) {
                const double sx = mx - sea[0];
                const double sy = my - sea[1];
                t -= 0.35 * (1.0 - Smooth(sea[2] * 0.5, sea[2], std::sqrt(sx * sx + sy * sy)));
            }
            return Mix(Along(kMoonGlow, 0.75), Along(kMoon, t), cover);
        }
        // The glow brightens the sky along its own ramp, then on towards the
        // moon, so the halo keeps to colours the palette holds.
        const double ratio = kMoonRadius / distance;
        const double glow = 0.9 * ratio * ratio * ratio + 0.3 * ratio * ratio;
        const double lift = y / kHorizon + 1.1 * glow;
        CColour sky = lift <= 1.0 ? Along(kSky, lift) : Along(kMoonGlow, (lift - 1.0) / 0.9);
        const double star = m_aStarLight[static_cast<std::size_t>(px + py * kWidth)];
        return star > 0.0 ? Mix(sky, Hex(0xF4F6FF), Clamp01(star)) : sky;
    }

    // The colour at sample column `column` (kSub per pixel) and height y.
    CColour Sample(int column, double y, int px, int py) const {
        const double x = (column + 0.5) / kSub;
        const std::size_t i = static_cast<std::size_t>(column);
        const std::size_t next = std::min(i + 1, m_aFar.size() - 1);
        CColour c;
        if (y >= m_aNear[i]) {
            const double slope = (m_aNear[next] - m_aNear[i]) * kSub;
            return SnowSlope(x, y, m_aNear[i], slope, 0.62, 1.0, ShadowAt(x, y));
        }
        if (AnyPine(m_aNearPines, x, y, c)) return c;
        if (y >= m_aFore[i]) {
            const double slope = (m_aFore[next] - m_aFore[i]) * kSub;
            const CColour snow = SnowSlope(x, y, m_aFore[i], slope, 0.55, 0.98, ShadowAt(x, y));
            // A soft blue shadow where the near drift rises in front.
            const double under = 1.0 - Smooth(0.0, 4.0, m_aNear[i] - y);
            return Mix(snow, Along(kSnow, 0.45), under * 0.5);
        }
        if (HouseAt(x, y, c)) return c;
        if (AnyPine(m_aMidPines, x, y, c)) return c;
        if (y >= m_aMid[i]) {
            const double slope = (m_aMid[next] - m_aMid[i]) * kSub;
            const CColour snow = SnowSlope(x, y, m_aMid[i], slope, 0.42, 0.82, ShadowAt(x, y));
            const double under = 1.0 - Smooth(0.0, 5.0, m_aFore[i] - y);
            return Mix(snow, Along(kSnow, 0.32), under * 0.45);
        }
        if (AnyPine(m_aFarPines, x, y, c)) return c;
        if (y >= m_aFar[i]) {
            // Distant snowfields, fading into the haze below.
            const int peak = FarPeakAt(x, y);
            const double lit = FaceLight(peak, x, y);
            const double down = y - m_aFar[i];
            const double gully = lit * 0.12 * Noise((x + down * 0.8) / 3.0, 60u + static_cast<std::uint32_t>(peak));
            const CColour snow = Along(kSnow, 0.08 + 0.36 * lit + gully);
            const double haze = std::min(1.0, Smooth(0.0, 40.0, down) * 0.7 + kPeaks[peak].m_dHaze);
            return WithSmoke(Mix(snow, Along(kHaze, 0.2 + 0.4 * lit), haze), x, y);
        }
        return WithSmoke(SkyAt(x, y, px, py), x, y);
    }

    // A thin plume from the chimney, drifting left as it rises and thins out.
    static CColour WithSmoke(const CColour& behind, double x, double y) {
        const double rise = 158.0 - y;
        if (rise < 0.0 || rise > 70.0) return behind;
        const double centre = 337.5 - 0.22 * rise - 0.006 * rise * rise + 2.0 * Noise(rise / 11.0, 70);
        const double width = 1.6 + 0.14 * rise;
        const double across = (x - centre) / width;
        if (across * across > 9.0) return behind;
        const double puffs = 0.75 + 0.5 * Noise(rise / 6.0 - x / 40.0, 71);
        const double density = 0.6 * (1.0 - Smooth(5.0, 70.0, rise)) * puffs / (1.0 + across * across * 1.5);
        return Mix(behind, Along(kSnow, 0.4), Clamp01(density));
    }

    // Falling flakes of a few sizes, soft at the rim, in front of everything.
    static void AddFlakes(std::vector<CColour>& picture) {
        struct CSize {
            int m_nCount;
            double m_dRadius;
            double m_dOpacity;
        };
        const CSize kSizes[] = {{110, 0.55, 0.55}, {55, 1.05, 0.8}, {18, 1.7, 0.92}, {7, 2.4, 0.85}};
        CPictureRandom random(0xF1A4Eu);
        const CColour white = Hex(0xF8FAFF);
        for (const CSize& size : kSizes)
            for (int n = 0; n < size.m_nCount; ++n) {
                const double fx = random.Between(0.0, kWidth);
                const double fy = random.Between(0.0, kHeight);
                const double radius = size.m_dRadius * random.Between(0.85, 1.15);
                const int reach = static_cast<int>(radius) + 2;
                for (int py = static_cast<int>(fy) - reach; py <= static_cast<int>(fy) + reach; ++py)
                    for (int px = static_cast<int>(fx) - reach; px <= static_cast<int>(fx) + reach; ++px) {
                        if (px < 0 || px >= kWidth || py < 0 || py >= kHeight) continue;
                        const double dx = px + 0.5 - fx;
                        const double dy = py + 0.5 - fy;
                        const double d = std::sqrt(dx * dx + dy * dy);
                        const double cover = size.m_dOpacity * (1.0 - Smooth(radius - 0.5, radius + 0.9, d));
                        if (cover <= 0.0) continue;
                        CColour& c = picture[static_cast<std::size_t>(px + py * kWidth)];
                        c = Mix(c, white, cover);
                    }
            }
    }

    std::vector<double> m_aStarLight;  // kWidth x kHeight, added to the sky
    std::vector<double> m_aFar;        // the ridges at every sample column
    std::vector<double> m_aMid;
    std::vector<double> m_aFore;
    std::vector<double> m_aNear;
    std::vector<CPine> m_aNearPines;
    std::vector<CPine> m_aMidPines;
    std::vector<CPine> m_aFarPines;
};

int Level(double value) {
    const long rounded = std::lround(value);
    return static_cast<int>(rounded < 0 ? 0 : (rounded > 255 ? 255 : rounded));
}

// Floyd-Steinberg in integers, row by row in alternating directions, onto the
// nearest palette entry by a weighting that counts green most.
CIndexedImage Quantize(const std::vector<CColour>& picture, const std::array<CRgb, 256>& palette) {
    CIndexedImage image(kWidth, kHeight);
    // Errors carried to the current and next rows, in 1/16 of a level, three channels.
    std::vector<int> current(static_cast<std::size_t>((kWidth + 2) * 3), 0);
    std::vector<int> below(current.size(), 0);
    for (int y = 0; y < kHeight; ++y) {
        const bool rightward = y % 2 == 0;
        for (int step = 0; step < kWidth; ++step) {
            const int x = rightward ? step : kWidth - 1 - step;
            const CColour& c = picture[static_cast<std::size_t>(x + y * kWidth)];
            const int want[3] = {Level(c.m_dRed), Level(c.m_dGreen), Level(c.m_dBlue)};
            int target[3];
            for (int ch = 0; ch < 3; ++ch) {
                const int withError = want[ch] * 16 + current[static_cast<std::size_t>((x + 1) * 3 + ch)];
                target[ch] = std::clamp(withError, 0, 255 * 16);
            }
            int best = 0;
            long bestDistance = -1;
            for (int i = 0; i < 256; ++i) {
                const CRgb& p = palette[static_cast<std::size_t>(i)];
                const long dr = target[0] - p.m_nRed * 16;
                const long dg = target[1] - p.m_nGreen * 16;
                const long db = target[2] - p.m_nBlue * 16;
                const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (bestDistance < 0 || distance < bestDistance) {
                    best = i;
                    bestDistance = distance;
                }
            }
            image.Set(x, y, static_cast<std::uint8_t>(best));
            const CRgb& chosen = palette[static_cast<std::size_t>(best)];
            const int got[3] = {chosen.m_nRed * 16, chosen.m_nGreen * 16, chosen.m_nBlue * 16};
            const int ahead = rightward ? 1 : -1;
            for (int ch = 0; ch < 3; ++ch) {
                const int error = target[ch] - got[ch];
                current[static_cast<std::size_t>((x + 1 + ahead) * 3 + ch)] += error * 7 / 16;
                below[static_cast<std::size_t>((x + 1 - ahead) * 3 + ch)] += error * 3 / 16;
                below[static_cast<std::size_t>((x + 1) * 3 + ch)] += error * 5 / 16;
                below[static_cast<std::size_t>((x + 1 + ahead) * 3 + ch)] += error / 16;
            }
        }
        current.swap(below);
        std::fill(below.begin(), below.end(), 0);
    }
    return image;
}

}  // namespace

std::vector<std::uint8_t> BannerFile() {
    const std::array<CRgb, 256> palette = MakePalette();
    const CBannerPainter painter;
    return EncodeBitmap8(Quantize(painter.Paint(), palette), palette);
}
