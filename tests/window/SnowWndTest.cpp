#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "snow/FlakeBudget.h"

namespace {

// Counts the background cells of a scene that differ from expected(x, y).
int BackgroundMismatches(const CSceneBuffers& scene, COLORREF (*expected)(int x, int y)) {
    int mismatches = 0;
    for (int y = 0; y < scene.Height(); ++y)
        for (int x = 0; x < scene.Width(); ++x)
            if (scene.Background(x, y) != expected(x, y)) ++mismatches;
    return mismatches;
}

COLORREF Black(int, int) { return 0; }

// A window that records its end, and can refuse its creation in default processing.
class CSnowProbe : public CSnowWnd {
public:
    CSnowProbe(BOOL bAutoDelete, bool* pDeleted, bool bRefuseCreate = false)
        : CSnowWnd(bAutoDelete), m_pDeleted(pDeleted), m_bRefuseCreate(bRefuseCreate) {}
    ~CSnowProbe() override {
        if (m_pDeleted) *m_pDeleted = true;
    }

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CREATE && m_bRefuseCreate) return -1;
        return CSnowWnd::DefWindowProc(message, wParam, lParam);
    }

private:
    bool* m_pDeleted;
    bool m_bRefuseCreate;
};

using SnowWndConstructionTest = WindowTest;

TEST_F(SnowWndConstructionTest, WithNothingStoredTheDefaultsHold) {
    CSnowWnd wnd(FALSE);
    EXPECT_EQ(0, wnd.BlankScreen());
    EXPECT_EQ(10, wnd.Resolution());
    EXPECT_EQ(0, wnd.Scene().ActiveFlakes());
    EXPECT_EQ(FlakeCapacity(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)), wnd.Scene().Capacity());
    for (int i = 0; i < wnd.Scene().Capacity(); i += 97) {
        EXPECT_EQ(kUnplaced, wnd.Scene().Flakes()[i].m_y);
        EXPECT_EQ(kNoTickYet, wnd.Scene().Flakes()[i].m_dwLastTick);
    }
}

TEST_F(SnowWndConstructionTest, StoredSettingsAreReadAsTheWindowIsMade) {
    struct StoredCase {
        int blankScreen, resolution;
        int expectedBlank, expectedResolution;
    };
    const StoredCase kCases[] = {{1, 3, 1, 3}, {5, 1, 5, 1}, {0, 0, 0, 1}, {0, -5, 0, 1}};
    for (const StoredCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.blankScreen << ", " << c.resolution);
        Store(kSettingBlankScreen, c.blankScreen);
        Store(kSettingResolution, c.resolution);
        CSnowWnd wnd(FALSE);
        EXPECT_EQ(c.expectedBlank, wnd.BlankScreen());
        EXPECT_EQ(c.expectedResolution, wnd.Resolution());
    }
}

TEST_F(SnowWndConstructionTest, EveryFlakeKeepsTheStarSpeedStoredWhenItsWindowWasMade) {
    // A factor of 0.2 + 0.02 * -10 = 0 stops every flake of the array.
    Store(kSettingStarSpeed, -10);
    CSnowWnd still(FALSE);
    Store(kSettingStarSpeed, 100);
    CSnowWnd fast(FALSE);
    int moving = 0;
    for (int i = 0; i < still.Scene().Capacity(); ++i) {
        ASSERT_EQ(0.0, still.Scene().Flakes()[i].m_vy) << i;
        ASSERT_EQ(0.0, still.Scene().Flakes()[i].m_vx) << i;
        if (fast.Scene().Flakes()[i].m_vy > 0) ++moving;
    }
    EXPECT_EQ(fast.Scene().Capacity(), moving);
}

using SnowWndClassTest = WindowTest;

TEST_F(SnowWndClassTest, WideWindowsGetTheTransparentCursorAndNoBackground) {
    CSnowWnd wnd(FALSE);
    ASSERT_TRUE(wnd.Create(0, WS_POPUP, MakeRect(0, 0, 800, 100), nullptr));
    const HCURSOR hTransparent = LoadCursorW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(129));
    ASSERT_NE(nullptr, hTransparent);
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(hTransparent), GetClassLongPtrW(wnd.m_hWnd, GCLP_HCURSOR));
    EXPECT_EQ(0u, GetClassLongPtrW(wnd.m_hWnd, GCLP_HBRBACKGROUND));
    EXPECT_EQ(static_cast<ULONG_PTR>(CS_HREDRAW | CS_VREDRAW), GetClassLongPtrW(wnd.m_hWnd, GCL_STYLE));
    EXPECT_EQ(0u, GetClassLongPtrW(wnd.m_hWnd, GCLP_HICON));

    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(hTransparent, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(0u, info.xHotspot);
    EXPECT_EQ(0u, info.yHotspot);
    BITMAP mask = {};
    GetObjectW(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(32, mask.bmWidth);
    EXPECT_EQ(64, mask.bmHeight);  // monochrome: the AND mask above the XOR mask
    EXPECT_EQ(nullptr, info.hbmColor);
    DeleteObject(info.hbmMask);
}

using SnowWndPaintTest = WindowTest;

TEST_F(SnowWndPaintTest, APreviewSizedWindowIsBlankedAndCapturesBlack) {
    CPictureWnd picture(MakeRect(0, 0, 400, 300), Pattern);
    CSnowWnd wnd(FALSE);
    ASSERT_TRUE(wnd.Create(0, WS_CHILD | WS_VISIBLE, MakeRect(0, 0, 400, 300), &picture));
    wnd.UpdateWindow();
    ASSERT_TRUE(wnd.Scene().Captured());
    ASSERT_EQ(400, wnd.Scene().Buffers().Width());
    ASSERT_EQ(300, wnd.Scene().Buffers().Height());
    EXPECT_EQ(0, BackgroundMismatches(wnd.Scene().Buffers(), Black));
    // h = 350, c = 11: 15 * (11 + (4200 - 11) / 100).
    EXPECT_EQ(15 * (11 + 41), wnd.Scene().ActiveFlakes());
    EXPECT_TRUE(ScreenMatches(MakeRect(0, 0, 400, 300), Black));
}

TEST_F(SnowWndPaintTest, AWideWindowTakesThePictureBeneathItAsItsScene) {
    const RECT rect = MakeRect(0, 0, 820, 400);
    CPictureWnd picture(rect, Pattern);
    CSnowWnd wnd(FALSE);
    ASSERT_TRUE(wnd.Create(0, WS_POPUP | WS_VISIBLE, rect, nullptr));
    wnd.UpdateWindow();
    ASSERT_EQ(820, wnd.Scene().Buffers().Width());
    EXPECT_EQ(0, BackgroundMismatches(wnd.Scene().Buffers(), Pattern));
    // The snow window itself shows the picture: a new window under Wine shows black.
    EXPECT_TRUE(ScreenMatches(rect, Pattern));
}

TEST_F(SnowWndPaintTest, BlankscrBlanksAWideWindow) {
    Store(kSettingBlankScreen, 1);
    const RECT rect = MakeRect(0, 0, 820, 400);
    CPictureWnd picture(rect, Pattern);
    CSnowWnd wnd(FALSE);
    ASSERT_TRUE(wnd.Create(0, WS_POPUP | WS_VISIBLE, rect, nullptr));
    wnd.UpdateWindow();
    EXPECT_EQ(0, BackgroundMismatches(wnd.Scene().Buffers(), Black));
}

// A white picture with some of the three probe pixels of an 820 x 400 scene
// ((410, 10), (10, 390), (810, 390)) in another colour.
struct ProbeCase {
    const char* name;
    COLORREF (*picture)(int x, int y);
    bool blanked;
};
COLORREF AllWhite(int, int) { return 0x00FFFFFF; }
COLORREF WhiteButFirstProbe(int x, int y) { return x == 410 && y == 10 ? 0x00402010 : 0x00FFFFFF; }
COLORREF WhiteButLastProbe(int x, int y) { return x == 810 && y == 390 ? 0x00402010 : 0x00FFFFFF; }
COLORREF NearlyWhiteAtOneProbe(int x, int y) { return x == 10 && y == 390 ? 0x00FEFFFF : 0x00FFFFFF; }

TEST_F(SnowWndPaintTest, APictureWhiteAtAllThreeProbesIsBlanked) {
    const ProbeCase kCases[] = {
        {"white everywhere", AllWhite, true},
        {"first probe dark", WhiteButFirstProbe, false},
        {"last probe dark", WhiteButLastProbe, false},
        {"one probe nearly white", NearlyWhiteAtOneProbe, false},
    };
    const RECT rect = MakeRect(0, 0, 820, 400);
    for (const ProbeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CPictureWnd picture(rect, c.picture);
        CSnowWnd wnd(FALSE);
        ASSERT_TRUE(wnd.Create(0, WS_POPUP | WS_VISIBLE, rect, nullptr));
        wnd.UpdateWindow();
        EXPECT_EQ(0, BackgroundMismatches(wnd.Scene().Buffers(), c.blanked ? Black : c.picture));
    }
}

TEST_F(SnowWndPaintTest, ALaterPaintKeepsTheFirstCapture) {
    const RECT rect = MakeRect(0, 0, 820, 400);
    CSnowWnd wnd(FALSE);
    {
        CPictureWnd picture(rect, Pattern);
        ASSERT_TRUE(wnd.Create(0, WS_POPUP | WS_VISIBLE, rect, nullptr));
        wnd.UpdateWindow();
    }
    CPictureWnd other(rect, AllWhite);
    SetWindowPos(wnd.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    wnd.InvalidateRect(nullptr, TRUE);
    wnd.UpdateWindow();
    EXPECT_EQ(0, BackgroundMismatches(wnd.Scene().Buffers(), Pattern));
    EXPECT_TRUE(ScreenMatches(rect, Pattern));
}

TEST_F(SnowWndPaintTest, StarNumberSetsTheCountAtEveryPaint) {
    struct CountCase {
        int starNumber;
        int expected;  // for 820 x 400: h = 610, c = 20
    };
    const RECT rect = MakeRect(0, 0, 820, 400);
    CSnowWnd wnd(FALSE);
    ASSERT_TRUE(wnd.Create(0, WS_POPUP | WS_VISIBLE, rect, nullptr));
    const CountCase kCases[] = {
        {6, 15 * (20 + 73)}, {0, 15 * 20}, {50, 15 * (20 + 609)}, {-100, 0}, {INT_MAX, wnd.Scene().Capacity()},
        {INT_MIN, 0},
    };
    for (const CountCase& c : kCases) {
        SCOPED_TRACE(c.starNumber);
        Store(kSettingStarNumber, c.starNumber);
        wnd.InvalidateRect(nullptr, TRUE);
        wnd.UpdateWindow();
        EXPECT_EQ(c.expected, wnd.Scene().ActiveFlakes());
    }
}

TEST_F(SnowWndPaintTest, AFullScreenCountStopsAtTheCapacity) {
    Store(kSettingStarNumber, 100);
    CSnowWnd wnd(FALSE);
    ASSERT_TRUE(wnd.Create(0, WS_POPUP | WS_VISIBLE, ScreenRect(), nullptr));
    wnd.UpdateWindow();
    const RECT screen = ScreenRect();
    ASSERT_GT(ActiveFlakeCount(screen.right, screen.bottom, 100, INT_MAX), wnd.Scene().Capacity());
    EXPECT_EQ(wnd.Scene().Capacity(), wnd.Scene().ActiveFlakes());
}

using SnowWndTimerTest = WindowTest;

TEST_F(SnowWndTimerTest, ATickBeforeTheFirstPaintMovesNothing) {
    CManualTicks ticks(5000);
    CSnowWnd wnd(FALSE);
    wnd.SetTickSource(&ticks);
    ASSERT_TRUE(wnd.Create(0, WS_POPUP, MakeRect(0, 0, 820, 400), nullptr));  // hidden: never painted
    wnd.SendMessage(WM_TIMER, CSnowWnd::kTimerId);
    EXPECT_FALSE(wnd.Scene().Captured());
    for (int i = 0; i < wnd.Scene().Capacity(); ++i) ASSERT_EQ(kNoTickYet, wnd.Scene().Flakes()[i].m_dwLastTick) << i;
}

TEST_F(SnowWndTimerTest, ATickWithNoActiveFlakesChangesNoPixel) {
    Store(kSettingStarNumber, -100);
    const RECT rect = MakeRect(0, 0, 820, 400);
    CPictureWnd picture(rect, Pattern);
    CSnowWnd wnd(FALSE);
    ASSERT_TRUE(wnd.Create(0, WS_POPUP | WS_VISIBLE, rect, nullptr));
    wnd.UpdateWindow();
    ASSERT_EQ(0, wnd.Scene().ActiveFlakes());
    for (int i = 0; i < 5; ++i) wnd.SendMessage(WM_TIMER, CSnowWnd::kTimerId);
    EXPECT_EQ(0, BackgroundMismatches(wnd.Scene().Buffers(), Pattern));
    EXPECT_TRUE(ScreenMatches(rect, Pattern, 1));
}

TEST_F(SnowWndTimerTest, OnlyTimerOneMovesAndOnlyTheActiveFlakes) {
    Store(kSettingStarNumber, 0);
    CManualTicks ticks(5000);
    CSnowWnd wnd(FALSE);
    wnd.SetTickSource(&ticks);
    ASSERT_TRUE(wnd.Create(0, WS_POPUP | WS_VISIBLE, MakeRect(0, 0, 820, 400), nullptr));
    wnd.UpdateWindow();
    ASSERT_EQ(300, wnd.Scene().ActiveFlakes());

    wnd.SendMessage(WM_TIMER, 2);
    for (int i = 0; i < wnd.Scene().Capacity(); ++i) ASSERT_EQ(kNoTickYet, wnd.Scene().Flakes()[i].m_dwLastTick) << i;

    ticks.m_dwNow = 7000;
    const double firstY = wnd.Scene().Flakes()[0].m_y;
    wnd.SendMessage(WM_TIMER, CSnowWnd::kTimerId);
    for (int i = 0; i < wnd.Scene().Capacity(); ++i)
        ASSERT_EQ(i < 300 ? 7000u : kNoTickYet, wnd.Scene().Flakes()[i].m_dwLastTick) << i;
    ticks.m_dwNow = 7100;
    wnd.SendMessage(WM_TIMER, CSnowWnd::kTimerId);
    EXPECT_GT(wnd.Scene().Flakes()[0].m_y, firstY);
    EXPECT_EQ(kUnplaced, wnd.Scene().Flakes()[300].m_y);
}

// The pattern with white ledges for snow to settle on.
COLORREF Ledges(int x, int y) {
    const bool ledge = (y >= 300 && y < 304) || (x >= 200 && x < 260 && y >= 150) || y >= 590;
    return ledge ? kSnowWhite : Pattern(x, y);
}

// A snow window that keeps how many pixels its last present showed.
class CShownPixelsSnowWnd final : public CSnowWnd {
public:
    CShownPixelsSnowWnd() : CSnowWnd(FALSE) {}

    long long m_nLastShown = 0;

protected:
    void OnTickPhase(TickPhase phase, const std::vector<PixelRect>* pShown) override {
        if (phase != TickPhase::Presented) return;
        m_nLastShown = 0;
        if (pShown)
            for (const PixelRect& r : *pShown)
                m_nLastShown += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    }
};

// A window over the ledges with many flakes, whose ticks come from the test.
class SnowWndPresentTest : public WindowTest {
protected:
    void SetUp() override {
        Store(kSettingStarNumber, 100);
        m_pPicture = std::make_unique<CPictureWnd>(m_rect, Ledges);
        m_wnd.SetTickSource(&m_ticks);
        ASSERT_TRUE(m_wnd.Create(0, WS_POPUP | WS_VISIBLE, m_rect, nullptr));
        m_wnd.KillTimer(CSnowWnd::kTimerId);  // ticks come from here only
        m_wnd.UpdateWindow();
        ASSERT_GT(m_wnd.Scene().ActiveFlakes(), 10000);
    }
    void TearDown() override { m_wnd.DestroyWindow(); }

    // One tick, `milliseconds` after the last; whether it showed the picture.
    bool Tick(std::uint32_t milliseconds) {
        const long long before = m_wnd.Presents();
        m_ticks.m_dwNow += milliseconds;
        m_wnd.SendMessage(WM_TIMER, CSnowWnd::kTimerId);
        return m_wnd.Presents() > before;
    }
    // Ticks 1 ms apart until one that runs a step of the scene's clock leaves
    // what it drew for a later present.
    void TickUntilHeldBack() {
        for (int i = 0; i < 10000; ++i) {
            const std::uint32_t before = m_wnd.Scene().Clock().Time();
            if (!Tick(1) && m_wnd.Scene().Clock().Time() != before) return;
        }
        FAIL() << "no tick held back what it drew";
    }
    // Two seconds of snowfall in coarse ticks, which bring the flakes from
    // above the window into it.
    void LetSnowFall() {
        for (int i = 0; i < 40; ++i) Tick(50);
    }

    const RECT m_rect = MakeRect(0, 0, 900, 600);
    std::unique_ptr<CPictureWnd> m_pPicture;
    CManualTicks m_ticks{5000};
    CShownPixelsSnowWnd m_wnd;
};

// Each present shows only the parts of the picture that changed since the
// last; the screen must still end up exactly as the picture, sparse changes
// and dense alike.
TEST_F(SnowWndPresentTest, EveryPresentLeavesTheScreenShowingThePicture) {
    EXPECT_EQ(0, ScreenMismatches(m_wnd, m_rect));
    const long long whole = 900LL * 600;
    bool sparse = false, dense = false;
    int looks = 0;
    bool lookAtNextPresent = false;
    for (int tick = 1; tick <= 450; ++tick) {
        const bool presented = Tick(tick < 100 ? 10 : 60);
        const long long shownPixels = m_wnd.m_nLastShown;
        sparse |= presented && shownPixels > 0 && shownPixels < whole / 10;
        dense |= presented && shownPixels > whole / 2;
        lookAtNextPresent |= tick == 3 || tick == 120 || tick == 450;
        if (presented && lookAtNextPresent) {
            SCOPED_TRACE(testing::Message() << "tick " << tick);
            EXPECT_EQ(0, ScreenMismatches(m_wnd, m_rect));
            lookAtNextPresent = false;
            ++looks;
        }
    }
    EXPECT_EQ(3, looks);
    EXPECT_TRUE(sparse) << "no present showed only a small part of the picture";
    EXPECT_TRUE(dense) << "no present showed most of it";
    // The snow did settle, so the ticks wrote over much of the picture.
    EXPECT_GT(BackgroundMismatches(m_wnd.Scene().Buffers(), Ledges), 500);
}

// At the timer's 100 ticks a second the picture is shown at most once a
// refresh of the display, at the rate the system gives for it; a tick that
// does not show it leaves its changes off the screen, and the next present
// shows them all.
TEST_F(SnowWndPresentTest, TicksPresentAtMostOnceARefreshAndTheNextPresentShowsAllSince) {
    const int rate = m_wnd.RefreshRate();
    ASSERT_GE(rate, 2);
    LetSnowFall();
    int presents = 0, looks = 0;
    bool heldBack = false, checkNextPresent = false;
    for (int tick = 1; tick <= 100; ++tick) {
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        const bool presented = Tick(10);
        presents += presented;
        if (presented && checkNextPresent) {
            // What this tick and the ones before it drew.
            EXPECT_EQ(0, ScreenMismatches(m_wnd, m_rect));
            checkNextPresent = false;
        } else if (!presented && tick > 10 * looks) {
            ++looks;
            heldBack |= ScreenMismatches(m_wnd, m_rect, false) > 0;
            checkNextPresent = true;
        }
    }
    // A second of ticks: the first present, then at most one each refresh;
    // each refresh of more than 10 ms holds a tick, and that tick presents.
    EXPECT_LE(presents, rate + 1);
    EXPECT_GE(presents, std::min(100, rate));
    if (rate < 100) {
        EXPECT_TRUE(heldBack) << "every tick's changes were on the screen at once";
    }
}

// A paint of the whole window shows everything at once; a paint of a part
// shows that part, and what the ticks drew elsewhere since their last present
// is shown by the next present.
TEST_F(SnowWndPresentTest, PaintsShowTheirAreaAndLeaveTheRestToTheNextPresent) {
    LetSnowFall();
    TickUntilHeldBack();
    EXPECT_GT(ScreenMismatches(m_wnd, m_rect, false), 0);
    m_wnd.InvalidateRect(nullptr, FALSE);
    m_wnd.UpdateWindow();
    EXPECT_EQ(0, ScreenMismatches(m_wnd, m_rect));

    TickUntilHeldBack();
    // The paint of a part stops the flakes, so the next present has only
    // the held-back changes to show: later ticks would cover most of them.
    Store(kSettingStarNumber, -100);
    RECT part = MakeRect(100, 100, 50, 40);
    m_wnd.InvalidateRect(&part, FALSE);
    m_wnd.UpdateWindow();
    ASSERT_EQ(0, m_wnd.Scene().ActiveFlakes());
    EXPECT_GT(ScreenMismatches(m_wnd, m_rect, false), 0);
    while (!Tick(1)) {
    }
    EXPECT_EQ(0, ScreenMismatches(m_wnd, m_rect));
}

// A window whose monitor reports `frequency` Hz as its display mode's rate,
// its ticks from the test.
class SnowWndRefreshTest : public WindowTest {};

// The present follows the rate of the window's own monitor as the system
// reports it: ticks every 10 ms for a second (100, the first one presenting)
// present once in each refresh period they reach, 75 times on a monitor of
// 75 Hz and every tick on one of 144 Hz, where a window that paced at 60 Hz
// whatever its monitor would present 60 times. Wine on Xvfb reports 60 Hz
// for its one monitor, so the mode comes from the test, asked for the device
// of the window's own monitor.
TEST_F(SnowWndRefreshTest, ThePresentFollowsTheRateOfTheWindowsMonitor) {
    struct Case {
        const char* name;
        bool known;  // whether the system gives a mode at all
        DWORD frequency;
        int rate;      // the window's
        int presents;  // in 100 ticks 10 ms apart
    };
    const Case kCases[] = {
        {"a monitor of 75 Hz", true, 75, 75, 75},
        {"a monitor of 144 Hz", true, 144, 144, 100},
        {"the hardware's default (0): 60 Hz", true, 0, 60, 60},
        {"the hardware's default (1): 60 Hz", true, 1, 60, 60},
        {"no mode: 60 Hz", false, 0, 60, 60},
        {"a rate no display has: the most one has", true, 0xFFFFFFFFu, 1000, 100},
    };
    Store(kSettingStarNumber, 6);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CManualTicks ticks(5000);
        CSnowWnd wnd(FALSE);
        std::wstring asked;
        wnd.SetDisplayModeQuery([&](const wchar_t* pszDevice, DEVMODEW& mode) {
            asked = pszDevice;
            mode.dmDisplayFrequency = c.frequency;
            return c.known;
        });
        wnd.SetTickSource(&ticks);
        ASSERT_TRUE(wnd.Create(0, WS_POPUP | WS_VISIBLE, MakeRect(0, 0, 820, 400), nullptr));
        wnd.KillTimer(CSnowWnd::kTimerId);  // ticks come from here only
        wnd.UpdateWindow();
        MONITORINFOEXW monitor = {};
        monitor.cbSize = sizeof monitor;
        ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(wnd.m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor));
        EXPECT_EQ(asked, std::wstring(monitor.szDevice));
        EXPECT_EQ(wnd.RefreshRate(), c.rate);
        for (int tick = 0; tick < 100; ++tick) {
            ticks.m_dwNow += 10;
            wnd.SendMessage(WM_TIMER, CSnowWnd::kTimerId);
        }
        EXPECT_EQ(wnd.Presents(), c.presents);
        wnd.DestroyWindow();
    }
}

// A counter that reads the system's and keeps the last reading.
class CRecordedSystemTicks final : public CTickSource {
public:
    std::uint32_t GetTickCount() override { return m_dwLast = ::GetTickCount(); }
    std::uint32_t m_dwLast = 0;
};

// A snow window that records, for each of its ticks, the time it read and
// how many steps it ran.
class CStepRecordingSnowWnd final : public CSnowWnd {
public:
    CStepRecordingSnowWnd() : CSnowWnd(FALSE) { SetTickSource(&m_ticks); }

    struct TickRecord {
        std::uint32_t now;
        int steps;
    };
    std::vector<TickRecord> m_records;

protected:
    void OnTickPhase(TickPhase phase, const std::vector<PixelRect>*) override {
        if (phase == TickPhase::Begun) m_nSteps = 0;
        if (phase == TickPhase::Stepped) ++m_nSteps;
        if (phase == TickPhase::Presented) m_records.push_back({m_ticks.m_dwLast, m_nSteps});
    }

private:
    CRecordedSystemTicks m_ticks;
    int m_nSteps = 0;
};

// The window's own timer and the system's counter, with a message loop now
// quick, now slow, so that ticks come 10 ms apart and further: each tick runs
// the steps its time calls for. Reckoned from the first tick (one step) on,
// as a whole: after the tick at t, 1 + (t - t0) / 10 steps have run; after a
// tick that had to stop at 10 steps, the reckoning starts again from it.
TEST_F(SnowWndTimerTest, TheTimersOwnTicksRunTheStepsTheirTimesCallFor) {
    Store(kSettingStarNumber, 6);
    CStepRecordingSnowWnd wnd;
    ASSERT_TRUE(wnd.Create(0, WS_POPUP | WS_VISIBLE, MakeRect(0, 0, 820, 400), nullptr));
    wnd.UpdateWindow();
    std::srand(2027);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 1500) {
        Sleep(static_cast<DWORD>(std::rand() % 36));
        PumpMessages();
    }
    wnd.DestroyWindow();

    const auto& records = wnd.m_records;
    ASSERT_GE(records.size(), 20u);
    EXPECT_EQ(records[0].steps, 1);
    std::uint32_t from = records[0].now;
    long long stepsFrom = 1, steps = 1;
    bool several = false;
    for (std::size_t i = 1; i < records.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "tick " << i << " at " << records[i].now - records[0].now << " ms");
        steps += records[i].steps;
        const long long due = stepsFrom + (records[i].now - from) / 10;
        if (records[i].steps == 10 && due > steps) {
            from = records[i].now;
            stepsFrom = steps;
        } else {
            ASSERT_EQ(steps, due);
        }
        several |= records[i].steps > 1;
    }
    EXPECT_TRUE(several) << "no tick came late enough for two steps";
}

// A snow window whose ticks come from the test, on a real-time clock of the
// test's that each step moves on by the step's cost.
class CCostlyStepsSnowWnd final : public CSnowWnd {
public:
    explicit CCostlyStepsSnowWnd(std::int64_t stepCost) : CSnowWnd(FALSE), m_llStepCost(stepCost) {
        SetTickSource(&m_ticks);
        SetRealTimeQuery([this] { return m_llRealTime; });
    }

    CManualTicks m_ticks{5000};
    int m_nLastSteps = 0;  // the steps of the last tick

protected:
    void OnTickPhase(TickPhase phase, const std::vector<PixelRect>*) override {
        if (phase == TickPhase::Begun) m_nLastSteps = 0;
        if (phase != TickPhase::Stepped) return;
        ++m_nLastSteps;
        m_llRealTime += m_llStepCost;
    }

private:
    std::int64_t m_llStepCost;
    std::int64_t m_llRealTime = 0;
};

// A tick runs its due steps while they keep up with the real time they take;
// the time of those it leaves out is not owed to the next tick.
TEST_F(SnowWndTimerTest, TicksLeaveOutTheStepsTheMachineCannotKeepUpWith) {
    Store(kSettingStarNumber, 6);
    struct Case {
        const char* name;
        std::int64_t stepCost;  // microseconds
        std::uint32_t gap;      // ms from the first tick to the second; the third is 10 ms later
        int steps[3];
    };
    const Case kCases[] = {
        {"steps of 3 ms catch up on 50 ms", 3000, 50, {1, 5, 1}},
        {"steps of 9.5 ms catch up on 30 ms", 9500, 30, {1, 3, 1}},
        {"steps of 15 ms: one a tick, the rest left out", 15000, 50, {1, 1, 1}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CCostlyStepsSnowWnd wnd(c.stepCost);
        ASSERT_TRUE(wnd.Create(0, WS_POPUP | WS_VISIBLE, MakeRect(0, 0, 820, 400), nullptr));
        wnd.KillTimer(CSnowWnd::kTimerId);  // ticks come from here only
        wnd.UpdateWindow();
        const std::uint32_t gaps[3] = {0, c.gap, 10};
        std::uint32_t firstTime = 0;
        int stepsSinceFirst = 0;
        for (int i = 0; i < 3; ++i) {
            wnd.m_ticks.m_dwNow += gaps[i];
            wnd.SendMessage(WM_TIMER, CSnowWnd::kTimerId);
            EXPECT_EQ(wnd.m_nLastSteps, c.steps[i]) << "tick " << i;
            if (i == 0)
                firstTime = wnd.Scene().Clock().Time();
            else
                stepsSinceFirst += c.steps[i];
            // The scene's time moves by the steps that ran, not by the driver's.
            EXPECT_EQ(wnd.Scene().Clock().Time() - firstTime, 10u * stepsSinceFirst) << "tick " << i;
        }
        wnd.DestroyWindow();
    }
}

// A snow window that draws through its device contexts even where its
// in-memory picture could be used.
class CDeviceDrawnSnowWnd final : public CSnowWnd {
public:
    CDeviceDrawnSnowWnd() : CSnowWnd(FALSE) { DrawThroughDeviceContext(TRUE); }
};

// Drawn on the picture or through the device context, the window shows the
// background wherever no moving flake is marked, and the flakes elsewhere.
TEST_F(SnowWndTimerTest, BothWaysOfDrawingShowWhatTheSceneHolds) {
    Store(kSettingStarNumber, 0);
    struct DrawingCase {
        const char* name;
        bool bDeviceContext;
    };
    const DrawingCase kCases[] = {{"on the in-memory picture", false}, {"through the device context", true}};
    for (const DrawingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CManualTicks ticks(5000);
        CSnowWnd pictureDrawn(FALSE);
        CDeviceDrawnSnowWnd deviceDrawn;
        CSnowWnd& wnd = c.bDeviceContext ? deviceDrawn : pictureDrawn;
        wnd.SetTickSource(&ticks);
        ASSERT_TRUE(wnd.Create(0, WS_POPUP | WS_VISIBLE, MakeRect(0, 0, 300, 200), nullptr));
        wnd.KillTimer(CSnowWnd::kTimerId);  // ticks come from here only
        wnd.UpdateWindow();
        ASSERT_EQ(120, wnd.Scene().ActiveFlakes());
        for (int i = 0; i < 200; ++i) {
            ticks.m_dwNow += 100;
            wnd.SendMessage(WM_TIMER, CSnowWnd::kTimerId);
        }

        const CSceneBuffers& scene = wnd.Scene().Buffers();
        ASSERT_EQ(300, scene.Width());
        CClientDC dc(&wnd);
        int wrongBackground = 0;
        int flakePixels = 0;
        int settledPixels = 0;
        for (int y = 0; y < scene.Height(); ++y)
            for (int x = 0; x < scene.Width(); ++x) {
                const COLORREF shown = dc.GetPixel(x, y);
                if (scene.Occupancy(x, y) == 0) {
                    if (shown != scene.Background(x, y)) ++wrongBackground;
                    if (scene.Background(x, y) == kSnowWhite) ++settledPixels;
                } else if (shown == kSnowWhite) {
                    ++flakePixels;
                }
            }
        EXPECT_EQ(0, wrongBackground);
        EXPECT_GT(flakePixels, 50);
        EXPECT_GT(settledPixels, 0);
        wnd.DestroyWindow();
    }
}

TEST_F(SnowWndTimerTest, RestartTimerLeavesExactlyOneTimer) {
    CSnowWnd wnd(FALSE);
    ASSERT_TRUE(wnd.Create(0, WS_POPUP, MakeRect(0, 0, 200, 100), nullptr));
    for (int i = 0; i < 3; ++i) wnd.RestartTimer();
    MSG msg;
    const DWORD start = GetTickCount();
    bool ticked = false;
    while (!ticked && GetTickCount() - start < 2000) {
        ticked = PeekMessageW(&msg, wnd.m_hWnd, WM_TIMER, WM_TIMER, PM_REMOVE) && msg.wParam == CSnowWnd::kTimerId;
        Sleep(1);
    }
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(wnd.KillTimer(CSnowWnd::kTimerId));
    EXPECT_FALSE(wnd.KillTimer(CSnowWnd::kTimerId));
    EXPECT_FALSE(PeekMessageW(&msg, wnd.m_hWnd, WM_TIMER, WM_TIMER, PM_REMOVE));
}

using SnowWndLifetimeTest = WindowTest;

TEST_F(SnowWndLifetimeTest, ARefusedCreationStartsNoTimerAndReleasesAnAutoDeleteObject) {
    bool deleted = false;
    CSnowProbe kept(FALSE, &deleted, true);
    EXPECT_FALSE(kept.Create(0, WS_POPUP, MakeRect(0, 0, 200, 100), nullptr));
    EXPECT_EQ(nullptr, kept.m_hWnd);
    EXPECT_FALSE(deleted);

    bool heapDeleted = false;
    CSnowProbe* pHeap = new CSnowProbe(TRUE, &heapDeleted, true);
    EXPECT_FALSE(pHeap->Create(0, WS_POPUP, MakeRect(0, 0, 200, 100), nullptr));
    EXPECT_TRUE(heapDeleted);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(SnowWndLifetimeTest, APreviewGoesWithItsParentAnEmbeddedWindowStays) {
    CPictureWnd* pParent = new CPictureWnd(MakeRect(0, 0, 300, 200), Pattern);
    bool previewDeleted = false;
    CSnowProbe* pPreview = new CSnowProbe(TRUE, &previewDeleted);
    ASSERT_TRUE(pPreview->Create(0, WS_CHILD | WS_VISIBLE, MakeRect(0, 0, 300, 200), pParent));
    bool embeddedDeleted = false;
    CSnowProbe embedded(FALSE, &embeddedDeleted);
    ASSERT_TRUE(embedded.Create(0, WS_CHILD | WS_VISIBLE, MakeRect(10, 10, 100, 80), pParent));
    PumpMessages();

    delete pParent;  // destroys the platform window and its children
    EXPECT_TRUE(previewDeleted);
    EXPECT_FALSE(embeddedDeleted);
    EXPECT_EQ(nullptr, embedded.m_hWnd);
    EXPECT_TRUE(embedded.Scene().Captured());
}

TEST_F(SnowWndLifetimeTest, SetResolutionRepaintsOnlyOnAChange) {
    // A repaint shows as a new count, read from the stored "Star Number".
    struct ResolutionCase {
        int value;
        bool repaints;
        int resolution;  // what the window keeps
    };
    const ResolutionCase kCases[] = {{1, true, 1}, {1, false, 1}, {0, false, 1}, {-5, false, 1},
                                     {4, true, 4}, {4, false, 4}, {-1, true, 1}};
    CSnowWnd wnd(FALSE);
    ASSERT_TRUE(wnd.Create(0, WS_POPUP | WS_VISIBLE, MakeRect(0, 0, 820, 400), nullptr));
    wnd.UpdateWindow();
    int starNumber = 6;
    for (const ResolutionCase& c : kCases) {
        SCOPED_TRACE(c.value);
        const int before = wnd.Scene().ActiveFlakes();
        Store(kSettingStarNumber, ++starNumber);
        wnd.SetResolution(c.value);
        if (c.repaints)
            EXPECT_GT(wnd.Scene().ActiveFlakes(), before);
        else
            EXPECT_EQ(before, wnd.Scene().ActiveFlakes());
        EXPECT_EQ(c.resolution, wnd.Resolution());
    }
}

}  // namespace
