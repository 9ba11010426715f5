// Times what the saver does on a real window under the platform: one tick
// (advance, step, present) with the in-memory picture and with drawing
// straight on the device context, the first paint, the construction of a
// full-screen window, and a registry read. With --monitors, on a display of
// several monitors: the construction and first paint of one window per
// monitor beside those of the primary's alone. Prints the figures; checks
// nothing.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "config/SettingsTable.h"
#include "snow/BitmapSurface.h"
#include "snow/FlakeBudget.h"
#include "window/FullScreenGroup.h"
#include "window/FullScreenSnowWnd.h"
#include "window/SnowWnd.h"
#include "winlib/WinApp.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// A snow window that can be told to draw through its device contexts, as a
// window without the in-memory picture would.
class CMeasuredSnowWnd final : public CSnowWnd {
public:
    CMeasuredSnowWnd() : CSnowWnd(FALSE) {}
    using CSnowWnd::DrawThroughDeviceContext;
};

struct TickFigures {
    int flakes;
    double bitmapMs;
    double directMs;
};

// A window of width x height at the screen's top left, snowing for 20 s of
// simulated time in coarse ticks, then timed per 10 ms tick on both surfaces.
TickFigures TimeTicks(int width, int height, int starNumber, int directTicks) {
    WriteSetting(kSettingStarNumber, starNumber);
    // Simulated time, so that a warm-up of many seconds of snowfall takes a moment.
    CManualTicks ticks(1000);
    CMeasuredSnowWnd wnd;
    wnd.SetTickSource(&ticks);
    const RECT rect = {0, 0, width, height};
    wnd.Create(0, WS_POPUP | WS_VISIBLE, rect, nullptr);
    wnd.KillTimer(CSnowWnd::kTimerId);  // ticks come from here only
    wnd.UpdateWindow();
    Pump();
    auto tick = [&](std::uint32_t milliseconds) {
        ticks.m_dwNow += milliseconds;
        wnd.SendMessage(WM_TIMER, CSnowWnd::kTimerId);
    };
    for (int i = 0; i < 200; ++i) tick(100);

    auto timeTicks = [&](int count) {
        std::vector<double> times;
        for (int i = 0; i < count; ++i) {
            const Clock::time_point start = Clock::now();
            tick(10);
            times.push_back(MillisecondsSince(start));
        }
        return Median(times);
    };
    TickFigures figures = {wnd.Scene().ActiveFlakes(), 0, 0};
    figures.bitmapMs = timeTicks(101);
    // The window shows what the picture held, so the device context goes on from there.
    wnd.DrawThroughDeviceContext(TRUE);
    figures.directMs = timeTicks(directTicks);
    wnd.DestroyWindow();
    Pump();
    return figures;
}

// The median and the spread (lowest to highest) of a set of timings.
struct Spread {
    double median, low, high;
};
Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

// What the window over a monitor of this size holds, whatever "Star Number"
// says: the flake array, the two scene buffers and the picture.
double MegabytesFor(int width, int height) {
    const double pixels = double(width) * height;
    return (FlakeCapacity(width, height) * double(sizeof(CFlake)) + pixels * (4 + 4) + pixels * 4) / (1024 * 1024);
}

// Full screen on the primary monitor alone and on every monitor, in
// alternating rounds: the making of the windows (construction, capture,
// creation) and their first paints, each timed as a whole.
int TimeMonitorSets() {
    const std::vector<RECT> monitors = MonitorRects();
    std::printf("monitors:");
    for (const RECT& r : monitors)
        std::printf(" %ld x %ld at (%ld, %ld)", r.right - r.left, r.bottom - r.top, r.left, r.top);
    std::printf("\n\n");
    WriteSetting(kSettingStarNumber, 6);
    const std::vector<RECT> sets[2] = {{monitors.front()}, monitors};
    std::vector<double> makeMs[2], paintMs[2];
    for (int round = 0; round < 11; ++round)
        for (int set = 0; set < 2; ++set) {
            Clock::time_point start = Clock::now();
            CFullScreenSnowWnd* pPrimary = CreateFullScreenWindows([&sets, set] { return sets[set]; });
            makeMs[set].push_back(MillisecondsSince(start));
            if (!pPrimary) return 1;
            std::vector<CFullScreenSnowWnd*> windows = pPrimary->Group()->Windows();
            start = Clock::now();
            for (CFullScreenSnowWnd* pWnd : windows) pWnd->UpdateWindow();
            paintMs[set].push_back(MillisecondsSince(start));
            for (CFullScreenSnowWnd* pWnd : windows) pWnd->KillTimer(CSnowWnd::kTimerId);
            // Closing one closes them all.
            pPrimary->DestroyWindow();
            Pump();
        }
    std::printf("full screen, median and range of 11 alternating rounds:\n");
    std::printf("  %-26s %28s %28s\n", "", "windows made", "first paints");
    for (int set = 0; set < 2; ++set) {
        const Spread make = SpreadOf(makeMs[set]);
        const Spread paint = SpreadOf(paintMs[set]);
        std::printf("  %-26s %8.2f ms (%6.2f to %6.2f) %8.2f ms (%6.2f to %6.2f)\n",
                    set == 0 ? "the primary monitor alone" : "every monitor", make.median, make.low, make.high,
                    paint.median, paint.low, paint.high);
    }
    double megabytes = 0;
    for (const RECT& r : monitors) megabytes += MegabytesFor(r.right - r.left, r.bottom - r.top);
    std::printf(
        "\nflakes, scene buffers and pictures of every monitor: %.1f MiB; of three 3840 x 2160 monitors %.1f MiB\n",
        megabytes, 3 * MegabytesFor(3840, 2160));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CWinApp app;
    app.SetRegistryKey(L"Olvenmark");
    if (argc > 1 && std::strcmp(argv[1], "--monitors") == 0) {
        const int status = TimeMonitorSets();
        RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\Olvenmark\\" + app.AppName()).c_str());
        return status;
    }
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    std::printf("screen %d x %d\n\n", screenWidth, screenHeight);

    // Construction and creation of the full-screen window, and its first paint.
    WriteSetting(kSettingStarNumber, 6);
    Clock::time_point start = Clock::now();
    CFullScreenSnowWnd* pSaver = new CFullScreenSnowWnd;
    const double constructMs = MillisecondsSince(start);
    const int capacity = pSaver->Scene().Capacity();
    start = Clock::now();
    pSaver->CreateFullScreen();
    const double createMs = MillisecondsSince(start);
    start = Clock::now();
    pSaver->UpdateWindow();
    const double firstPaintMs = MillisecondsSince(start);

    // On the window: the capture step through GetPixel, and the present part
    // of a tick, one blit of the whole picture.
    CSceneBuffers scene;
    scene.Create(screenWidth, screenHeight);
    double getPixelCaptureMs = 0;
    std::vector<double> presents;
    {
        CClientDC windowDc(pSaver);
        const CDeviceSurface windowSurface(windowDc);
        start = Clock::now();
        CaptureBackground(scene, windowSurface);
        getPixelCaptureMs = MillisecondsSince(start);

        CSceneBitmap bitmap;
        bitmap.Create(screenWidth, screenHeight);
        const RECT screen = {0, 0, screenWidth, screenHeight};
        for (int i = 0; i < 21; ++i) {
            start = Clock::now();
            bitmap.Present(windowDc, screen);
            GdiFlush();
            presents.push_back(MillisecondsSince(start));
        }
    }
    pSaver->DestroyWindow();
    Pump();

    // The capture step from the in-memory picture.
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(screenWidth) * screenHeight, 0x00336699);
    const CBitmapSurface picture(bits.data(), screenWidth, screenHeight, screenWidth);
    std::vector<double> captures;
    for (int i = 0; i < 11; ++i) {
        start = Clock::now();
        CaptureBackground(scene, picture);
        captures.push_back(MillisecondsSince(start));
    }

    // What reading "Star Speed" once per velocity component of every flake would cost.
    const int reads = 1000;
    start = Clock::now();
    for (int i = 0; i < reads; ++i) ReadSetting(kSettingStarSpeed);
    const double readUs = MillisecondsSince(start) * 1000 / reads;

    const TickFigures small = TimeTicks(std::min(1024, screenWidth), std::min(768, screenHeight), 6, 11);
    const TickFigures full = TimeTicks(screenWidth, screenHeight, 100, 3);

    std::printf("one tick (advance, step, present), median:\n");
    std::printf("  %-28s %12s %12s\n", "", "in memory", "direct DC");
    std::printf("  %6d flakes on %4d x %-4d  %9.2f ms %9.1f ms\n", small.flakes, std::min(1024, screenWidth),
                std::min(768, screenHeight), small.bitmapMs, small.directMs);
    std::printf("  %6d flakes on %4d x %-4d  %9.2f ms %9.1f ms\n", full.flakes, screenWidth, screenHeight,
                full.bitmapMs, full.directMs);
    std::printf("  of which the present, one blit of %d x %d: %.2f ms\n\n", screenWidth, screenHeight,
                Median(presents));
    std::printf("first paint of the full-screen window: %.2f ms\n", firstPaintMs);
    std::printf("  capture step from the in-memory picture: %.2f ms (median of 11)\n", Median(captures));
    std::printf("  capture step through GetPixel:           %.0f ms\n", getPixelCaptureMs);
    std::printf("full-screen window with %d flakes: constructed in %.2f ms, created in %.2f ms\n", capacity,
                constructMs, createMs);
    std::printf("registry read: %.0f us; two per flake would take %.1f s at this capacity\n", readUs,
                readUs * 2 * capacity / 1e6);

    RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\Olvenmark\\" + app.AppName()).c_str());
    return 0;
}
