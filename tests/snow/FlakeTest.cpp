#include <climits>
#include <cmath>

#include <gtest/gtest.h>

#include "SnowTestSupport.h"
#include "snow/Flake.h"

namespace {

TEST(FlakeMapToPixelsTest, MapsUnitPositionsToPixels) {
    struct Case {
        double x, y;
        int width, height, px, py;
    };
    // clang-format off
    const Case kCases[] = {
        {0.0, -1.0, 1024, 768, 512, 0},
        {-0.5, 0.0, 1024, 768, 0, 384},
        {-0.501, 1.0, 1024, 768, 0, 768},  // the sum before truncation is -0.524
        {-0.502, 1.0, 1024, 768, -1, 768},
        {0.5, 1.0, 1024, 768, 1024, 768},  // one column right of the scene
        {-1.0, -1.1, 1024, 768, -511, -37},
        {0.099, 0.304, 1000, 1000, 599, 652},
        {-0.5, -1.0015, 1024, 768, 0, 0},  // -0.076: every sum in (-1, 1) gives 0
    };
    // clang-format on
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " in " << c.width << " x " << c.height);
        CFlake flake = MakeFlake(FlakeShape::Dot);
        flake.m_x = c.x;
        flake.m_y = c.y;
        flake.MapToPixels(c.width, c.height);
        EXPECT_EQ(flake.m_px, c.px);
        EXPECT_EQ(flake.m_py, c.py);
    }
}

TEST(FlakeMapToPixelsTest, SaturatesPositionsBeyondTheIntRange) {
    constexpr int kLimit = 1 << 30;
    struct Case {
        double x, y;
        int px, py;
    };
    const Case kCases[] = {
        {1e12, 1e12, kLimit, kLimit},
        {-1e12, -1e12, -kLimit, -kLimit},
        {1e300, -1e300, kLimit, -kLimit},
        {HUGE_VAL, -HUGE_VAL, kLimit, -kLimit},
        {std::nan(""), std::nan(""), -kLimit, -kLimit},
        {1e6, 1e6, 1000000500, 500000500},  // within the limit: exact
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        CFlake flake = MakeFlake(FlakeShape::Dot);
        flake.m_x = c.x;
        flake.m_y = c.y;
        flake.MapToPixels(1000, 1000);
        EXPECT_EQ(flake.m_px, c.px);
        EXPECT_EQ(flake.m_py, c.py);
    }
}

TEST(FlakeConstructionTest, ShapeFollowsTheFirstDraw) {
    struct Case {
        int draw, shape;
    };
    const Case kCases[] = {
        {0, FlakeShape::Dot},      {7281, FlakeShape::Dot},   {7282, FlakeShape::Plus},
        {25485, FlakeShape::Plus}, {25486, FlakeShape::Ball}, {32767, FlakeShape::Ball},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.draw);
        CScriptedRandom random{c.draw, 0, 0};
        CFlake flake(random, 50);
        EXPECT_EQ(flake.m_nShape, c.shape);
        EXPECT_EQ(random.Left(), 0u);  // shape, then one draw per velocity component
    }
}

TEST(FlakeConstructionTest, ShapesSplitTheDraws) {
    int count[4] = {};
    for (int draw = 0; draw <= kRandomMax; ++draw) {
        CScriptedRandom random{draw, 0, 0};
        ++count[CFlake(random, 50).m_nShape];
    }
    EXPECT_EQ(count[0], 0);
    EXPECT_EQ(count[FlakeShape::Dot], 7282);
    EXPECT_EQ(count[FlakeShape::Plus], 18204);
    EXPECT_EQ(count[FlakeShape::Ball], 7282);
}

TEST(FlakeConstructionTest, StartsUnplacedWithNothingDrawn) {
    CScriptedRandom random{kPlusDraw, 100, 200};
    const CFlake flake(random, 50);
    EXPECT_EQ(flake.m_x, -1.0);
    EXPECT_EQ(flake.m_y, -1.0);
    EXPECT_EQ(flake.m_prevX, -1.0);
    EXPECT_EQ(flake.m_prevY, -1.0);
    EXPECT_EQ(flake.m_px, 0);
    EXPECT_EQ(flake.m_py, 0);
    EXPECT_EQ(flake.m_drawnX, -10);
    EXPECT_EQ(flake.m_drawnY, -10);
    EXPECT_EQ(flake.m_bRespawn, 0);
    EXPECT_EQ(flake.m_dwLastTick, 0xFFFFFFFFu);
}

// The velocity a constructed flake of the shape draw gets from two draws.
struct VelocityCase {
    int shapeDraw;
    int vxDraw, vyDraw;
    int starSpeed;
    double vx, vy;
};

TEST(FlakeConstructionTest, VelocityRangesAndSpeedFactor) {
    const VelocityCase kCases[] = {
        // Dot: [-0.0002, 0.0002] and [0.0015, 0.0035], times 1.2 at the default
        {kDotDraw, 0, 0, 50, -0.00024, 0.0018},
        {kDotDraw, 32767, 32767, 50, 0.00024, 0.0042},
        // Plus: [-0.0006, 0.0006] and [0.002, 0.006]
        {kPlusDraw, 0, 0, 50, -0.00072, 0.0024},
        {kPlusDraw, 32767, 32767, 50, 0.00072, 0.0072},
        // Ball: [-0.001, 0.001] and [0.003, 0.008]
        {kBallDraw, 0, 0, 50, -0.0012, 0.0036},
        {kBallDraw, 32767, 32767, 50, 0.0012, 0.0096},
        // the factor: 0.2 at 0, 2.2 at 100; still moving at 0
        {kBallDraw, 32767, 0, 0, 0.0002, 0.0006},
        {kBallDraw, 32767, 0, 100, 0.0022, 0.0066},
        // stored values outside 0..100 are used as they are
        {kBallDraw, 32767, 0, -10, 0.0, 0.0},
        {kBallDraw, 32767, 0, -100, -0.0018, -0.0054},
        {kBallDraw, 32767, 32767, INT_MAX, 0.001 * (INT_MAX * 0.02 + 0.2), 0.008 * (INT_MAX * 0.02 + 0.2)},
        {kBallDraw, 32767, 32767, INT_MIN, 0.001 * (INT_MIN * 0.02 + 0.2), 0.008 * (INT_MIN * 0.02 + 0.2)},
    };
    for (const VelocityCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "shape draw " << c.shapeDraw << ", draws " << c.vxDraw << "/" << c.vyDraw
                                        << ", speed " << c.starSpeed);
        CScriptedRandom random{c.shapeDraw, c.vxDraw, c.vyDraw};
        const CFlake flake(random, c.starSpeed);
        EXPECT_NEAR(flake.m_vx, c.vx, std::fabs(c.vx) * 1e-12 + 1e-18);
        EXPECT_NEAR(flake.m_vy, c.vy, std::fabs(c.vy) * 1e-12 + 1e-18);
        EXPECT_TRUE(std::isfinite(flake.m_vx) && std::isfinite(flake.m_vy));
    }
}

TEST(FlakePickVelocityTest, ShapeCodesOutsideTheDrawnOnesUseDotOrBallRanges) {
    struct Case {
        int shape;
        double vx, vy;
    };  // draws 32767 and 32767 at speed 50
    const Case kCases[] = {
        {0, 0.00024, 0.0042},  // 0 means Dot
        {4, 0.0012, 0.0096},   // anything else gets the Ball ranges
        {-1, 0.0012, 0.0096},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.shape);
        CFlake flake = MakeFlake(FlakeShape::Dot);
        flake.m_nShape = c.shape;
        CScriptedRandom random{32767, 32767};
        flake.PickVelocity(random, 50);
        EXPECT_DOUBLE_EQ(flake.m_vx, c.vx);
        EXPECT_DOUBLE_EQ(flake.m_vy, c.vy);
    }
}

TEST(FlakeRespawnTest, PutsTheFlakeAboveTheTopWithNothingDrawn) {
    struct Case {
        int xDraw, yDraw;
        double x, y;
    };
    const Case kCases[] = {
        {0, 0, -1.0, -1.1},
        {32767, 32767, 1.0, -3.6},
        {16383, 0, 16383 / 32767.0 * 2 - 1, -1.1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.xDraw << ", " << c.yDraw);
        CFlake flake = MakeFlake(FlakeShape::Plus, 40, 50);
        flake.m_drawnX = 40;
        flake.m_drawnY = 50;
        flake.m_vx = 0.0003;
        flake.m_vy = 0.004;
        flake.m_bRespawn = 1;
        flake.m_dwLastTick = 1234;
        CScriptedRandom random{c.xDraw, c.yDraw};
        flake.Respawn(random);
        EXPECT_DOUBLE_EQ(flake.m_x, c.x);
        EXPECT_DOUBLE_EQ(flake.m_y, c.y);
        EXPECT_EQ(flake.m_drawnX, -10);
        EXPECT_EQ(flake.m_drawnY, -10);
        // velocity, shape, tick and flag stay
        EXPECT_EQ(flake.m_vx, 0.0003);
        EXPECT_EQ(flake.m_vy, 0.004);
        EXPECT_EQ(flake.m_nShape, FlakeShape::Plus);
        EXPECT_EQ(flake.m_bRespawn, 1);
        EXPECT_EQ(flake.m_dwLastTick, 1234u);
    }
}

TEST(FlakeAdvanceTest, MovesByTheElapsedMilliseconds) {
    struct Case {
        const char* name;
        std::uint32_t last, now;
        double dy;
    };
    const Case kCases[] = {
        {"one second", 5000, 6000, 0.2},
        {"across the counter's wrap", 0xFFFFFF00u, 0x000002E8u, 0.2},  // 1000 ms
        {"no time", 77, 77, 0.0},
        {"clock behind the stamp", 6000, 5000, -0.2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CFlake flake = MakeFlake(FlakeShape::Ball);
        flake.m_x = 0.1;
        flake.m_y = 0.3;
        flake.m_vx = 0.001;
        flake.m_vy = 0.005;
        flake.m_dwLastTick = c.last;
        CManualTicks ticks(c.now);
        CScriptedRandom random;
        flake.Advance(ticks, random);
        EXPECT_DOUBLE_EQ(flake.m_y, 0.3 + c.dy);
        EXPECT_DOUBLE_EQ(flake.m_x, 0.1 + c.dy / 5);
        EXPECT_EQ(flake.m_prevX, 0.1);
        EXPECT_EQ(flake.m_prevY, 0.3);
        EXPECT_EQ(flake.m_dwLastTick, c.now);
    }
}

TEST(FlakeAdvanceTest, FirstAdvanceOnlyStampsTheTime) {
    CScriptedRandom random{kBallDraw, 32767, 32767};
    CFlake flake(random, 50);
    CManualTicks ticks(0xFFFFFFFFu - 5);
    flake.Advance(ticks, random);
    EXPECT_EQ(flake.m_x, -1.0);  // still unplaced
    EXPECT_EQ(flake.m_y, -1.0);
    EXPECT_EQ(flake.m_prevX, -1.0);
    EXPECT_EQ(flake.m_prevY, -1.0);
    EXPECT_EQ(flake.m_dwLastTick, 0xFFFFFFFFu - 5);
    EXPECT_EQ(ticks.m_nReadings, 3);  // the stamp, the elapsed time, the new stamp
}

TEST(FlakeAdvanceTest, RespawnsOnlyFlakesThatHaveLeftForGood) {
    struct Case {
        double x, y, vx;
        bool respawned;
    };
    // clang-format off
    const Case kCases[] = {
        {-1.02, 0.0, 0.0, true},
        {-1.02, 0.0, -0.0001, true},
        {-1.02, 0.0, 0.0001, false},  // coming back
        {-1.01, 0.0, 0.0, false},
        {1.02, 0.0, 0.0, true},
        {1.02, 0.0, 0.0001, true},
        {1.02, 0.0, -0.0001, false},
        {1.01, 0.0, 0.0, false},      // exactly at the edge
        {0.0, 1.1, 0.0, false},       // exactly at the bottom limit
        {0.0, 1.1000001, 0.0, true},
    };
    // clang-format on
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << ", y " << c.y << ", vx " << c.vx);
        CFlake flake = MakeFlake(FlakeShape::Dot);
        flake.m_x = c.x;
        flake.m_y = c.y;
        flake.m_vx = c.vx;
        flake.m_vy = 0.0;
        flake.m_dwLastTick = 100;
        CManualTicks ticks(100);  // no time passes: the position is tested as set
        CScriptedRandom random{0, 0};
        flake.Advance(ticks, random);
        if (c.respawned) {
            EXPECT_DOUBLE_EQ(flake.m_x, -1.0);
            EXPECT_DOUBLE_EQ(flake.m_y, -1.1);
            EXPECT_EQ(flake.m_vx, c.vx);  // a respawn keeps the velocity
        } else {
            EXPECT_EQ(flake.m_x, c.x);
            EXPECT_EQ(flake.m_y, c.y);
        }
    }
}

TEST(FlakeAdvanceTest, RespawnLeavesTheDrawnPlaceForTheNextStepToErase) {
    CFlake flake = MakeFlake(FlakeShape::Ball);
    flake.m_y = 0.95;
    flake.m_vy = 0.0096;
    flake.m_drawnX = 30;
    flake.m_drawnY = 70;
    flake.m_dwLastTick = 1000;
    CManualTicks ticks(1000 + 500);  // a pause carries it below the scene
    CScriptedRandom random{0, 0};
    flake.Advance(ticks, random);
    EXPECT_DOUBLE_EQ(flake.m_y, -1.1);
    EXPECT_EQ(flake.m_drawnX, 30);
    EXPECT_EQ(flake.m_drawnY, 70);
}

TEST(FlakeAdvanceTest, HugeSpeedsStayFinite) {
    CScriptedRandom random{kBallDraw, 32767, 32767};
    CFlake flake(random, INT_MAX);
    random.Append({0, 0, 0, 0});
    flake.m_dwLastTick = 0;
    CManualTicks ticks(0x7FFFFFFFu);  // the longest pause the counter can show
    flake.Advance(ticks, random);
    flake.MapToPixels(1920, 1080);
    EXPECT_TRUE(std::isfinite(flake.m_x));
    EXPECT_TRUE(std::isfinite(flake.m_y));
}

}  // namespace
