#include <climits>

#include <gtest/gtest.h>

#include "SnowTestSupport.h"
#include "snow/Flake.h"

namespace {

const char* OutcomeName(LandingOutcome outcome) {
    switch (outcome) {
    case LandingOutcome::Settled: return "Settled";
    case LandingOutcome::Retired: return "Retired";
    case LandingOutcome::Bounced: return "Bounced";
    case LandingOutcome::Falling: return "Falling";
    }
    return "?";
}

const char* RuleName(LandingRule rule) {
    switch (rule) {
    case LandingRule::DotOnSnowBelow: return "DotOnSnowBelow";
    case LandingRule::PlusOnSnowBelowArms: return "PlusOnSnowBelowArms";
    case LandingRule::PlusBetweenSnow: return "PlusBetweenSnow";
    case LandingRule::BallOnSnowTwoRowsDown: return "BallOnSnowTwoRowsDown";
    case LandingRule::BallBetweenSnowOneRowDown: return "BallBetweenSnowOneRowDown";
    case LandingRule::BallBetweenSnow: return "BallBetweenSnow";
    case LandingRule::DotIntoSnow: return "DotIntoSnow";
    case LandingRule::BallOverGap: return "BallOverGap";
    case LandingRule::BounceOffSnowOnTheRight: return "BounceOffSnowOnTheRight";
    case LandingRule::BounceOffSnowOnTheLeft: return "BounceOffSnowOnTheLeft";
    case LandingRule::SettleOnBottomRow: return "SettleOnBottomRow";
    case LandingRule::RetireDrawnBelow: return "RetireDrawnBelow";
    case LandingRule::PlusAtBottomEdge: return "PlusAtBottomEdge";
    case LandingRule::BallAtBottomEdge: return "BallAtBottomEdge";
    case LandingRule::KeepFalling: return "KeepFalling";
    }
    return "?";
}

// The writes that drawing a footprint white at (x, y) makes, in canonical order.
std::vector<CRecordingSurface::Write> FootprintWrites(int shape, int x, int y) {
    std::vector<CRecordingSurface::Write> writes;
    const FlakeFootprint footprint = CanonicalFootprint(shape);
    for (int i = 0; i < footprint.count; ++i)
        writes.push_back({x + footprint.cells[i].dx, y + footprint.cells[i].dy, kSnowWhite});
    return writes;
}

// A landing scene as text: '.' picture, '#' resting snow, '+' white under a
// moving flake (occupancy 1), 'o' the flake's new centre on the picture, '@'
// the new centre on snow, 'd' the centre where it was drawn, on the picture.
struct LandingScene : TextScene {
    explicit LandingScene(std::vector<std::string> rows) : TextScene(Normalised(rows)) {
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
                const char c = rows[y][x];
                if (c == '+') scene.IncOccupancy(x, y);
                if (c == 'o' || c == '@') newX = x, newY = y;
                if (c == 'd') drawnX = x, drawnY = y;
            }
    }
    static std::vector<std::string> Normalised(std::vector<std::string> rows) {
        for (std::string& row : rows)
            for (char& c : row) c = (c == '+' || c == '@') ? '#' : (c == 'o' || c == 'd') ? '.' : c;
        return rows;
    }
    int newX = -1, newY = -1;
    int drawnX = kNothingDrawn, drawnY = kNothingDrawn;
};

struct LandingCase {
    const char* name;
    int shape;
    double vx;
    std::vector<std::string> rows;
    LandingRule rule;        // the rule that decides
    LandingOutcome outcome;  // a settle is at the new centre
};

// clang-format off
const LandingCase kLandingCases[] = {
    {"DotOnSnowBelow: Dot above snow", FlakeShape::Dot, 0.0,
     {".......", "...o...", "...#...", "......."}, LandingRule::DotOnSnowBelow, LandingOutcome::Settled},
    {"DotOnSnowBelow: not above a moving flake's white", FlakeShape::Dot, 0.0,
     {".......", "...o...", "...+...", "......."}, LandingRule::KeepFalling, LandingOutcome::Falling},
    {"DotOnSnowBelow: not above nearly white", FlakeShape::Dot, 0.0,
     {".......", "...o...", "...~...", "......."}, LandingRule::KeepFalling, LandingOutcome::Falling},
    {"DotIntoSnow: Dot on snow, none below", FlakeShape::Dot, 0.0,
     {".......", "...@...", ".......", "......."}, LandingRule::DotIntoSnow, LandingOutcome::Settled},
    {"DotOnSnowBelow is tried before DotIntoSnow", FlakeShape::Dot, 0.0,
     {".......", "...@...", "...#...", "......."}, LandingRule::DotOnSnowBelow, LandingOutcome::Settled},
    {"code 0 lands as a Dot", 0, 0.0,
     {".......", "...o...", "...#...", "......."}, LandingRule::DotOnSnowBelow, LandingOutcome::Settled},
    {"PlusOnSnowBelowArms: Plus on two snow pixels below its arms", FlakeShape::Plus, 0.0,
     {".......", "...o...", "..#.#..", "......."}, LandingRule::PlusOnSnowBelowArms, LandingOutcome::Settled},
    {"PlusOnSnowBelowArms: one of them is not enough", FlakeShape::Plus, 0.0,
     {".......", "...o...", "..#....", "......."}, LandingRule::KeepFalling, LandingOutcome::Falling},
    {"PlusOnSnowBelowArms does not look under the centre", FlakeShape::Plus, 0.0,
     {".......", "...o...", "...#...", "......."}, LandingRule::KeepFalling, LandingOutcome::Falling},
    {"PlusBetweenSnow: Plus between snow on both sides", FlakeShape::Plus, 0.0,
     {".......", "..#o#..", ".......", "......."}, LandingRule::PlusBetweenSnow, LandingOutcome::Settled},
    {"PlusBetweenSnow: not with one side under a moving flake", FlakeShape::Plus, 0.0,
     {".......", "..#o+..", ".......", "......."}, LandingRule::KeepFalling, LandingOutcome::Falling},
    {"BallOnSnowTwoRowsDown: on four snow pixels, not under its centre", FlakeShape::Ball, 0.0,
     {".......", ".......", "...o...", ".......", ".##.##.", ".......", "......."}, LandingRule::BallOnSnowTwoRowsDown, LandingOutcome::Settled},
    {"BallOnSnowTwoRowsDown: three of the four are not enough", FlakeShape::Ball, 0.0,
     {".......", ".......", "...o...", ".......", ".##..#.", ".......", "......."}, LandingRule::KeepFalling, LandingOutcome::Falling},
    {"BallBetweenSnowOneRowDown: Ball between snow one row down", FlakeShape::Ball, 0.0,
     {".......", ".......", "...o...", ".#...#.", ".......", ".......", "......."}, LandingRule::BallBetweenSnowOneRowDown, LandingOutcome::Settled},
    {"BallBetweenSnow: Ball between snow on its row", FlakeShape::Ball, 0.0,
     {".......", ".......", ".#.o.#.", ".......", ".......", ".......", "......."}, LandingRule::BallBetweenSnow, LandingOutcome::Settled},
    {"BallOverGap: Ball over a gap, snow three rows down", FlakeShape::Ball, 0.0,
     {".......", ".......", "...o...", ".......", ".#...#.", "...#...", "......."}, LandingRule::BallOverGap, LandingOutcome::Settled},
    {"BallOnSnowTwoRowsDown is tried before BallOverGap", FlakeShape::Ball, 0.0,
     {".......", ".......", "...o...", ".......", ".##.##.", "...#...", "......."},
     LandingRule::BallOnSnowTwoRowsDown, LandingOutcome::Settled},
    {"BallOverGap needs the pixel three rows down", FlakeShape::Ball, 0.0,
     {".......", ".......", "...o...", ".......", ".#...#.", ".......", "......."}, LandingRule::KeepFalling, LandingOutcome::Falling},
    {"a Ball ignores the Dot's rules", FlakeShape::Ball, 0.0,
     {".......", ".......", "...o...", "...#...", ".......", ".......", "......."}, LandingRule::KeepFalling, LandingOutcome::Falling},
    {"a Dot ignores the Plus's rules", FlakeShape::Dot, 0.0,
     {".......", "..#o#..", "..#.#..", "......."}, LandingRule::KeepFalling, LandingOutcome::Falling},
    {"BounceOffSnowOnTheRight: drifting right into snow beside the old place", FlakeShape::Dot, 0.0001,
     {".......", "..d#...", "....o..", "......."}, LandingRule::BounceOffSnowOnTheRight, LandingOutcome::Bounced},
    {"BounceOffSnowOnTheRight: no drift counts as drifting right", FlakeShape::Dot, 0.0,
     {".......", "..d#...", "....o..", "......."}, LandingRule::BounceOffSnowOnTheRight, LandingOutcome::Bounced},
    {"BounceOffSnowOnTheRight: no drift does not look left", FlakeShape::Dot, 0.0,
     {".......", ".#d....", "....o..", "......."}, LandingRule::KeepFalling, LandingOutcome::Falling},
    {"BounceOffSnowOnTheLeft: drifting left into snow beside the old place", FlakeShape::Plus, -0.0001,
     {".......", ".#d....", "....o..", "......."}, LandingRule::BounceOffSnowOnTheLeft, LandingOutcome::Bounced},
    {"BounceOffSnowOnTheLeft: drifting left does not look right", FlakeShape::Plus, -0.0001,
     {".......", "..d#...", "....o..", "......."}, LandingRule::KeepFalling, LandingOutcome::Falling},
    {"no bounce off a moving flake's white", FlakeShape::Ball, 0.0001,
     {".......", "..d+...", ".......", "....o..", ".......", ".......", "......."}, LandingRule::KeepFalling, LandingOutcome::Falling},
    {"no bounce with white under the old place", FlakeShape::Dot, 0.0001,
     {".......", "..d#...", "..#....", ".....o.", "......."}, LandingRule::KeepFalling, LandingOutcome::Falling},
    {"no bounce from the last row: below it is off the surface", FlakeShape::Dot, 0.0001,
     {".......", ".......", "....o..", "..d#..."}, LandingRule::KeepFalling, LandingOutcome::Falling},
    {"settling goes before bouncing", FlakeShape::Dot, 0.0001,
     {".......", "..d#...", "....o..", "....#.."}, LandingRule::DotOnSnowBelow, LandingOutcome::Settled},
    {"bouncing goes before the bottom rules", FlakeShape::Plus, 0.0001,
     {".......", "..d#...", ".......", "....o.."}, LandingRule::BounceOffSnowOnTheRight, LandingOutcome::Bounced},
};
// clang-format on

TEST(FlakeLandTest, RulesInOrder) {
    for (const LandingCase& c : kLandingCases) {
        SCOPED_TRACE(c.name);
        LandingScene t(c.rows);
        CFlake flake = MakeFlake(c.shape, t.newX, t.newY);
        flake.m_drawnX = t.drawnX;
        flake.m_drawnY = t.drawnY;
        flake.m_vx = c.vx;
        CRecordingSurface surface(t.surface);

        EXPECT_STREQ(RuleName(flake.FirstLandingRule(t.surface, t.scene)), RuleName(c.rule));
        const LandingOutcome outcome = flake.Land(surface, t.scene);
        EXPECT_STREQ(OutcomeName(outcome), OutcomeName(c.outcome));
        if (c.outcome == LandingOutcome::Settled) {
            EXPECT_EQ(surface.m_writes, FootprintWrites(c.shape, t.newX, t.newY));
            for (const auto& w : surface.m_writes) {
                if (t.scene.InScene(w.x, w.y)) {
                    EXPECT_EQ(t.scene.Background(w.x, w.y), kSnowWhite) << w;
                }
            }
            EXPECT_EQ(flake.m_bRespawn, 1);
        } else {
            EXPECT_TRUE(surface.m_writes.empty());
            EXPECT_EQ(flake.m_bRespawn, 0);
        }
    }
}

TEST(FlakeLandTest, SettlingStampsButDoesNotMark) {
    LandingScene t({".......", "...o...", "...#...", "......."});
    CFlake flake = MakeFlake(FlakeShape::Dot, t.newX, t.newY);
    EXPECT_EQ(flake.Land(t.surface, t.scene), LandingOutcome::Settled);
    EXPECT_EQ(t.scene.Background(3, 1), kSnowWhite);
    EXPECT_EQ(t.scene.Occupancy(3, 1), 0);
    // the settled pixel is snow for the next flake
    EXPECT_TRUE(t.scene.IsRestingSnow(t.surface.GetPixel(3, 1), 3, 1));
}

TEST(FlakeLandTest, BounceTurnsBackFromTheAdvance) {
    TextScene t(1000, 1000, kPictureColor);
    t.surface.SetPixelV(501, 500, kSnowWhite);
    t.scene.SetBackground(501, 500, kSnowWhite);
    CFlake flake = MakeFlake(FlakeShape::Plus, 560, 640);
    flake.m_drawnX = 500;
    flake.m_drawnY = 500;
    flake.m_vx = 0.002;
    flake.m_vy = 0.004;
    flake.m_prevX = 0.1;
    flake.m_prevY = 0.3;
    flake.m_x = 0.2;
    flake.m_y = 0.5;
    EXPECT_EQ(flake.Land(t.surface, t.scene), LandingOutcome::Bounced);
    EXPECT_DOUBLE_EQ(flake.m_vx, -0.001);
    EXPECT_DOUBLE_EQ(flake.m_x, 0.099);
    EXPECT_DOUBLE_EQ(flake.m_y, 0.304);
    EXPECT_EQ(flake.m_px, 599);
    EXPECT_EQ(flake.m_py, 652);
    EXPECT_EQ(flake.m_vy, 0.004);
    EXPECT_EQ(flake.m_bRespawn, 0);
}

TEST(FlakeLandTest, NothingDrawnNeverBounces) {
    // Beside (-10, -10) the surface reads invalid: never snow.
    TextScene t({"##...", "##...", "....."});
    CFlake flake = MakeFlake(FlakeShape::Dot, 3, 1);
    EXPECT_EQ(flake.Land(t.surface, t.scene), LandingOutcome::Falling);
}

struct BottomCase {
    const char* name;
    int shape;
    int drawnX, drawnY;
    int px, py;
    LandingRule rule;  // the rule that decides
    LandingOutcome outcome;
    int settleX, settleY;
};

TEST(FlakeLandTest, BottomRules) {
    constexpr int kHeight = 600;
    const BottomCase kCases[] = {
        {"SettleOnBottomRow: a Dot far below settles on the last row, halfway", FlakeShape::Dot, 100, 602, 104, 604,
         LandingRule::SettleOnBottomRow, LandingOutcome::Settled, 102, 599},
        {"SettleOnBottomRow: nothing drawn counts as column -10", FlakeShape::Dot, kNothingDrawn, kNothingDrawn, 30,
         605, LandingRule::SettleOnBottomRow, LandingOutcome::Settled, 10, 599},
        {"SettleOnBottomRow: the halving truncates toward zero", FlakeShape::Dot, kNothingDrawn, kNothingDrawn, 3, 605,
         LandingRule::SettleOnBottomRow, LandingOutcome::Settled, -3, 599},
        {"SettleOnBottomRow: a Plus rests its lowest row on the last row", FlakeShape::Plus, 50, 590, 52, 604,
         LandingRule::SettleOnBottomRow, LandingOutcome::Settled, 51, 598},
        {"SettleOnBottomRow: so does a Ball", FlakeShape::Ball, 50, 590, 52, 604, LandingRule::SettleOnBottomRow,
         LandingOutcome::Settled, 51, 597},
        {"SettleOnBottomRow goes before RetireDrawnBelow", FlakeShape::Dot, 50, 604, 50, 604,
         LandingRule::SettleOnBottomRow, LandingOutcome::Settled, 50, 599},
        {"RetireDrawnBelow: drawn more than three rows below is retired", FlakeShape::Plus, 50, 604, 50, 602,
         LandingRule::RetireDrawnBelow, LandingOutcome::Retired, 0, 0},
        {"RetireDrawnBelow applies to a Dot too", FlakeShape::Dot, 50, 604, 50, 602, LandingRule::RetireDrawnBelow,
         LandingOutcome::Retired, 0, 0},
        {"a Dot falls on below the scene", FlakeShape::Dot, 50, 602, 50, 603, LandingRule::KeepFalling,
         LandingOutcome::Falling, 0, 0},
        {"PlusAtBottomEdge: a Plus at 598 keeps falling", FlakeShape::Plus, 50, 597, 50, 598, LandingRule::KeepFalling,
         LandingOutcome::Falling, 0, 0},
        {"PlusAtBottomEdge: a Plus at 599 settles there", FlakeShape::Plus, 50, 598, 50, 599,
         LandingRule::PlusAtBottomEdge, LandingOutcome::Settled, 50, 599},
        {"PlusAtBottomEdge: a Plus at 601 settles below the scene", FlakeShape::Plus, 50, 600, 50, 601,
         LandingRule::PlusAtBottomEdge, LandingOutcome::Settled, 50, 601},
        {"BallAtBottomEdge: a Ball at 596 keeps falling", FlakeShape::Ball, 50, 595, 50, 596, LandingRule::KeepFalling,
         LandingOutcome::Falling, 0, 0},
        {"BallAtBottomEdge: a Ball at 597 settles there", FlakeShape::Ball, 50, 596, 50, 597,
         LandingRule::BallAtBottomEdge, LandingOutcome::Settled, 50, 597},
    };
    for (const BottomCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TextScene t(200, kHeight, kPictureColor);
        CFlake flake = MakeFlake(c.shape, c.px, c.py);
        flake.m_drawnX = c.drawnX;
        flake.m_drawnY = c.drawnY;
        CRecordingSurface surface(t.surface);

        EXPECT_STREQ(RuleName(flake.FirstLandingRule(t.surface, t.scene)), RuleName(c.rule));
        EXPECT_STREQ(OutcomeName(flake.Land(surface, t.scene)), OutcomeName(c.outcome));
        if (c.outcome == LandingOutcome::Settled) {
            EXPECT_EQ(surface.m_writes, FootprintWrites(c.shape, c.settleX, c.settleY));
            int stamped = 0;
            for (const auto& w : surface.m_writes) {
                if (t.scene.InScene(w.x, w.y)) {
                    EXPECT_EQ(t.scene.Background(w.x, w.y), kSnowWhite) << w;
                    ++stamped;
                }
            }
            if (c.settleY > kHeight + 1) {
                EXPECT_EQ(stamped, 0);  // a settle wholly below the scene stamps nothing
            }
        } else {
            EXPECT_TRUE(surface.m_writes.empty());
        }
        EXPECT_EQ(flake.m_bRespawn, c.outcome == LandingOutcome::Falling ? 0 : 1);
    }
}

// A code outside 0..3 has no footprint: below the scene it settles as any
// flake does there, drawing and stamping nothing, whatever the code.
TEST(FlakeLandTest, OtherShapeCodesSettleBelowTheSceneUnseen) {
    constexpr int kHeight = 600;
    const int kCodes[] = {INT_MIN, INT_MIN + 1, -4, -1, 4, INT_MAX};
    for (const int code : kCodes) {
        SCOPED_TRACE(testing::Message() << "shape code " << code);
        TextScene t(200, kHeight, kPictureColor);
        CFlake flake = MakeFlake(code, 50, kHeight + 4);
        flake.m_drawnX = 50;
        flake.m_drawnY = kHeight + 2;
        CRecordingSurface surface(t.surface);

        EXPECT_STREQ(RuleName(flake.FirstLandingRule(t.surface, t.scene)), RuleName(LandingRule::SettleOnBottomRow));
        EXPECT_STREQ(OutcomeName(flake.Land(surface, t.scene)), OutcomeName(LandingOutcome::Settled));
        EXPECT_TRUE(surface.m_writes.empty());
        EXPECT_EQ(flake.m_bRespawn, 1);
    }
}

}  // namespace
