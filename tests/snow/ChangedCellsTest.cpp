#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SnowTestSupport.h"
#include "snow/BitmapSurface.h"
#include "snow/ChangedCells.h"
#include "snow/RandomSource.h"
#include "snow/SnowScene.h"

#if defined(__SANITIZE_ADDRESS__)
// An allocation that cannot be had fails as it does without the sanitizer,
// by a null from a new that does not throw, instead of ending the run.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace {

struct Point {
    int x, y;
};

long long Area(const std::vector<PixelRect>& rects) {
    long long area = 0;
    for (const PixelRect& r : rects) area += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    return area;
}

// Every marked pixel inside one of the rectangles, every rectangle inside the
// picture, no two overlapping, and the lot no dearer than the whole picture.
void CheckCover(const std::vector<PixelRect>& rects, const std::vector<Point>& marked, int width, int height) {
    for (const PixelRect& r : rects) {
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height && r.left < r.right &&
                    r.top < r.bottom)
            << r.left << ", " << r.top << " - " << r.right << ", " << r.bottom;
    }
    for (const Point& p : marked) {
        bool covered = false;
        for (const PixelRect& r : rects) covered |= p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
        EXPECT_TRUE(covered) << "pixel " << p.x << ", " << p.y;
    }
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const PixelRect& a = rects[i];
            const PixelRect& b = rects[j];
            EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                << "rectangles " << i << " and " << j << " overlap";
        }
    const long long cost = Area(rects) + static_cast<long long>(rects.size()) * CChangedCells::kRectCostPixels;
    EXPECT_LE(cost, static_cast<long long>(width) * height + CChangedCells::kRectCostPixels);
}

TEST(ChangedCellsTest, GatheredRectanglesCoverEveryWrittenPixel) {
    struct Case {
        const char* name;
        int width, height, marks;
    };
    const Case kCases[] = {
        {"a few on a full screen", 1920, 1080, 12},
        {"a default snowfall's worth", 1920, 1080, 900},
        {"dense", 1920, 1080, 60000},
        {"a size that is no multiple of a cell", 101, 37, 40},
        {"one pixel", 1, 1, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CChangedCells cells;
        ASSERT_TRUE(cells.Create(c.width, c.height));
        CPortableRandom random(static_cast<std::uint32_t>(c.marks));
        std::vector<Point> marked;
        for (int i = 0; i < c.marks; ++i) {
            const Point p = {random.Next() % c.width, random.Next() % c.height};
            cells.Mark(p.x, p.y);
            marked.push_back(p);
        }
        std::vector<PixelRect> rects;
        cells.Gather(rects);
        CheckCover(rects, marked, c.width, c.height);
        // Gathering forgets what it gathered.
        cells.Gather(rects);
        EXPECT_TRUE(rects.empty());
    }
}

TEST(ChangedCellsTest, FarApartChangesAreShownApartAndCloseOnesTogether) {
    CChangedCells cells;
    ASSERT_TRUE(cells.Create(1920, 1080));
    std::vector<PixelRect> rects;

    cells.Gather(rects);
    EXPECT_TRUE(rects.empty()) << "nothing changed";

    cells.Mark(5, 5);
    cells.Mark(1900, 1000);
    cells.Gather(rects);
    const std::vector<PixelRect> apart = {{0, 0, 32, 8}, {1888, 1000, 1920, 1008}};
    EXPECT_EQ(rects, apart);

    // A gap of a few cells in one band costs less than a second rectangle.
    cells.Mark(40, 100);
    cells.Mark(200, 101);
    cells.Gather(rects);
    const std::vector<PixelRect> joined = {{32, 96, 224, 104}};
    EXPECT_EQ(rects, joined);

    // A footprint across a band's edge: the same run in two bands is one rectangle.
    cells.Mark(300, 7);
    cells.Mark(301, 8);
    cells.Mark(302, 17);
    cells.Gather(rects);
    const std::vector<PixelRect> tall = {{288, 0, 320, 24}};
    EXPECT_EQ(rects, tall);

    // Every band changed over the same columns: one rectangle down the picture.
    for (int y = 0; y < 1080; y += 8)
        for (int x = 0; x < 1800; x += 64) cells.Mark(x, y);
    cells.Gather(rects);
    const std::vector<PixelRect> column = {{0, 0, 1824, 1080}};
    EXPECT_EQ(rects, column);

    // Changes everywhere, band by band a little apart: the whole picture at once.
    for (int y = 0; y < 1080; y += 8)
        for (int x = (y / 8) % 2 * 32; x < 1900; x += 64) cells.Mark(x, y);
    cells.Gather(rects);
    const std::vector<PixelRect> whole = {{0, 0, 1920, 1080}};
    EXPECT_EQ(rects, whole);
}

TEST(ChangedCellsTest, MarkRectTakesThePartInThePicture) {
    CChangedCells cells;
    ASSERT_TRUE(cells.Create(100, 40));
    std::vector<PixelRect> rects;
    cells.MarkRect(-50, 35, 10, 90);
    cells.Gather(rects);
    const std::vector<PixelRect> corner = {{0, 32, 32, 40}};
    EXPECT_EQ(rects, corner);
    cells.MarkRect(100, 0, 200, 40);  // wholly outside
    cells.MarkRect(10, 10, 10, 20);   // empty
    cells.Gather(rects);
    EXPECT_TRUE(rects.empty());

    CChangedCells none;
    ASSERT_TRUE(none.Create(0, 10));
    none.MarkRect(0, 0, 10, 10);
    none.Gather(rects);
    EXPECT_TRUE(rects.empty());
}

// A square marked by its corners' cells covers what the same rectangle marks,
// wherever it lies against the cells' edges, and one larger than a cell too.
TEST(ChangedCellsTest, MarkSquareMarksWhatMarkRectMarks) {
    constexpr int kWidth = 100, kHeight = 40;  // no multiple of a cell either way
    const int kReaches[] = {0, 1, 2, 3, 5, 20};
    for (const int reach : kReaches) {
        SCOPED_TRACE(testing::Message() << "reach " << reach);
        CChangedCells bySquare, byRect;
        ASSERT_TRUE(bySquare.Create(kWidth, kHeight));
        ASSERT_TRUE(byRect.Create(kWidth, kHeight));
        std::vector<PixelRect> squareRects, rectRects;
        for (int y = reach; y < kHeight - reach; ++y)
            for (int x = reach; x < kWidth - reach; ++x) {
                bySquare.MarkSquare(x, y, reach);
                byRect.MarkRect(x - reach, y - reach, x + reach + 1, y + reach + 1);
                bySquare.Gather(squareRects);
                byRect.Gather(rectRects);
                ASSERT_EQ(squareRects, rectRects) << "at " << x << ", " << y;
            }
    }
}

// A record whose cells cannot be had says so and stays as it was, its old
// size over its old cells, so that marks after the failure stay inside them.
TEST(ChangedCellsTest, ACreateWithoutMemoryFailsAndKeepsTheCellsItHad) {
    CChangedCells cells;
    ASSERT_TRUE(cells.Create(100, 40));
    cells.Mark(99, 39);
    EXPECT_FALSE(cells.Create(INT_MAX, INT_MAX));
    EXPECT_EQ(cells.Width(), 100);
    EXPECT_EQ(cells.Height(), 40);
    EXPECT_EQ(cells.MostRects(), 4u * 5u);
    std::vector<PixelRect> rects;
    cells.Gather(rects);
    const std::vector<PixelRect> corner = {{96, 32, 100, 40}};
    EXPECT_EQ(rects, corner);
    cells.MarkRect(0, 0, INT_MAX, INT_MAX);  // the whole picture, as far as it goes
    cells.Gather(rects);
    const std::vector<PixelRect> whole = {{0, 0, 100, 40}};
    EXPECT_EQ(rects, whole);
}

TEST(ChangedCellsTest, ATrackedBitmapMarksWhatItWritesInsideItsClip) {
    std::vector<std::uint32_t> bits(200 * 100, 0);
    CBitmapSurface surface(bits.data(), 200, 100, 200);
    CChangedCells cells;
    ASSERT_TRUE(cells.Create(200, 100));
    std::vector<PixelRect> rects;

    surface.SetPixelV(150, 50, kSnowWhite);  // not tracked yet
    surface.TrackChanges(&cells);
    surface.SetClip(0, 0, 100, 100);
    surface.SetPixelV(150, 60, kSnowWhite);  // outside the clip: neither written nor marked
    surface.SetPixelV(-1, 60, kSnowWhite);
    cells.Gather(rects);
    EXPECT_TRUE(rects.empty());

    surface.SetPixelV(10, 90, kSnowWhite);
    surface.FillRect(60, -5, 300, 3, 0x00123456);
    cells.Gather(rects);
    ASSERT_EQ(rects.size(), 2u);
    // The fill is clipped at x = 100, so its run ends in the cell that holds x = 99.
    EXPECT_EQ(rects[0], (PixelRect{32, 0, 128, 8}));
    EXPECT_EQ(rects[1], (PixelRect{0, 88, 32, 96}));

    surface.TrackChanges(nullptr);
    surface.SetPixelV(20, 20, kSnowWhite);
    cells.Gather(rects);
    EXPECT_TRUE(rects.empty());
}

// A snowfall on a tracked bitmap: after every pass, each pixel that differs
// from before the pass lies in a gathered rectangle, at the edges and the
// corners of the bitmap as well as inside.
TEST(ChangedCellsTest, EveryPixelAPassChangesIsGathered) {
    constexpr int kWidth = 800, kHeight = 200, kFlakes = 3000;  // wide enough to keep its picture
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(kWidth) * kHeight, 0x00204060);
    for (int x = 0; x < kWidth; ++x) bits[static_cast<std::size_t>(120) * kWidth + x] = 0x00FFFFFF;
    CBitmapSurface surface(bits.data(), kWidth, kHeight, kWidth);
    CChangedCells cells;
    ASSERT_TRUE(cells.Create(kWidth, kHeight));
    surface.TrackChanges(&cells);
    CPortableRandom random(4711);
    CSnowScene snow(kFlakes, 50, random);
    snow.SetUp(surface, kWidth, kHeight, false, 100);
    ASSERT_EQ(snow.ActiveFlakes(), kFlakes);
    CManualTicks ticks(1000);
    std::vector<PixelRect> rects;
    snow.Step(surface, random);
    cells.Gather(rects);
    long long changedPixels = 0;
    for (int pass = 0; pass < 300; ++pass) {
        const std::vector<std::uint32_t> before = bits;
        ticks.m_dwNow += 40;
        snow.Advance(ticks, random);
        snow.Step(surface, random);
        cells.Gather(rects);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
                if (bits[i] == before[i]) continue;
                ++changedPixels;
                bool covered = false;
                for (const PixelRect& r : rects) covered |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                ASSERT_TRUE(covered) << "pass " << pass << ": pixel " << x << ", " << y << " changed unseen";
            }
    }
    EXPECT_GT(changedPixels, 10000);
}

}  // namespace
