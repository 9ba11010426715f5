#include <climits>
#include <set>

#include <gtest/gtest.h>

#include "SnowTestSupport.h"
#include "snow/SceneBuffers.h"

namespace {

// Every occupancy cell of a scene, row-major.
std::vector<std::int32_t> OccupancyCells(const CSceneBuffers& scene) {
    std::vector<std::int32_t> cells;
    for (int y = 0; y < scene.Height(); ++y)
        for (int x = 0; x < scene.Width(); ++x) cells.push_back(scene.Occupancy(x, y));
    return cells;
}

TEST(SceneBuffersTest, IncOccupancyOutsideTheSceneChangesNoCell) {
    struct Case {
        int x, y;
    };
    // Left of row 1 would wrap to (3, 0), right of row 1 to (0, 2).
    const Case kOutside[] = {{-1, 1}, {4, 1}, {0, -1}, {0, 3}, {-1, -1}, {4, 3}, {-10, -10}};
    for (const Case& c : kOutside) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        CSceneBuffers scene;
        ASSERT_TRUE(scene.Create(4, 3));
        scene.IncOccupancy(c.x, c.y);
        EXPECT_EQ(OccupancyCells(scene), std::vector<std::int32_t>(12, 0));
        EXPECT_FALSE(scene.InScene(c.x, c.y));
    }
}

// Bands of 64 rows, each column by column: the cells of one column of a band
// lie next to each other, a column's 64 apart.
TEST(SceneBuffersTest, CellsLieInBandsOfRowsColumnByColumn) {
    CSceneBuffers scene;
    ASSERT_TRUE(scene.Create(4, 70));
    EXPECT_EQ(scene.SceneIndex(0, 1), 1u);
    EXPECT_EQ(scene.SceneIndex(3, 0), 192u);
    EXPECT_EQ(scene.SceneIndex(3, 2), 194u);
    EXPECT_EQ(scene.SceneIndex(0, 63), 63u);
    EXPECT_EQ(scene.SceneIndex(0, 64), 256u);
    EXPECT_EQ(scene.SceneIndex(1, 69), 325u);
}

// However the rows fall into bands, every pixel has a cell of its own, and
// from a pixel whose band holds the rows around it, the fixed steps reach the
// cells of its neighbours.
TEST(SceneBuffersTest, EveryPixelHasItsOwnCellAndTheStepsWithinABandReachIt) {
    const int kSizes[][2] = {{1, 1}, {5, 63}, {5, 64}, {3, 65}, {7, 130}};
    for (const auto& size : kSizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        CSceneBuffers scene;
        ASSERT_TRUE(scene.Create(size[0], size[1]));
        std::set<std::size_t> cells;
        for (int y = 0; y < size[1]; ++y)
            for (int x = 0; x < size[0]; ++x) cells.insert(scene.SceneIndex(x, y));
        EXPECT_EQ(cells.size(), static_cast<std::size_t>(size[0]) * size[1]);
        // Each pixel counted once more than the one before it: any two
        // sharing a cell would show in the counts.
        int n = 0;
        for (int y = 0; y < size[1]; ++y)
            for (int x = 0; x < size[0]; ++x, ++n)
                for (int i = 0; i < n % 5; ++i) scene.IncOccupancy(x, y);
        n = 0;
        for (int y = 0; y < size[1]; ++y)
            for (int x = 0; x < size[0]; ++x, ++n) EXPECT_EQ(scene.Occupancy(x, y), n % 5);
        for (int y = 2; y < size[1] - 2; ++y) {
            if (!CSceneBuffers::BandHolds(y, 2, 2)) continue;
            for (int x = 2; x < size[0] - 2; ++x)
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        ASSERT_EQ(scene.SceneIndex(x, y) + CSceneBuffers::CellStep(dx, dy),
                                  scene.SceneIndex(x + dx, y + dy));
        }
    }
    // The rows next to a band's edge are not held.
    EXPECT_FALSE(CSceneBuffers::BandHolds(1, 2, 2));
    EXPECT_FALSE(CSceneBuffers::BandHolds(62, 2, 2));
    EXPECT_TRUE(CSceneBuffers::BandHolds(2, 2, 2));
    EXPECT_TRUE(CSceneBuffers::BandHolds(61, 2, 2));
    EXPECT_FALSE(CSceneBuffers::BandHolds(64, 2, 2));
}

TEST(SceneBuffersTest, IncThenDecRestoresAndOverlapsCount) {
    CSceneBuffers scene;
    ASSERT_TRUE(scene.Create(4, 3));
    scene.IncOccupancy(2, 1);
    scene.IncOccupancy(2, 1);
    EXPECT_EQ(scene.Occupancy(2, 1), 2);
    scene.DecOccupancy(2, 1);
    scene.DecOccupancy(2, 1);
    EXPECT_EQ(OccupancyCells(scene), std::vector<std::int32_t>(12, 0));
}

TEST(SceneBuffersTest, IsRestingSnow) {
    CSceneBuffers scene;
    ASSERT_TRUE(scene.Create(4, 3));
    scene.IncOccupancy(1, 1);
    struct Case {
        const char* name;
        PixelColor c;
        int x, y;
        bool snow;
    };
    const Case kCases[] = {
        {"invalid colour", kInvalidPixel, 0, 0, false},
        {"one channel at 254", kNearlyWhite, 0, 0, false},
        {"black", 0x00000000, 0, 0, false},
        {"white under a moving flake", kSnowWhite, 1, 1, false},
        {"white, unoccupied", kSnowWhite, 0, 0, true},
        {"white left of the scene", kSnowWhite, -1, 1, true},
        {"white below the scene", kSnowWhite, 2, 3, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scene.IsRestingSnow(c.c, c.x, c.y), c.snow);
    }
}

TEST(SceneBuffersTest, OnePixelSceneHasOneCell) {
    CSceneBuffers scene;
    ASSERT_TRUE(scene.Create(1, 1));
    EXPECT_TRUE(scene.InScene(0, 0));
    EXPECT_FALSE(scene.InScene(1, 0));
    EXPECT_FALSE(scene.InScene(0, 1));
    scene.IncOccupancy(0, 0);
    scene.SetBackground(0, 0, kSnowWhite);
    EXPECT_EQ(scene.Occupancy(0, 0), 1);
    EXPECT_EQ(scene.Background(0, 0), kSnowWhite);
}

TEST(SceneBuffersTest, FreshScenesAreZeroAndEmptyOnesHoldNothing) {
    CSceneBuffers scene;
    EXPECT_FALSE(scene.InScene(0, 0));
    ASSERT_TRUE(scene.Create(5, 4));
    scene.IncOccupancy(1, 1);
    scene.SetBackground(1, 1, kSnowWhite);
    ASSERT_TRUE(scene.Create(5, 4));  // re-created: nothing of the old scene remains
    EXPECT_EQ(OccupancyCells(scene), std::vector<std::int32_t>(20, 0));
    EXPECT_EQ(scene.Background(1, 1), 0u);

    struct Size {
        int width, height;
    };
    for (const Size s : {Size{0, 0}, Size{0, 7}, Size{7, 0}}) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        ASSERT_TRUE(scene.Create(s.width, s.height));
        scene.IncOccupancy(0, 0);
        scene.SetBackground(0, 0, kSnowWhite);
        EXPECT_FALSE(scene.InScene(0, 0));
        EXPECT_EQ(scene.Background(0, 0), kInvalidPixel);
    }
}

TEST(SceneBuffersTest, CreateFailsCleanlyForImpossibleSizes) {
    struct Size {
        int width, height;
    };
    for (const Size s : {Size{-1, 5}, Size{5, -1}, Size{2147483647, 2147483647}}) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        CSceneBuffers scene;
        EXPECT_FALSE(scene.Create(s.width, s.height));
        EXPECT_EQ(scene.Width(), 0);
        EXPECT_EQ(scene.Height(), 0);
        scene.IncOccupancy(0, 0);  // an empty scene: nothing to touch
        EXPECT_FALSE(scene.InScene(0, 0));
    }
}

TEST(MemorySurfaceTest, ReadsBackWritesAndIsInvalidOutside) {
    CMemorySurface surface(3, 2, kPictureColor);
    surface.SetPixelV(2, 1, kSnowWhite);
    surface.SetPixelV(3, 0, 0x00123456);   // outside: ignored, not wrapped to (0, 1)
    surface.SetPixelV(-1, 1, 0x00123456);  // outside: ignored, not wrapped to (2, 0)
    EXPECT_EQ(surface.GetPixel(2, 1), kSnowWhite);
    EXPECT_EQ(surface.GetPixel(0, 1), kPictureColor);
    EXPECT_EQ(surface.GetPixel(2, 0), kPictureColor);
    for (const auto& p : {std::pair<int, int>{-1, 0}, {3, 0}, {0, -1}, {0, 2}})
        EXPECT_EQ(surface.GetPixel(p.first, p.second), kInvalidPixel) << p.first << ", " << p.second;
}

}  // namespace

namespace {

// The square's edges against all four sides of a 9 x 7 scene, one pixel in and out.
TEST(SceneBuffersTest, ReachOfSquareAtEveryEdge) {
    CSceneBuffers scene;
    ASSERT_TRUE(scene.Create(9, 7));
    struct Case {
        int x, y;
        SquareReach reach;
    };
    const Case kCases[] = {
        {4, 3, SquareReach::Whole},
        {2, 2, SquareReach::Whole},
        {6, 4, SquareReach::Whole},
        {1, 3, SquareReach::Part},
        {7, 3, SquareReach::Part},
        {4, 1, SquareReach::Part},
        {4, 5, SquareReach::Part},
        {-2, 3, SquareReach::Part},
        {10, 3, SquareReach::Part},
        {4, -2, SquareReach::Part},
        {4, 8, SquareReach::Part},
        {-3, 3, SquareReach::None},
        {11, 3, SquareReach::None},
        {4, -3, SquareReach::None},
        {4, 9, SquareReach::None},
        {-10, -10, SquareReach::None},
        {1073741824, 1073741824, SquareReach::None},
        {-1073741824, 3, SquareReach::None},
        // A settle row of a strange shape code lies near the limits of an int.
        {INT_MAX, 3, SquareReach::None},
        {INT_MIN, 3, SquareReach::None},
        {4, INT_MAX, SquareReach::None},
        {4, INT_MIN, SquareReach::None},
    };
    for (const Case& c : kCases) EXPECT_EQ(scene.ReachOfSquare(c.x, c.y, 2), c.reach) << c.x << ", " << c.y;
    CSceneBuffers empty;
    EXPECT_EQ(empty.ReachOfSquare(0, 0, 2), SquareReach::None);
}

}  // namespace
