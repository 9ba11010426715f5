#include <gtest/gtest.h>

#include "SnowTestSupport.h"
#include "snow/Flake.h"
#include "snow/FlakeShape.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

Cells CellsOf(FlakeFootprint footprint) {
    Cells cells;
    for (int i = 0; i < footprint.count; ++i) cells.emplace_back(footprint.cells[i].dx, footprint.cells[i].dy);
    return cells;
}

// The background cells that differ from the picture, in row-major order.
Cells StampedCells(const CSceneBuffers& scene) {
    Cells cells;
    for (int y = 0; y < scene.Height(); ++y)
        for (int x = 0; x < scene.Width(); ++x)
            if (scene.Background(x, y) != kPictureColor) cells.emplace_back(x, y);
    return cells;
}

TEST(FlakeFootprintTest, CanonicalOrders) {
    EXPECT_EQ(CellsOf(CanonicalFootprint(FlakeShape::Dot)), (Cells{{0, 0}}));
    EXPECT_EQ(CellsOf(CanonicalFootprint(0)), (Cells{{0, 0}}));
    EXPECT_EQ(CellsOf(CanonicalFootprint(FlakeShape::Plus)), (Cells{{-1, 0}, {0, -1}, {1, 0}, {0, 1}, {0, 0}}));
    // column by column, each top to bottom, without the corners of the 5 x 5 square
    Cells ball;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            if (!((dx == -2 || dx == 2) && (dy == -2 || dy == 2))) ball.emplace_back(dx, dy);
    EXPECT_EQ(CellsOf(CanonicalFootprint(FlakeShape::Ball)), ball);
    for (int shape : {4, -1, 100}) EXPECT_EQ(CanonicalFootprint(shape).count, 0) << shape;
}

TEST(FlakeFootprintTest, RowOrdersVisitTheSameCellsTopDown) {
    EXPECT_EQ(CellsOf(RowOrderFootprint(FlakeShape::Plus)), (Cells{{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}}));
    Cells ball;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (!((dx == -2 || dx == 2) && (dy == -2 || dy == 2))) ball.emplace_back(dx, dy);
    EXPECT_EQ(CellsOf(RowOrderFootprint(FlakeShape::Ball)), ball);
    EXPECT_EQ(CellsOf(RowOrderFootprint(FlakeShape::Dot)), (Cells{{0, 0}}));
    EXPECT_EQ(RowOrderFootprint(4).count, 0);
}

TEST(FlakeDrawShapeTest, StampsOnlyTheInSceneCells) {
    struct Case {
        const char* name;
        int shape, x, y;
        int writes;
        Cells stamped;
    };
    const Case kCases[] = {
        // 13 of the Ball's 21 pixels fall outside; (2, 2) is a corner of the square
        {"Ball at the top-left corner",
         FlakeShape::Ball,
         0,
         0,
         21,
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}}},
        {"Plus at the bottom-right corner", FlakeShape::Plus, 3, 2, 5, {{3, 1}, {2, 2}, {3, 2}}},
        {"Plus left of the scene: only its right arm", FlakeShape::Plus, -1, 1, 5, {{0, 1}}},
        {"Dot inside", FlakeShape::Dot, 2, 1, 1, {{2, 1}}},
        {"Dot as code 0", 0, 2, 1, 1, {{2, 1}}},
        {"Dot outside", FlakeShape::Dot, 4, 1, 1, {}},
        {"Ball far outside", FlakeShape::Ball, -10, -10, 21, {}},
        {"code 4", 4, 1, 1, 0, {}},
        {"code -1", -1, 1, 1, 0, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TextScene t({"....", "....", "...."});
        CRecordingSurface surface(t.surface);
        CFlake::DrawShape(surface, c.x, c.y, c.shape, t.scene, 1);
        EXPECT_EQ(static_cast<int>(surface.m_writes.size()), c.writes);
        for (const auto& w : surface.m_writes) EXPECT_EQ(w.c, kSnowWhite) << w;
        EXPECT_EQ(StampedCells(t.scene), c.stamped);
        // the surface shows exactly what was stamped
        for (const auto& cell : c.stamped) EXPECT_EQ(t.surface.GetPixel(cell.first, cell.second), kSnowWhite);
    }
}

TEST(FlakeDrawShapeTest, DrawsInCanonicalOrderAndStampsOnlyForOne) {
    for (int stamp : {0, 2, -1, 1}) {
        SCOPED_TRACE(stamp);
        TextScene t({".....", ".....", "....."});
        CRecordingSurface surface(t.surface);
        CFlake::DrawShape(surface, 2, 1, FlakeShape::Plus, t.scene, stamp);
        const std::vector<CRecordingSurface::Write> expected = {
            {1, 1, kSnowWhite}, {2, 0, kSnowWhite}, {3, 1, kSnowWhite}, {2, 2, kSnowWhite}, {2, 1, kSnowWhite}};
        EXPECT_EQ(surface.m_writes, expected);
        EXPECT_EQ(StampedCells(t.scene).size(), stamp == 1 ? 5u : 0u);
    }
}

TEST(FlakeFootprintTest, MarkThenUnmarkRestoresTheGrid) {
    for (int shape : {0, 1, 2, 3}) {
        SCOPED_TRACE(shape);
        CSceneBuffers scene;
        ASSERT_TRUE(scene.Create(6, 5));
        MarkFootprint(scene, 1, 1, shape);
        MarkFootprint(scene, 1, 1, shape);
        EXPECT_EQ(scene.Occupancy(1, 1), 2);  // two flakes over the same pixel
        UnmarkFootprint(scene, 1, 1, shape);
        EXPECT_EQ(scene.Occupancy(1, 1), 1);
        UnmarkFootprint(scene, 1, 1, shape);
        for (int y = -1; y <= 5; ++y)
            for (int x = -1; x <= 6; ++x) EXPECT_EQ(scene.Occupancy(x, y), 0) << x << ", " << y;
    }
}

TEST(FlakeFootprintTest, MarkCountsEveryInSceneCellOnce) {
    CSceneBuffers scene;
    ASSERT_TRUE(scene.Create(4, 3));
    MarkFootprint(scene, 0, 0, FlakeShape::Ball);
    const int expected[3][4] = {{1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 0, 0}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(scene.Occupancy(x, y), expected[y][x]) << x << ", " << y;
}

TEST(FlakeFootprintTest, NothingDrawnChangesNothing) {
    for (int shape : {0, 1, 2, 3, 4, -1}) {
        SCOPED_TRACE(shape);
        TextScene t({"####", "####", "####"});
        CRecordingSurface surface(t.surface);
        UnmarkFootprint(t.scene, -10, -10, shape);
        RestoreFootprint(surface, t.scene, -10, -10, shape);
        MarkFootprint(t.scene, 1, 1, 4);  // an unknown code has no cells
        EXPECT_TRUE(surface.m_writes.empty());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(t.scene.Occupancy(x, y), 0);
    }
}

TEST(FlakeFootprintTest, RestorePaintsInSceneCellsRowByRowFromTheBackground) {
    TextScene t({".....", ".....", "....."});
    t.scene.SetBackground(4, 1, kSnowWhite);  // snow settled there meanwhile
    CRecordingSurface surface(t.surface);
    RestoreFootprint(surface, t.scene, 4, 0, FlakeShape::Ball);
    // at the top-right corner, the 8 pixels with dx <= 0 and dy >= 0
    const std::vector<CRecordingSurface::Write> expected = {
        {2, 0, kPictureColor}, {3, 0, kPictureColor}, {4, 0, kPictureColor}, {2, 1, kPictureColor},
        {3, 1, kPictureColor}, {4, 1, kSnowWhite},    {3, 2, kPictureColor}, {4, 2, kPictureColor},
    };
    EXPECT_EQ(surface.m_writes, expected);
}

}  // namespace

namespace {

// Every footprint at every centre in and around a small scene: marking,
// restoring and stamping touch exactly the in-scene cells of the footprint,
// whether the footprint lies wholly inside, across an edge or wholly outside.
TEST(FlakeFootprintTest, EveryCentreInAndAroundTheSceneTouchesItsInSceneCellsOnly) {
    constexpr int kWidth = 9, kHeight = 7;
    for (int shape = 0; shape <= 4; ++shape)
        for (int y = -4; y <= kHeight + 3; ++y)
            for (int x = -4; x <= kWidth + 3; ++x) {
                SCOPED_TRACE(testing::Message() << "shape " << shape << " at " << x << ", " << y);
                TextScene t(kWidth, kHeight, kPictureColor);
                std::vector<int> expected(kWidth * kHeight, 0);
                const FlakeFootprint footprint = CanonicalFootprint(shape);
                for (int i = 0; i < footprint.count; ++i) {
                    const int cx = x + footprint.cells[i].dx, cy = y + footprint.cells[i].dy;
                    if (cx >= 0 && cx < kWidth && cy >= 0 && cy < kHeight) expected[cy * kWidth + cx] = 1;
                }
                MarkFootprint(t.scene, x, y, shape);
                for (int cy = 0; cy < kHeight; ++cy)
                    for (int cx = 0; cx < kWidth; ++cx)
                        ASSERT_EQ(t.scene.Occupancy(cx, cy), expected[cy * kWidth + cx]) << cx << ", " << cy;
                UnmarkFootprint(t.scene, x, y, shape);
                for (int cy = 0; cy < kHeight; ++cy)
                    for (int cx = 0; cx < kWidth; ++cx) ASSERT_EQ(t.scene.Occupancy(cx, cy), 0) << cx << ", " << cy;

                // Stamped white, then painted back from a background that has
                // meanwhile turned a second colour: each in-scene cell shows it.
                CFlake::DrawShape(t.surface, x, y, shape, t.scene, 1);
                for (int cy = 0; cy < kHeight; ++cy)
                    for (int cx = 0; cx < kWidth; ++cx) {
                        const PixelColor want = expected[cy * kWidth + cx] ? kSnowWhite : kPictureColor;
                        ASSERT_EQ(t.scene.Background(cx, cy), want) << cx << ", " << cy;
                        ASSERT_EQ(t.surface.GetPixel(cx, cy), want) << cx << ", " << cy;
                        t.scene.SetBackground(cx, cy, kNearlyWhite);
                    }
                RestoreFootprint(t.surface, t.scene, x, y, shape);
                for (int cy = 0; cy < kHeight; ++cy)
                    for (int cx = 0; cx < kWidth; ++cx) {
                        const PixelColor want = expected[cy * kWidth + cx] ? kNearlyWhite : kPictureColor;
                        ASSERT_EQ(t.surface.GetPixel(cx, cy), want) << cx << ", " << cy;
                    }
            }
}

}  // namespace
