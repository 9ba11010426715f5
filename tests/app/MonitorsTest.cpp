// The built saver full screen on every monitor of the display, as a program
// of its own. The display's layout comes in TAVRIN_MONITORS, as tools/monitors.sh
// took it ("WIDTHxHEIGHT+X+Y ...", the primary first); without it the display
// is a plain one of one monitor, the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "SaverProcess.h"
#include "tests/win32/Win32TestSupport.h"
#include "window/FullScreenGroup.h"
#include "window/SceneBitmap.h"

namespace {

constexpr DWORD kWindowWait = 5000;  // for the windows to appear
constexpr DWORD kExitWait = 5000;    // for the end after what ends it
constexpr DWORD kStillWait = 300;    // a run that must go on is watched this long

std::string Describe(const RECT& r) {
    std::ostringstream out;
    out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
    return out.str();
}

std::string Describe(const std::vector<RECT>& rects) {
    std::string text;
    for (const RECT& r : rects) text += " " + Describe(r);
    return text;
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

bool Contains(const std::vector<RECT>& rects, const RECT& rect) {
    return std::any_of(rects.begin(), rects.end(), [&](const RECT& r) { return SameRect(r, rect); });
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }
POINT Centre(const RECT& r) { return {r.left + Width(r) / 2, r.top + Height(r) / 2}; }

// The monitors the display was started with, in virtual-screen coordinates:
// the platform puts the primary's top left at (0, 0).
std::vector<RECT> GivenMonitors() {
    wchar_t layout[512] = {};
    if (!GetEnvironmentVariableW(L"TAVRIN_MONITORS", layout, 512))
        return {{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}};
    std::vector<RECT> rects;
    const std::string text = Narrow(layout);
    const std::regex monitor(R"((\d+)x(\d+)([+-]\d+)([+-]\d+))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), monitor); it != std::sregex_iterator(); ++it) {
        const int x = std::stoi((*it)[3]);
        const int y = std::stoi((*it)[4]);
        rects.push_back({x, y, x + std::stoi((*it)[1]), y + std::stoi((*it)[2])});
    }
    for (std::size_t i = rects.size(); i-- > 0;) OffsetRect(&rects[i], -rects[0].left, -rects[0].top);
    return rects;
}

// A picture over the desktop, painted by screen coordinates: a window over
// each monitor. One window over the whole virtual screen shows only on the
// primary under Wine 10, whose X window for it gets the primary's size.
class CDesktopPicture {
public:
    CDesktopPicture(const std::vector<RECT>& monitors, const std::function<COLORREF(POINT)>& painter) {
        for (const RECT& monitor : monitors)
            m_windows.push_back(std::make_unique<CPictureWnd>(monitor, [painter, monitor](int x, int y) {
                return painter({monitor.left + x, monitor.top + y});
            }));
    }

private:
    std::vector<std::unique_ptr<CPictureWnd>> m_windows;
};

// The saver's window over this monitor, or null.
HWND WindowOver(const std::vector<HWND>& windows, const RECT& monitor) {
    for (const HWND hWnd : windows)
        if (SameRect(WindowRectOf(hWnd), monitor)) return hWnd;
    return nullptr;
}

const std::wstring kSettingsKey = L"Software\\Olvenmark\\Tavrin";

void Store(const wchar_t* pszName, DWORD value) {
    const std::wstring key = kSettingsKey + L"\\Config";
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), pszName, REG_DWORD, &value, sizeof value);
}

// Every test starts with the saver's settings and the mouse where they say,
// and leaves no settings.
class MonitorsTest : public testing::Test {
protected:
    void SetUp() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey.c_str());
        m_monitors = GivenMonitors();
        ASSERT_FALSE(m_monitors.empty()) << "TAVRIN_MONITORS names no monitor";
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey.c_str()); }

    // The full-screen saver with one window per monitor, the mouse first put
    // at ptMouse; the windows in the order of m_monitors. Empty on failure.
    std::vector<HWND> StartSaver(CSaverProcess& saver, POINT ptMouse) {
        SetCursorPos(ptMouse.x, ptMouse.y);
        if (!saver.Start(SaverPath(), L"/s")) {
            ADD_FAILURE() << "cannot start the saver";
            return {};
        }
        std::vector<HWND> windows;
        PumpUntil(
            [&] {
                windows = VisibleWindowsOf(saver.Id());
                return windows.size() >= m_monitors.size() || !saver.IsRunning();
            },
            kWindowWait);
        // Shown at the end of their creation: give the last one its moment.
        PumpUntil([] { return false; }, 50);
        windows = VisibleWindowsOf(saver.Id());
        std::vector<HWND> ordered;
        for (const RECT& monitor : m_monitors) ordered.push_back(WindowOver(windows, monitor));
        if (windows.size() != m_monitors.size() || std::count(ordered.begin(), ordered.end(), nullptr) != 0) {
            std::vector<RECT> rects;
            for (const HWND hWnd : windows) rects.push_back(WindowRectOf(hWnd));
            ADD_FAILURE() << "monitors" << Describe(m_monitors) << ", saver windows" << Describe(rects);
            return {};
        }
        return ordered;
    }

    // The run ends with code 0 and takes every window it made with it.
    static void ExpectEndedCleanly(CSaverProcess& saver) {
        ASSERT_TRUE(saver.WaitForExit(kExitWait)) << "still running";
        EXPECT_EQ(0u, saver.ExitCode());
        for (const SeenWindow& seen : saver.SeenWindows()) EXPECT_FALSE(IsWindow(seen.hWnd));
        EXPECT_TRUE(VisibleWindowsOf(saver.Id()).empty());
    }

    std::vector<RECT> m_monitors;  // the primary's first
};

TEST_F(MonitorsTest, TheDisplayHasTheMonitorsItWasStartedWith) {
    const std::vector<RECT> listed = MonitorRects();
    ASSERT_EQ(m_monitors.size(), listed.size()) << "the platform lists" << Describe(listed);
    EXPECT_TRUE(SameRect(m_monitors[0], listed[0])) << "the primary monitor comes first:" << Describe(listed);
    for (const RECT& monitor : m_monitors) EXPECT_TRUE(Contains(listed, monitor)) << Describe(monitor);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), Width(m_monitors[0]));
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), Height(m_monitors[0]));
}

TEST_F(MonitorsTest, OneWindowCoversEachMonitorExactlyOnTop) {
    CSaverProcess saver;
    const std::vector<HWND> windows = StartSaver(saver, Centre(m_monitors[0]));
    ASSERT_FALSE(windows.empty());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE("monitor " + Describe(m_monitors[i]));
        EXPECT_TRUE(saver.HasSeen(windows[i]));
        EXPECT_EQ(static_cast<LONG>(WS_POPUP),
                  GetWindowLongW(windows[i], GWL_STYLE) & (WS_POPUP | WS_CHILD | WS_CAPTION));
        EXPECT_TRUE(GetWindowLongW(windows[i], GWL_EXSTYLE) & WS_EX_TOPMOST);
    }
    // Nothing else of the program's shows, and nothing came and went before
    // its first window. What goes once a window of the program's has taken
    // the focus may be Wine's, and any of the windows may be the first to
    // take it, however late its event is served.
    const std::vector<SeenWindow>& seen = saver.SeenWindows();
    const auto made = std::count_if(seen.begin(), seen.end(), [](const SeenWindow& window) {
        return !window.strClass.empty() || window.windowsBefore == 0;
    });
    EXPECT_EQ(m_monitors.size(), static_cast<std::size_t>(made)) << "it made" << Narrow(saver.SeenClasses());
    EXPECT_FALSE(saver.WaitForExit(kStillWait)) << "ended on its own, code " << saver.ExitCode();
    PostMessageW(windows[0], WM_KEYDOWN, 'A', 0x001E0001);
    ExpectEndedCleanly(saver);
}

// What ends the run, aimed at the window over one monitor: the mouse is
// first put at that monitor's centre, and a report of that same position must
// not end it.
struct TriggerCase {
    const char* name;
    void (*trigger)(HWND hWnd, const RECT& monitor);
};

LPARAM ClientPoint(const RECT& monitor, POINT onScreen) {
    return MAKELPARAM(onScreen.x - monitor.left, onScreen.y - monitor.top);
}

void PostKey(HWND hWnd, const RECT&) { PostMessageW(hWnd, WM_KEYDOWN, 'A', 0x001E0001); }
void PostClick(HWND hWnd, const RECT& monitor) {
    PostMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(monitor, Centre(monitor)));
}
void PostMoveAway(HWND hWnd, const RECT& monitor) {
    const POINT away = {Centre(monitor).x + 10, Centre(monitor).y};
    PostMessageW(hWnd, WM_MOUSEMOVE, 0, ClientPoint(monitor, away));
}
void MoveRealMouse(HWND, const RECT& monitor) { SetCursorPos(Centre(monitor).x + 20, Centre(monitor).y + 20); }
void PressRealKey(HWND, const RECT&) { PressAndReleaseKey('A'); }

// Real input on a bare display first takes the activation away, which ends
// the run too: those cases show the whole path, the posted ones each handler.
const TriggerCase kTriggerCases[] = {
    {"posted key", PostKey},
    {"posted click", PostClick},
    {"posted mouse move away", PostMoveAway},
    {"real mouse move", MoveRealMouse},
    {"real key", PressRealKey},
};

TEST_F(MonitorsTest, ATriggerOnAnyMonitorEndsEveryWindowWithCodeZero) {
    for (std::size_t target = 0; target < m_monitors.size(); ++target)
        for (const TriggerCase& c : kTriggerCases) {
            const RECT& monitor = m_monitors[target];
            SCOPED_TRACE(c.name + (" on monitor " + Describe(monitor)));
            CSaverProcess saver;
            const std::vector<HWND> windows = StartSaver(saver, Centre(monitor));
            ASSERT_FALSE(windows.empty());
            const LPARAM first = ClientPoint(monitor, Centre(monitor));
            PostMessageW(windows[target], WM_MOUSEMOVE, 0, first);
            PostMessageW(windows[target], WM_MOUSEMOVE, 0, first);
            PostMessageW(windows[target], WM_KEYUP, 'A', static_cast<LPARAM>(0xC01E0001u));
            EXPECT_FALSE(saver.WaitForExit(kStillWait)) << "ended before the trigger, code " << saver.ExitCode();
            ASSERT_TRUE(saver.IsRunning());
            c.trigger(windows[target], monitor);
            ExpectEndedCleanly(saver);
        }
}

// The first position is the run's, not each window's: the first report that
// another window gets is a movement, wherever it is.
TEST_F(MonitorsTest, TheMouseOnAnotherMonitorEndsTheRun) {
    if (m_monitors.size() < 2) GTEST_SKIP() << "one monitor";
    const TriggerCase kMoves[] = {
        {"a report to its window",
         [](HWND hWnd, const RECT& monitor) {
             PostMessageW(hWnd, WM_MOUSEMOVE, 0, ClientPoint(monitor, Centre(monitor)));
         }},
        {"the real pointer", [](HWND, const RECT& monitor) { SetCursorPos(Centre(monitor).x, Centre(monitor).y); }},
    };
    for (std::size_t other = 1; other < m_monitors.size(); ++other)
        for (const TriggerCase& c : kMoves) {
            SCOPED_TRACE(c.name + (" on monitor " + Describe(m_monitors[other])));
            CSaverProcess saver;
            const POINT start = Centre(m_monitors[0]);
            const std::vector<HWND> windows = StartSaver(saver, start);
            ASSERT_FALSE(windows.empty());
            PostMessageW(windows[0], WM_MOUSEMOVE, 0, ClientPoint(m_monitors[0], start));
            EXPECT_FALSE(saver.WaitForExit(kStillWait)) << "ended at the first report";
            ASSERT_TRUE(saver.IsRunning());
            c.trigger(windows[other], m_monitors[other]);
            ExpectEndedCleanly(saver);
        }
}

// ---- Snow on each monitor's own picture

// A desktop of the test's own beneath the saver: a dark gradient, nowhere
// white, with a white bar across the middle of each monitor.
struct Desktop {
    std::vector<RECT> bars;  // screen coordinates

    static RECT BarOn(const RECT& monitor) {
        return {monitor.left + Width(monitor) / 4, monitor.top + Height(monitor) / 2,
                monitor.left + Width(monitor) * 3 / 4, monitor.top + Height(monitor) / 2 + 20};
    }
    COLORREF At(POINT p) const {
        for (const RECT& bar : bars)
            if (PtInRect(&bar, p)) return 0x00FFFFFF;
        return RGB(20, 40 + (p.y & 0x7F), 90 + (p.x & 0x7F));
    }
};

// What stays white from one screenshot to the next where the desktop is not
// white: settled snow, since a falling flake moves on by many pixels.
class CSettled {
public:
    CSettled(const RECT& monitor, const Desktop& desktop) : m_monitor(monitor), m_desktop(desktop) {}

    bool Take() {
        if (!Shoot(m_first)) return false;
        PumpUntil([] { return false; }, 400);
        return Shoot(m_second);
    }
    // Settled pixels in the rows top..bottom - 1 (screen coordinates) of the monitor.
    int InRows(int left, int top, int right, int bottom) const {
        int settled = 0;
        for (int y = std::max<LONG>(top, m_monitor.top); y < std::min<LONG>(bottom, m_monitor.bottom); ++y)
            for (int x = std::max<LONG>(left, m_monitor.left); x < std::min<LONG>(right, m_monitor.right); ++x) {
                const int bx = x - m_monitor.left;
                const int by = y - m_monitor.top;
                if (m_first.Surface().GetPixel(bx, by) == 0x00FFFFFF &&
                    m_second.Surface().GetPixel(bx, by) == 0x00FFFFFF && m_desktop.At({x, y}) != 0x00FFFFFF)
                    ++settled;
            }
        return settled;
    }

private:
    bool Shoot(CSceneBitmap& shot) const {
        if (!shot.Create(Width(m_monitor), Height(m_monitor))) return false;
        shot.CaptureScreen(m_monitor.left, m_monitor.top);
        return true;
    }

    RECT m_monitor;
    const Desktop& m_desktop;
    CSceneBitmap m_first, m_second;
};

TEST_F(MonitorsTest, SnowSettlesOnEachMonitorsWhiteBarAndAlongItsOwnBottom) {
    Desktop desktop;
    for (const RECT& monitor : m_monitors) desktop.bars.push_back(Desktop::BarOn(monitor));
    CDesktopPicture picture(m_monitors, [&](POINT p) { return desktop.At(p); });
    PumpUntil([] { return false; }, 200);
    Store(L"Star Speed", 100);
    Store(L"Star Number", 40);

    CSaverProcess saver;
    const std::vector<HWND> windows = StartSaver(saver, Centre(m_monitors[0]));
    ASSERT_FALSE(windows.empty());
    EXPECT_FALSE(saver.WaitForExit(8000)) << "ended on its own, code " << saver.ExitCode();
    ASSERT_TRUE(saver.IsRunning());

    for (std::size_t i = 0; i < m_monitors.size(); ++i) {
        const RECT& monitor = m_monitors[i];
        const RECT& bar = desktop.bars[i];
        SCOPED_TRACE("monitor " + Describe(monitor));
        CSettled settled(monitor, desktop);
        ASSERT_TRUE(settled.Take());
        // The share of each band's pixels that holds snow.
        const int rows = 12;
        const double onBar = settled.InRows(bar.left, bar.top - rows, bar.right, bar.top) / double(Width(bar) * rows);
        const double alongBottom = settled.InRows(monitor.left, monitor.bottom - rows, monitor.right, monitor.bottom) /
                                   double(Width(monitor) * rows);
        // Flakes in the air may cover a pixel in both shots, but seldom.
        const int airRows = bar.top - 60 - monitor.top;
        const double highAbove =
            settled.InRows(monitor.left, monitor.top, monitor.right, bar.top - 60) / double(Width(monitor) * airRows);
        std::printf("monitor %s: snow on %.0f%% of the bar's top rows, %.0f%% of the bottom rows, %.1f%% high above\n",
                    Describe(monitor).c_str(), onBar * 100, alongBottom * 100, highAbove * 100);
        EXPECT_GT(onBar, 0.25);
        EXPECT_GT(alongBottom, 0.2);
        EXPECT_LT(highAbove, 0.03);
    }
    PostMessageW(windows.back(), WM_KEYDOWN, 'A', 0x001E0001);
    ExpectEndedCleanly(saver);
}

// Each window shows its own monitor's picture under the snow, pixel for
// pixel: no part of another monitor, nothing stretched or shifted, as the
// display's scaling might make it in coordinates that are not the monitor's
// own. Monitors too narrow for the picture show black.
TEST_F(MonitorsTest, EachWindowShowsItsOwnMonitorsPictureUnderTheSnow) {
    // Nowhere white, and no two neighbouring pixels alike.
    const auto picture = [](int x, int y) -> COLORREF {
        return RGB(20 + (x * 7 + y * 3) % 160, 40 + (x ^ y) % 120, 90 + (y * 5 + x) % 130);
    };
    CDesktopPicture backdrop(m_monitors, [&](POINT p) { return picture(p.x, p.y); });
    PumpUntil([] { return false; }, 200);
    CSaverProcess saver;
    const std::vector<HWND> windows = StartSaver(saver, Centre(m_monitors[0]));
    ASSERT_FALSE(windows.empty());
    PumpUntil([] { return false; }, 500);
    for (const RECT& monitor : m_monitors) {
        SCOPED_TRACE("monitor " + Describe(monitor));
        const bool bBlank = Width(monitor) < 800;
        CSceneBitmap shot;
        ASSERT_TRUE(shot.Create(Width(monitor), Height(monitor)));
        shot.CaptureScreen(monitor.left, monitor.top);
        int nSnow = 0, nOther = 0;
        for (int y = 0; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width(); ++x) {
                const COLORREF c = shot.Surface().GetPixel(x, y);
                if (c == 0x00FFFFFF)
                    ++nSnow;
                else if (c != (bBlank ? 0 : picture(monitor.left + x, monitor.top + y)))
                    ++nOther;
            }
        EXPECT_EQ(0, nOther) << "pixels that are neither snow nor the monitor's picture";
        EXPECT_LT(nSnow, Width(monitor) * Height(monitor) / 10);
    }
    PostMessageW(windows[0], WM_KEYDOWN, 'A', 0x001E0001);
    ExpectEndedCleanly(saver);
}

// "Blank screen" is every window's: each monitor shows black and snow only.
TEST_F(MonitorsTest, BlankScreenBlanksEveryMonitor) {
    CDesktopPicture picture(m_monitors, [](POINT p) { return RGB(20, 40 + (p.y & 0x7F), 90 + (p.x & 0x7F)); });
    Store(L"Blankscr", 1);
    CSaverProcess saver;
    const std::vector<HWND> windows = StartSaver(saver, Centre(m_monitors[0]));
    ASSERT_FALSE(windows.empty());
    PumpUntil([] { return false; }, 1000);
    for (const RECT& monitor : m_monitors) {
        SCOPED_TRACE("monitor " + Describe(monitor));
        CSceneBitmap shot;
        ASSERT_TRUE(shot.Create(Width(monitor), Height(monitor)));
        shot.CaptureScreen(monitor.left, monitor.top);
        int other = 0;
        for (int y = 0; y < shot.Height(); y += 3)
            for (int x = 0; x < shot.Width(); x += 3) {
                const COLORREF c = shot.Surface().GetPixel(x, y);
                if (c != 0x00000000 && c != 0x00FFFFFF) ++other;
            }
        EXPECT_EQ(0, other);
    }
    PostMessageW(windows[0], WM_KEYDOWN, 'A', 0x001E0001);
    ExpectEndedCleanly(saver);
}

}  // namespace
