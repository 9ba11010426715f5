// A libFuzzer target over the simulation. Each input describes one scene (its
// size, picture and flakes), a schedule of timer ticks and every random draw;
// the scene is set up and stepped as a first paint does, then runs the steps
// of its clock that each tick calls for (or, as some inputs ask, an advance by
// the flakes' own time and a step), twice side by side: on an in-memory
// surface through the virtual pixel calls, and on a bitmap through its inline
// ones, which records where it is written. After every pass it checks what must always
// hold, the rectangles gathered from the bitmap's record among it, and aborts
// with a message where it does not.
//
// Input, read from the front (missing bytes read as 0):
//   size byte, [u16 | u8]  width: a byte below 0x80 gives 0..47, below 0xF0 800..847, up
//                           to 0xFE a u16 gives 0..2048, 0xFF a u8 gives INT_MAX - u8
//   size byte, [u16 | u8]  height, the same way, then lowered to keep the area at most 2^20
//                           (so a side near INT_MAX stays only beside a side of 0)
//   u8 pattern, u32 a, u32 b, u8 period     the picture (colours keep their low 24 bits);
//                           bit 7 of the pattern: the set-up blanks it
//   u8 stride               extra pixels at the end of each bitmap row, 0..3 (none without pixels)
//   u8, [u16]               length of the flake array: a byte below 0xF0 gives 0..239, else a u16 gives 0..4096
//   i32 "Star Speed", i32 "Star Number"
//   u8 n, then n % 8 x (u16 index, i32 code)   shape codes set on flakes after construction;
//                           with bit 7 of n set, the first code goes on every flake
//   4 x i32                 width, height, "Star Number" and capacity for one more flake count
//                           (and the first two as a screen for a capacity)
//   u32 first tick, u8 how ticks run: bit 0 set, an advance by the flakes' own time and a
//                           step; else the steps of the scene's clock
//   i32 refresh rate        of the display whose presents a pacer takes at the same ticks
//   u8 frames, then frames x (u8 kind [, u16 | u32])   the tick schedule (frames % 17,
//                           fewer for scenes of more than 2^14 pixels)
//   the rest               random draws, two bytes each (value % 32768), then a generator
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "snow/BitmapSurface.h"
#include "snow/ChangedCells.h"
#include "snow/Flake.h"
#include "snow/FlakeBudget.h"
#include "snow/FlakeShape.h"
#include "snow/PixelSurface.h"
#include "snow/RandomSource.h"
#include "snow/RefreshPacer.h"
#include "snow/SceneBuffers.h"
#include "snow/SnowScene.h"
#include "snow/TickSource.h"

namespace {

[[noreturn]] void Fail(const char* what, long long a = 0, long long b = 0, long long c = 0) {
    std::fprintf(stderr, "snow fuzzer: %s (%lld, %lld, %lld)\n", what, a, b, c);
    std::abort();
}

// Little-endian fields from the front of the input; 0 once it is used up.
class CInputReader {
public:
    CInputReader(const std::uint8_t* data, std::size_t size) : m_pData(data), m_nSize(size) {}

    std::uint8_t U8() { return m_nPos < m_nSize ? m_pData[m_nPos++] : 0; }
    std::uint16_t U16() { return static_cast<std::uint16_t>(U8() | U8() << 8); }
    std::uint32_t U32() { return U16() | static_cast<std::uint32_t>(U16()) << 16; }
    std::int32_t I32() {
        const std::uint32_t u = U32();
        std::int32_t i;
        std::memcpy(&i, &u, sizeof i);
        return i;
    }
    const std::uint8_t* Rest() const { return m_pData + m_nPos; }
    std::size_t RestSize() const { return m_nSize - m_nPos; }
    std::size_t Position() const { return m_nPos; }

private:
    const std::uint8_t* m_pData;
    std::size_t m_nSize;
    std::size_t m_nPos = 0;
};

// Draws from the input's tail, then from a generator seeded by the input.
class CInputRandom final : public CRandomSource {
public:
    CInputRandom(const std::uint8_t* data, std::size_t size, std::uint32_t seed)
        : m_pData(data), m_nSize(size), m_fallback(seed) {}
    int Next() override {
        if (m_nPos + 2 > m_nSize) return m_fallback.Next();
        const int value = (m_pData[m_nPos] | m_pData[m_nPos + 1] << 8) % (kRandomMax + 1);
        m_nPos += 2;
        return value;
    }

private:
    const std::uint8_t* m_pData;
    std::size_t m_nSize;
    std::size_t m_nPos = 0;
    CPortableRandom m_fallback;
};

struct Scene {
    int width = 0;
    int height = 0;
    int stride = 0;  // bitmap row length in pixels, at least width
    bool blank = false;
    std::uint8_t pattern = 0;
    PixelColor a = 0;
    PixelColor b = 0;
    int period = 1;

    // The rows that hold pixels: none in a scene without columns, however tall.
    int Rows() const { return width > 0 ? height : 0; }
};

// Mostly small, so that most inputs run fast: a byte below 0xF0 is the value
// itself modulo small + 1, else a u16 modulo large + 1 follows.
int ReadBiased(CInputReader& in, int small, int large) {
    const std::uint8_t b = in.U8();
    return b < 0xF0 ? b % (small + 1) : in.U16() % (large + 1);
}

// A side of the scene: mostly small, so that most inputs run fast, up to 47,
// or just wide enough to keep its picture, 800 to 847; now and then up to
// 2048, or as long as an int allows, as a parent window of such a size gives
// its preview.
int ReadSide(CInputReader& in) {
    const std::uint8_t b = in.U8();
    if (b < 0x80) return b % 48;
    if (b < 0xF0) return kWideScene + (b - 0x80) % 48;
    if (b < 0xFF) return in.U16() % 2049;
    return INT_MAX - in.U8();
}

std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return x ^ (x >> 16);
}

// The picture a first paint finds: plain colours, white areas for snow to
// rest on, and colours one step from white, which are not snow.
PixelColor PictureAt(const Scene& s, int x, int y) {
    constexpr PixelColor kNearWhites[] = {0x00FEFFFF, 0x00FFFEFF, 0x00FFFFFE, kSnowWhite};
    switch (s.pattern % 6) {
    case 0: return s.a;
    case 1: return kNearWhites[s.a % 4];
    case 2: return (y / s.period) % 2 ? kSnowWhite : s.a;
    case 3: return (x / s.period + y / s.period) % 2 ? kSnowWhite : s.b;
    case 4: {
        // A white block on a plain picture, near the top left corner.
        const int left = static_cast<int>(s.b % 64), top = static_cast<int>((s.b >> 8) % 64);
        const bool inside = x >= left && x < left + s.period * 4 && y >= top && y < top + s.period * 2;
        return inside ? kSnowWhite : s.a;
    }
    default: {
        const PixelColor kChoices[] = {kSnowWhite, kNearWhites[s.b % 3], s.a, s.b};
        return kChoices[Mix(static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y) ^ s.a) % 4];
    }
    }
}

// Whether a set-up blanks the picture: when told to, on a scene narrower
// than 800, and when the picture is exactly white at all three probes.
bool BlankedBySetUp(const Scene& s) {
    if (s.blank || s.width < 800) return true;
    const int probes[3][2] = {{s.width / 2, 10}, {10, s.height - 10}, {s.width - 10, s.height - 10}};
    for (const auto& p : probes)
        if (p[0] < 0 || p[0] >= s.width || p[1] < 0 || p[1] >= s.height || PictureAt(s, p[0], p[1]) != kSnowWhite)
            return false;
    return true;
}

// One run of the scene on one kind of surface, with its own copy of the draws.
struct Run {
    CInputRandom random;
    CSnowScene snow;

    Run(const CInputReader& tail, std::uint32_t seed, int capacity, int starSpeed)
        : random(tail.Rest(), tail.RestSize(), seed), snow(capacity, starSpeed, random) {}
};

bool SameDouble(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

bool SameFlake(const CFlake& f, const CFlake& g) {
    return SameDouble(f.m_x, g.m_x) && SameDouble(f.m_y, g.m_y) && SameDouble(f.m_prevX, g.m_prevX) &&
           SameDouble(f.m_prevY, g.m_prevY) && f.m_px == g.m_px && f.m_py == g.m_py && f.m_drawnX == g.m_drawnX &&
           f.m_drawnY == g.m_drawnY && f.m_bRespawn == g.m_bRespawn && f.m_nShape == g.m_nShape &&
           f.m_dwLastTick == g.m_dwLastTick && SameDouble(f.m_vx, g.m_vx) && SameDouble(f.m_vy, g.m_vy);
}

// What must hold after every pass, on the in-memory run; the bitmap run must
// then equal it cell for cell.
class CChecker {
public:
    CChecker(int width, int height, int active)
        : m_nWidth(width),
          m_nHeight(height),
          m_nActive(active),
          m_covered(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
          m_lastBackground(m_covered.size()) {}

    void Start(const Run& run, const Scene& s) {
        const bool blanked = BlankedBySetUp(s);
        const CSceneBuffers& scene = run.snow.Buffers();
        for (int y = 0; y < m_nHeight; ++y)
            for (int x = 0; x < m_nWidth; ++x) {
                if (scene.Background(x, y) != (blanked ? 0 : PictureAt(s, x, y)))
                    Fail("capture differs from the picture as set up", x, y, blanked);
                m_lastBackground[Cell(x, y)] = scene.Background(x, y);
            }
        m_idle.assign(run.snow.Flakes() + m_nActive, run.snow.Flakes() + run.snow.Capacity());
    }

    void AfterPass(const Run& run, const CMemorySurface& surface) {
        const CSceneBuffers& scene = run.snow.Buffers();
        // The footprints that the flakes' records say are marked.
        std::fill(m_covered.begin(), m_covered.end(), 0);
        for (int i = 0; i < m_nActive; ++i) {
            const CFlake& f = run.snow.Flakes()[i];
            if (f.m_bRespawn != 0) continue;
            const FlakeFootprint footprint = CanonicalFootprint(f.m_nShape);
            for (int k = 0; k < footprint.count; ++k) {
                const long long x = static_cast<long long>(f.m_drawnX) + footprint.cells[k].dx;
                const long long y = static_cast<long long>(f.m_drawnY) + footprint.cells[k].dy;
                if (x >= 0 && x < m_nWidth && y >= 0 && y < m_nHeight)
                    ++m_covered[Cell(static_cast<int>(x), static_cast<int>(y))];
            }
        }
        for (int y = 0; y < m_nHeight; ++y)
            for (int x = 0; x < m_nWidth; ++x) {
                const std::int32_t occupancy = scene.Occupancy(x, y);
                if (occupancy < 0) Fail("negative occupancy", x, y, occupancy);
                if (occupancy != m_covered[Cell(x, y)])
                    Fail("occupancy is not the drawn footprints over the cell", x, y, occupancy);
                const PixelColor background = scene.Background(x, y);
                PixelColor& last = m_lastBackground[Cell(x, y)];
                if (background != last && background != kSnowWhite)
                    Fail("background changed to a colour other than white", x, y, background);
                last = background;
                const PixelColor shown = surface.GetPixel(x, y);
                if (shown != background && shown != kSnowWhite)
                    Fail("pixel shows neither its background nor white", x, y, shown);
            }
        for (std::size_t i = 0; i < m_idle.size(); ++i)
            if (!SameFlake(m_idle[i], run.snow.Flakes()[m_nActive + i])) Fail("an idle flake changed", m_nActive + i);
    }

private:
    std::size_t Cell(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) + static_cast<std::size_t>(x);
    }

    int m_nWidth;
    int m_nHeight;
    int m_nActive;
    std::vector<std::int32_t> m_covered;       // drawn footprints over each cell
    std::vector<PixelColor> m_lastBackground;  // the background after the last pass
    std::vector<CFlake> m_idle;                // the flakes beyond the active ones, as constructed
};

void ExpectSameRuns(const Run& memory, const CMemorySurface& memorySurface, const Run& bitmap,
                    const CBitmapSurface& bitmapSurface, const std::vector<std::uint32_t>& bits, const Scene& s) {
    if (memory.snow.ActiveFlakes() != bitmap.snow.ActiveFlakes())
        Fail("the surfaces' active flakes differ", memory.snow.ActiveFlakes(), bitmap.snow.ActiveFlakes());
    for (int i = 0; i < memory.snow.Capacity(); ++i)
        if (!SameFlake(memory.snow.Flakes()[i], bitmap.snow.Flakes()[i])) Fail("the surfaces' flakes differ", i);
    const CSceneBuffers& memoryScene = memory.snow.Buffers();
    const CSceneBuffers& bitmapScene = bitmap.snow.Buffers();
    for (int y = 0; y < s.Rows(); ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (memorySurface.GetPixel(x, y) != bitmapSurface.GetPixel(x, y)) Fail("the surfaces' pixels differ", x, y);
            if (memoryScene.Background(x, y) != bitmapScene.Background(x, y)) Fail("the backgrounds differ", x, y);
            if (memoryScene.Occupancy(x, y) != bitmapScene.Occupancy(x, y)) Fail("the occupancies differ", x, y);
        }
        // The padding at the end of a bitmap row is never written.
        for (int x = s.width; x < s.stride; ++x)
            if (bits[static_cast<std::size_t>(y) * s.stride + x] != 0xA5A5A5A5u) Fail("a row's padding changed", x, y);
    }
}

// What the bitmap showed when its changes were last gathered, and the check
// that the rectangles gathered now hold every pixel written since: each lies
// in the picture, none overlaps another, and every pixel that differs from
// what was shown lies in one of them.
class CGatherChecker {
public:
    CGatherChecker(const std::vector<std::uint32_t>& bits, const Scene& s)
        : m_shown(bits), m_gathered(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height)) {}

    void AfterPass(CChangedCells& changes, const std::vector<std::uint32_t>& bits, const Scene& s) {
        changes.Gather(m_rects);
        std::fill(m_gathered.begin(), m_gathered.end(), 0);
        for (const PixelRect& r : m_rects) {
            if (r.left < 0 || r.top < 0 || r.right > s.width || r.bottom > s.height || r.left >= r.right ||
                r.top >= r.bottom)
                Fail("a gathered rectangle is empty or leaves the picture", r.left, r.top, r.right);
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    char& gathered = m_gathered[static_cast<std::size_t>(y) * s.width + x];
                    if (gathered) Fail("gathered rectangles overlap", x, y);
                    gathered = 1;
                }
        }
        for (int y = 0; y < s.Rows(); ++y)
            for (int x = 0; x < s.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * s.stride + x;
                if (bits[i] == m_shown[i]) continue;
                if (!m_gathered[static_cast<std::size_t>(y) * s.width + x])
                    Fail("a pixel changed outside every gathered rectangle", x, y);
                m_shown[i] = bits[i];
            }
    }

private:
    std::vector<std::uint32_t> m_shown;  // the bitmap's bits as of the last gather
    std::vector<char> m_gathered;        // per pixel: inside a rectangle of this gather
    std::vector<PixelRect> m_rects;
};

// A refresh pacer at any rate over the ticks of the schedule: its rate is one
// a display can have; the first tick presents; one with no time passed, or
// going back, does not; one a whole period or more after the last present
// does; and there are never more presents than periods begun, and the first.
class CPacerChecker {
public:
    CPacerChecker(int rate, std::uint32_t firstTick) : m_dwLast(firstTick) {
        m_pacer.SetRate(rate);
        const int r = m_pacer.Rate();
        if (r != CRefreshPacer::kDefaultRate && (r < CRefreshPacer::kLeastRate || r > CRefreshPacer::kMostRate))
            Fail("a refresh rate no display has", rate, r);
        m_llWholePeriod = (1000 + r - 1) / r;
        if (!m_pacer.TakePresent(firstTick)) Fail("the first tick did not present");
    }

    void Tick(std::uint32_t now) {
        const std::uint32_t diff = now - m_dwLast;
        m_dwLast = now;
        const bool forward = diff != 0 && diff <= 0x7FFFFFFFu;
        if (forward) {
            m_llSincePresent += diff;
            m_llElapsed += diff;
        }
        const bool presented = m_pacer.TakePresent(now);
        if (presented && !forward) Fail("a tick with no time passed presented", diff);
        if (!presented && m_llSincePresent >= m_llWholePeriod)
            Fail("a tick a whole period after the last present did not", m_llSincePresent, m_pacer.Rate());
        if (!presented) return;
        m_llSincePresent = 0;
        ++m_llPresents;
        // At most 16 ticks of under 2^31 ms: the product stays within 64 bits.
        if (m_llPresents > m_llElapsed * m_pacer.Rate() / 1000 + 1)
            Fail("more presents than periods", m_llPresents, m_llElapsed, m_pacer.Rate());
    }

private:
    CRefreshPacer m_pacer;
    std::uint32_t m_dwLast;
    long long m_llWholePeriod = 0;   // the least whole milliseconds that always span a period
    long long m_llSincePresent = 0;  // milliseconds since the last present
    long long m_llElapsed = 0;       // milliseconds since the first tick
    long long m_llPresents = 1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CInputReader in(data, size);
    Scene s;
    s.width = ReadSide(in);
    s.height = ReadSide(in);
    // At most 2^20 pixels: a scene costs its area at every check.
    if (s.width > 0 && static_cast<long long>(s.width) * s.height > (1 << 20)) s.height = (1 << 20) / s.width;
    const std::uint8_t pattern = in.U8();
    s.blank = (pattern & 0x80) != 0;
    s.pattern = pattern & 0x7F;
    s.a = in.U32() & 0x00FFFFFFu;
    s.b = in.U32() & 0x00FFFFFFu;
    s.period = in.U8() % 16 + 1;
    const int padding = in.U8() % 4;
    s.stride = s.width + (s.width > 0 && s.height > 0 ? padding : 0);
    const int capacity = ReadBiased(in, 239, 4096);
    const int starSpeed = in.I32();
    const int starNumber = in.I32();

    struct ShapeCode {
        int index;
        std::int32_t code;
    };
    const std::uint8_t codeCount = in.U8();
    const bool everyFlake = (codeCount & 0x80) != 0;  // the first code on every flake
    std::vector<ShapeCode> codes(codeCount % 8);
    for (ShapeCode& c : codes) {
        c.index = in.U16();
        c.code = in.I32();
    }

    // The count for any arguments stays within the array, and the capacity
    // for any screen is a multiple of 15 that an int holds.
    const int bw = in.I32(), bh = in.I32(), bn = in.I32(), bc = in.I32();
    const int anyCount = ActiveFlakeCount(bw, bh, bn, bc);
    if (anyCount < 0 || anyCount > (bc < 0 ? 0 : bc)) Fail("flake count outside 0..capacity", anyCount, bc);
    const int anyCapacity = FlakeCapacity(bw, bh);
    if (anyCapacity < 0 || anyCapacity % 15 != 0) Fail("capacity not a multiple of 15", anyCapacity, bw, bh);

    const std::uint32_t firstTick = in.U32();
    const bool ownAdvance = (in.U8() & 1) != 0;
    const int refreshRate = in.I32();
    // Every pass checks every cell: large scenes get fewer frames, so that one
    // input stays within a few million cell checks.
    const long long area = static_cast<long long>(s.width) * s.height;
    const long long frameLimit = area > 0 ? std::max(1LL, (1LL << 18) / area) : 16;
    std::vector<std::uint32_t> jumps(static_cast<std::size_t>(std::min<long long>(in.U8() % 17, frameLimit)));
    for (std::uint32_t& jump : jumps) {
        const std::uint8_t kind = in.U8();
        if (kind < 64)
            jump = 0;
        else if (kind < 192)
            jump = kind - 64u;
        else if (kind < 254)
            jump = in.U16();
        else
            jump = in.U32();  // a long pause, or most of the way round the counter
    }

    const std::uint32_t seed = static_cast<std::uint32_t>(in.Position()) ^ firstTick;
    Run memory(in, seed, capacity, starSpeed);
    Run bitmap(in, seed, capacity, starSpeed);

    CMemorySurface memorySurface(s.width, s.height);
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(s.stride) * s.height, 0xA5A5A5A5u);
    for (int y = 0; y < s.Rows(); ++y)
        for (int x = 0; x < s.width; ++x) {
            memorySurface.SetPixelV(x, y, PictureAt(s, x, y));
            bits[static_cast<std::size_t>(y) * s.stride + x] = CBitmapSurface::ToBitmapPixel(PictureAt(s, x, y));
        }
    CBitmapSurface bitmapSurface(bits.data(), s.width, s.height, s.stride);
    CChangedCells changes;
    if (!changes.Create(s.width, s.height)) Fail("no record of changes", s.width, s.height);
    bitmapSurface.TrackChanges(&changes);
    CGatherChecker gathered(bits, s);

    if (memory.snow.Capacity() != capacity || bitmap.snow.Capacity() != capacity) Fail("no flake array", capacity);
    for (Run* run : {&memory, &bitmap}) {
        CFlake* flakes = run->snow.Flakes();
        for (const ShapeCode& c : codes)
            if (capacity > 0) flakes[c.index % capacity].m_nShape = c.code;
        if (everyFlake && !codes.empty())
            for (int i = 0; i < capacity; ++i) flakes[i].m_nShape = codes[0].code;
    }
    memory.snow.SetUp(memorySurface, s.width, s.height, s.blank, starNumber);
    bitmap.snow.SetUp(bitmapSurface, s.width, s.height, s.blank, starNumber);
    if (memory.snow.Buffers().Width() != s.width || memory.snow.Buffers().Height() != s.height)
        Fail("no scene buffers", s.width, s.height);

    const int active = memory.snow.ActiveFlakes();
    if (active != ActiveFlakeCount(s.width, s.height, starNumber, capacity))
        Fail("active flakes not as counted", active, capacity);
    CChecker checker(s.width, s.Rows(), active);
    checker.Start(memory, s);
    ExpectSameRuns(memory, memorySurface, bitmap, bitmapSurface, bits, s);

    // The first paint's pass, then one timer tick per time of the schedule:
    // the steps of the scene's clock, or one advance by the flakes' own time
    // and a step.
    CPacerChecker pacer(refreshRate, firstTick);
    CManualTicks ticks(firstTick);
    memory.snow.Step(memorySurface, memory.random);
    bitmap.snow.Step(bitmapSurface, bitmap.random);
    for (std::size_t pass = 0; pass <= jumps.size(); ++pass) {
        if (pass > 0) {
            ticks.m_dwNow += jumps[pass - 1];
            if (ownAdvance) {
                memory.snow.Advance(ticks, memory.random);
                bitmap.snow.Advance(ticks, bitmap.random);
                memory.snow.Step(memorySurface, memory.random);
                bitmap.snow.Step(bitmapSurface, bitmap.random);
            } else {
                const std::uint32_t sceneTime = memory.snow.Clock().Time();
                const int steps = memory.snow.Tick(ticks.m_dwNow, memorySurface, memory.random);
                if (bitmap.snow.Tick(ticks.m_dwNow, bitmapSurface, bitmap.random) != steps)
                    Fail("the two runs' ticks ran different steps", steps);
                if (steps < 0 || steps > CSceneClock::kMostStepsPerTick)
                    Fail("a tick ran steps beyond the bound", steps);
                if (pass > 1 && memory.snow.Clock().Time() - sceneTime != steps * CSceneClock::kStepMilliseconds)
                    Fail("the scene's time moved other than a step a step", steps);
            }
            pacer.Tick(ticks.m_dwNow);
        }
        checker.AfterPass(memory, memorySurface);
        ExpectSameRuns(memory, memorySurface, bitmap, bitmapSurface, bits, s);
        gathered.AfterPass(changes, bits, s);
    }
    return 0;
}
