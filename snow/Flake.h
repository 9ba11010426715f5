#pragma once

#include <cstdint>

#include "FlakeShape.h"
#include "PixelSurface.h"
#include "RandomSource.h"
#include "SceneBuffers.h"
#include "SceneClock.h"
#include "TickSource.h"

class CBitmapSurface;

// What the landing rules decided for a flake in its step.
enum class LandingOutcome {
    Settled,  // drawn and stamped where it came to rest; respawned at its next step
    Retired,  // dropped below the scene, nothing drawn; respawned at its next step
    Bounced,  // turned back from snow at its side; drawn at its new place
    Falling,  // goes on; drawn at its new place
};

// The landing rules, named for what each finds around the flake, in the order
// in which they are tried: the first that applies decides. A rule named for a
// shape applies to flakes of that shape only.
enum class LandingRule {
    // Settled where it is, on resting snow.
    DotOnSnowBelow,             // Dot: snow right below
    PlusOnSnowBelowArms,        // Plus: snow below both arms
    PlusBetweenSnow,            // Plus: snow on both sides
    BallOnSnowTwoRowsDown,      // Ball: snow 1 and 2 columns out on either side, 2 rows down
    BallBetweenSnowOneRowDown,  // Ball: snow 2 columns out on either side, 1 row down
    BallBetweenSnow,            // Ball: snow 2 columns out on either side, on its row
    DotIntoSnow,                // Dot: its own new pixel is snow
    BallOverGap,                // Ball: snow 3 rows down, and 2 columns out on either side 2 rows down
    // Bounced: snow beside where it was drawn, on the side it drifts to, over
    // ground (on the surface and not white) right below where it was drawn.
    BounceOffSnowOnTheRight,  // drifting right, or not at all
    BounceOffSnowOnTheLeft,   // drifting left
    // The bottom edge.
    SettleOnBottomRow,  // more than 3 rows below the scene: settled on its last row
    RetireDrawnBelow,   // drawn more than 3 rows below the scene: retired
    PlusAtBottomEdge,   // Plus lower than 2 rows above the bottom: settled where it is
    BallAtBottomEdge,   // Ball lower than 4 rows above the bottom: settled where it is
    KeepFalling,        // none of the above: Falling
};

// The marker of a flake that has not been placed yet (both coordinates).
constexpr double kUnplaced = -1.0;

// One snowflake. Unit coordinates: y from -1 (top row) to 1 (first row below
// the scene), x from -0.5 (column 0) to 0.5 (column width); velocities are in
// units per 25 ms. A record: the fields are public and the tests set them.
// Releases nothing when destroyed.
class CFlake {
public:
    // A flake not placed yet, with a random shape and a velocity scaled by the
    // "Star Speed" setting as read for the flake's window.
    CFlake(CRandomSource& random, int starSpeed);
    virtual ~CFlake() = default;

    // Sets m_vx and m_vy from the shape, two draws and the speed setting.
    void PickVelocity(CRandomSource& random, int starSpeed);
    // Puts the flake above the top edge at a random column, with nothing drawn.
    void Respawn(CRandomSource& random);
    // Moves the flake by the milliseconds since its last advance and puts it
    // back above the top once it has left the scene for good.
    void Advance(CTickSource& ticks, CRandomSource& random);
    // The same on a scene's clock, which the advance reads without a call.
    void Advance(CSceneClock& clock, CRandomSource& random);
    // Sets m_px, m_py from m_x, m_y for a scene of the given size.
    void MapToPixels(int width, int height);

    // The operations on a surface come in two overloads that behave alike:
    // one for any surface, through its virtual pixel calls, and one for a
    // bitmap, through its inline ones (FlakeStep.cpp).

    // Draws the footprint centred at (x, y) white and, when stamp is exactly 1,
    // also whitens its in-scene cells of the background snapshot.
    static void DrawShape(CPixelSurface& dc, int x, int y, int shape, CSceneBuffers& scene, int stamp);
    static void DrawShape(CBitmapSurface& dc, int x, int y, int shape, CSceneBuffers& scene, int stamp);

    // One step of the stepping pass: respawn when due, wobble, erase the old
    // image, then leave the scene, land, or be drawn at the new place.
    void Step(CPixelSurface& dc, CSceneBuffers& scene, CRandomSource& random);
    void Step(CBitmapSurface& dc, CSceneBuffers& scene, CRandomSource& random);
    // A step in two parts, for a pass that moves flakes ahead of stepping them:
    // whether the step begins with a respawn, which draws from the random
    // source and so must stay in its place in the pass; the wobble and the new
    // pixel position, which read nothing but the flake; and the rest of the
    // step from there. Step is Respawn when due, then Wobble, then StepFromWobbled.
    bool DueToRespawn() const { return (m_x == kUnplaced && m_y == kUnplaced) || m_bRespawn != 0; }
    void RespawnForStep(int width, CRandomSource& random);
    void Wobble(int width, int height);
    void StepFromWobbled(CPixelSurface& dc, CSceneBuffers& scene);
    void StepFromWobbled(CBitmapSurface& dc, CSceneBuffers& scene);
    // The landing decision, read from the surface after the old image is erased.
    LandingOutcome Land(CPixelSurface& dc, CSceneBuffers& scene);
    LandingOutcome Land(CBitmapSurface& dc, CSceneBuffers& scene);
    // The rule that decides the landing, read as Land reads it; changes nothing.
    LandingRule FirstLandingRule(const CPixelSurface& dc, const CSceneBuffers& scene) const;
    LandingRule FirstLandingRule(const CBitmapSurface& dc, const CSceneBuffers& scene) const;

    double m_x;                  // horizontal position, units
    double m_y;                  // vertical position, units; (-1, -1) until first placed
    double m_prevX;              // m_x before the last advance
    double m_prevY;              // m_y before the last advance
    std::int32_t m_px;           // pixel column, computed by the step
    std::int32_t m_py;           // pixel row, computed by the step
    std::int32_t m_drawnX;       // column where the footprint is marked and drawn; -10 when nothing is
    std::int32_t m_drawnY;       // row of the same; -10 when nothing is drawn
    std::int32_t m_bRespawn;     // 1: the next step respawns the flake
    std::int32_t m_nShape;       // FlakeShape code
    std::uint32_t m_dwLastTick;  // tick count at the end of the last advance; 0xFFFFFFFF before the first
    double m_vx;                 // units per 25 ms, negative is leftwards
    double m_vy;                 // units per 25 ms, positive is downwards

private:
    // Scenes narrower than this slow every respawned flake's sideways drift.
    static constexpr int kNarrowSceneWidth = 800;
    // How far beyond the top and the sides a flake may be and still be looked at.
    static constexpr int kOffSceneMargin = 3;
    // How far below the scene a flake goes before the bottom rules catch it.
    static constexpr int kBelowSceneMargin = 3;

    // The bodies of Advance, one for each tick source, and of Step, Land and
    // FirstLandingRule, one for each surface type.
    template <class TTicks>
    void AdvanceOn(TTicks& ticks, CRandomSource& random);
    template <class TSurface>
    void StepOn(TSurface& dc, CSceneBuffers& scene, CRandomSource& random);
    template <class TSurface>
    void StepFromWobbledOn(TSurface& dc, CSceneBuffers& scene);
    template <class TSurface>
    LandingOutcome LandOn(TSurface& dc, CSceneBuffers& scene);
    template <class TSurface>
    LandingRule FirstLandingRuleOn(const TSurface& dc, const CSceneBuffers& scene) const;
    template <class TSurface>
    class CLandingView;

    void PlaceAboveTop(CRandomSource& random);
    // The shape whose rules the flake lands by: code 0 lands as a Dot.
    int LandingShape() const { return m_nShape == 0 ? static_cast<int>(FlakeShape::Dot) : m_nShape; }
    template <class TSurface>
    void Settle(TSurface& dc, CSceneBuffers& scene, int x, int y);
    void Bounce(int width, int height);
};

// The stepping pass over the first `count` flakes of an array, in array order:
// each flake's step sees the surface and the scene buffers as the steps of the
// flakes before it left them. Compiled with the step (FlakeStep.cpp), which
// it reaches without a call.
void StepFlakes(CFlake* flakes, int count, CPixelSurface& dc, CSceneBuffers& scene, CRandomSource& random);
void StepFlakes(CFlake* flakes, int count, CBitmapSurface& dc, CSceneBuffers& scene, CRandomSource& random);
// The advance of the first `count` flakes of an array, in array order, on
// any tick source or on a scene's clock. Compiled with the flake's advance,
// which it reaches without a call.
void AdvanceFlakes(CFlake* flakes, int count, CTickSource& ticks, CRandomSource& random);
void AdvanceFlakes(CFlake* flakes, int count, CSceneClock& clock, CRandomSource& random);
// The drawn position of a flake with nothing drawn: far enough outside any
// scene that no footprint around it has a cell in it.
constexpr std::int32_t kNothingDrawn = -10;
// m_dwLastTick before the first advance.
constexpr std::uint32_t kNoTickYet = 0xFFFFFFFF;
