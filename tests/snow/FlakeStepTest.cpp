#include <cmath>

#include <gtest/gtest.h>

#include "SnowTestSupport.h"
#include "snow/Flake.h"

namespace {

// Draws a flake at (x, y) the way a step leaves a moving flake: marked and white.
void DrawMovingFlake(CFlake& flake, TextScene& t, int x, int y) {
    MarkFootprint(t.scene, x, y, flake.m_nShape);
    CFlake::DrawShape(t.surface, x, y, flake.m_nShape, t.scene, 0);
    flake.m_drawnX = x;
    flake.m_drawnY = y;
}

bool GridIsZero(const CSceneBuffers& scene) {
    for (int y = 0; y < scene.Height(); ++y)
        for (int x = 0; x < scene.Width(); ++x)
            if (scene.Occupancy(x, y) != 0) return false;
    return true;
}

bool SurfaceShowsBackground(const TextScene& t) {
    for (int y = 0; y < t.scene.Height(); ++y)
        for (int x = 0; x < t.scene.Width(); ++x)
            if (t.surface.GetPixel(x, y) != t.scene.Background(x, y)) return false;
    return true;
}

TEST(FlakeStepTest, FirstStepPlacesTheFlakeAndSlowsItInNarrowScenes) {
    struct Case {
        int width;
        double vx;
    };
    for (const Case c : {Case{799, 0.0012 * 0.4}, Case{800, 0.0012}, Case{640, 0.0012 * 0.4}}) {
        SCOPED_TRACE(c.width);
        CScriptedRandom random{kBallDraw, 32767, 0};  // m_vx 0.0012 at the default speed
        CFlake flake(random, 50);
        random.Append({16383, 0});  // the respawn: mid column, 0.1 above the top
        TextScene t(c.width, 20, kPictureColor);
        flake.Step(t.surface, t.scene, random);
        EXPECT_EQ(random.Left(), 0u);
        EXPECT_DOUBLE_EQ(flake.m_vx, c.vx);
        EXPECT_LT(flake.m_y, -1.0);
        EXPECT_EQ(flake.m_bRespawn, 0);
    }
}

TEST(FlakeStepTest, NarrowSceneFactorsMultiplyAtEveryRespawn) {
    // 640 wide: 0.001 becomes 0.0004 at the first step, 0.00016 after the
    // first settle and the respawn that follows it.
    CFlake flake = MakeFlake(FlakeShape::Dot);
    flake.m_x = -1.0;
    flake.m_y = -1.0;
    flake.m_vx = 0.001;
    TextScene t(640, 100, kPictureColor);
    CScriptedRandom random{16383, 0};
    flake.Step(t.surface, t.scene, random);
    EXPECT_DOUBLE_EQ(flake.m_vx, 0.0004);

    // put it just above the last row, where a Dot settles by its bottom rule
    flake.m_x = 0.0;
    flake.m_y = 1.2;
    flake.Step(t.surface, t.scene, random);
    ASSERT_EQ(flake.m_bRespawn, 1);
    EXPECT_DOUBLE_EQ(flake.m_vx, 0.0004);

    random.Append({16383, 0});
    flake.Step(t.surface, t.scene, random);
    EXPECT_DOUBLE_EQ(flake.m_vx, 0.00016);
    EXPECT_EQ(flake.m_bRespawn, 0);
}

// A Plus at unit position (x, y), nothing drawn, after one step on a 100 x 100 picture.
CFlake SteppedPlusFrom(double x, double y) {
    CFlake flake = MakeFlake(FlakeShape::Plus);
    flake.m_x = x;
    flake.m_y = y;
    TextScene t(100, 100, kPictureColor);
    CScriptedRandom random;
    flake.Step(t.surface, t.scene, random);
    return flake;
}

TEST(FlakeStepTest, WobbleStaysInThePosition) {
    struct Case {
        const char* name;
        double x, y, wobbledX;
        bool offScene;
    };
    const Case kCases[] = {
        {"inside the scene", 0.2, 0.5, 0.20009983341664683, false},
        {"beyond the right edge", 0.6, 0.5, 0.6002955202066613, true},
        {"no wobble where x * y is 0", 0.0, 0.5, 0.0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const CFlake flake = SteppedPlusFrom(c.x, c.y);
        EXPECT_DOUBLE_EQ(flake.m_x, c.wobbledX);
        EXPECT_EQ(flake.m_drawnX == kNothingDrawn, c.offScene);
    }
}

TEST(FlakeStepTest, OffSceneMarginsAtTheTopAndSides) {
    // Positions with x * y = 0, so no wobble moves them, and each mapping sum
    // 0.4 past its pixel, so truncation gives the pixel named.
    struct Case {
        const char* name;
        double x, y;
        int px, py;
        bool goesOn;
    };
    const Case kCases[] = {
        {"3 left of the scene", -0.539, 0.0, -3, 50, true},
        {"4 left", -0.549, 0.0, -4, 50, false},
        {"3 right", 0.527, 0.0, 103, 50, true},
        {"4 right", 0.537, 0.0, 104, 50, false},
        {"3 above", 0.0, -1.078, 50, -3, true},
        {"4 above", 0.0, -1.098, 50, -4, false},
        {"10 below: the bottom rules take it", 0.0, 1.194, 50, 110, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const CFlake flake = SteppedPlusFrom(c.x, c.y);
        EXPECT_EQ(flake.m_px, c.px);
        EXPECT_EQ(flake.m_py, c.py);
        // past the exit the flake is either drawn at its new place or has landed
        const bool wentOn = flake.m_drawnX == c.px || flake.m_bRespawn == 1;
        EXPECT_EQ(wentOn, c.goesOn);
        if (!c.goesOn) {
            EXPECT_EQ(flake.m_drawnX, kNothingDrawn);
            EXPECT_EQ(flake.m_drawnY, kNothingDrawn);
            EXPECT_EQ(flake.m_bRespawn, 0);
        }
    }
}

TEST(FlakeStepTest, LeavingAtTheSideErasesTheOldImageOnce) {
    TextScene t(10, 10, kPictureColor);
    CFlake flake = MakeFlake(FlakeShape::Ball);
    DrawMovingFlake(flake, t, -2, 5);  // only column 0, rows 4 to 6, lie in the scene
    ASSERT_EQ(t.scene.Occupancy(0, 5), 1);
    ASSERT_EQ(t.surface.GetPixel(0, 5), kSnowWhite);
    flake.m_x = -0.99;  // px -4
    flake.m_y = 0.0;
    CScriptedRandom random;
    flake.Step(t.surface, t.scene, random);
    EXPECT_EQ(flake.m_px, -4);
    EXPECT_EQ(flake.m_drawnX, kNothingDrawn);
    EXPECT_EQ(flake.m_drawnY, kNothingDrawn);
    EXPECT_TRUE(GridIsZero(t.scene));
    EXPECT_TRUE(SurfaceShowsBackground(t));

    CRecordingSurface surface(t.surface);
    for (int i = 0; i < 3; ++i) flake.Step(surface, t.scene, random);
    EXPECT_TRUE(surface.m_writes.empty());
    EXPECT_TRUE(GridIsZero(t.scene));
}

TEST(FlakeStepTest, NudgeLiftsAFlakeThatStaysOnItsRow) {
    struct Case {
        const char* name;
        int drawnY;
        double y;
    };
    // x = 0: no wobble; y = 0.25 maps to row 63 of 100
    const Case kCases[] = {
        {"same row", 63, 0.249},
        {"row changed", 62, 0.25},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TextScene t(100, 100, kPictureColor);
        CFlake flake = MakeFlake(FlakeShape::Plus);
        DrawMovingFlake(flake, t, 50, c.drawnY);
        flake.m_x = 0.0;
        flake.m_y = 0.25;
        CScriptedRandom random;
        flake.Step(t.surface, t.scene, random);
        EXPECT_DOUBLE_EQ(flake.m_y, c.y);
        EXPECT_EQ(flake.m_px, 50);
        EXPECT_EQ(flake.m_py, 63);
        EXPECT_EQ(flake.m_drawnX, 50);
        EXPECT_EQ(flake.m_drawnY, 63);
        EXPECT_EQ(t.surface.GetPixel(50, 63), kSnowWhite);
    }
}

TEST(FlakeStepTest, FallingMarksTheNewFootprintOnce) {
    TextScene t(40, 40, kPictureColor);
    MarkFootprint(t.scene, 10, 20, FlakeShape::Dot);  // another flake drawn at the centre
    CFlake flake = MakeFlake(FlakeShape::Ball);
    // x = -0.25 maps to column 10 of 40, y = 0 to row 20 (no wobble at y = 0)
    flake.m_x = -0.25;
    flake.m_y = 0.0;
    CScriptedRandom random;
    flake.Step(t.surface, t.scene, random);
    ASSERT_EQ(flake.m_drawnX, 10);
    ASSERT_EQ(flake.m_drawnY, 20);
    const FlakeFootprint footprint = CanonicalFootprint(FlakeShape::Ball);
    for (int i = 0; i < footprint.count; ++i) {
        const int x = 10 + footprint.cells[i].dx, y = 20 + footprint.cells[i].dy;
        EXPECT_EQ(t.scene.Occupancy(x, y), x == 10 && y == 20 ? 2 : 1) << x << ", " << y;
        EXPECT_EQ(t.surface.GetPixel(x, y), kSnowWhite) << x << ", " << y;
        EXPECT_EQ(t.scene.Background(x, y), kPictureColor) << x << ", " << y;  // drawn, not stamped
    }
}

TEST(FlakeStepTest, BouncedFlakeIsDrawnAtItsNewPlaceWithoutANudge) {
    TextScene t(100, 100, kPictureColor);
    t.surface.SetPixelV(51, 40, kSnowWhite);  // snow right of the old place
    t.scene.SetBackground(51, 40, kSnowWhite);
    CFlake flake = MakeFlake(FlakeShape::Dot);
    DrawMovingFlake(flake, t, 50, 40);
    flake.m_x = 0.0;
    flake.m_y = -0.2;
    flake.m_prevX = 0.0;
    flake.m_prevY = -0.21;
    flake.m_vx = 0.002;
    flake.m_vy = 0.0;  // the bounce puts it back on its row: a nudge would show
    CScriptedRandom random;
    flake.Step(t.surface, t.scene, random);
    EXPECT_DOUBLE_EQ(flake.m_vx, -0.001);
    EXPECT_DOUBLE_EQ(flake.m_y, -0.21);
    EXPECT_EQ(flake.m_drawnX, flake.m_px);
    EXPECT_EQ(flake.m_drawnY, flake.m_py);
    EXPECT_EQ(t.scene.Occupancy(flake.m_px, flake.m_py), 1);
    EXPECT_EQ(t.scene.Occupancy(50, 40), flake.m_px == 50 && flake.m_py == 40 ? 1 : 0);
    EXPECT_EQ(t.surface.GetPixel(flake.m_px, flake.m_py), kSnowWhite);
}

TEST(FlakeStepTest, SettledFlakeIsRespawnedBeforeAnythingIsUnmarked) {
    TextScene t(20, 20, kPictureColor);
    CFlake flake = MakeFlake(FlakeShape::Plus);
    // settled at (10, 10): stamped, not marked; another flake is marked there now
    CFlake::DrawShape(t.surface, 10, 10, FlakeShape::Plus, t.scene, 1);
    MarkFootprint(t.scene, 10, 10, FlakeShape::Plus);
    flake.m_drawnX = 10;
    flake.m_drawnY = 10;
    flake.m_bRespawn = 1;
    CScriptedRandom random{16383, 32767};
    flake.Step(t.surface, t.scene, random);
    EXPECT_EQ(random.Left(), 0u);
    EXPECT_EQ(flake.m_bRespawn, 0);
    EXPECT_EQ(t.scene.Occupancy(10, 10), 1);  // the other flake's mark stays
    EXPECT_EQ(t.surface.GetPixel(10, 10), kSnowWhite);
}

TEST(FlakeStepTest, FlakeCarriedOffByALongPauseIsErasedByItsNextStep) {
    TextScene t(50, 50, kPictureColor);
    CScriptedRandom random;
    CFlake flake = MakeFlake(FlakeShape::Ball);
    flake.m_x = 0.0;
    flake.m_y = 0.6;  // row 40 of 50
    flake.m_vy = 0.0096;
    flake.Step(t.surface, t.scene, random);
    ASSERT_EQ(flake.m_drawnY, 40);
    ASSERT_FALSE(GridIsZero(t.scene));

    // 1.5 s pass between two frames: the advance carries it past the bottom
    flake.m_dwLastTick = 1000;
    CManualTicks ticks(2500);
    random.Append({16383, 32767});  // 2.6 units above the top
    flake.Advance(ticks, random);
    ASSERT_LT(flake.m_y, -1.0);  // respawned above the top

    flake.Step(t.surface, t.scene, random);
    EXPECT_TRUE(GridIsZero(t.scene));
    EXPECT_TRUE(SurfaceShowsBackground(t));
    EXPECT_EQ(flake.m_drawnX, kNothingDrawn);
}

}  // namespace
